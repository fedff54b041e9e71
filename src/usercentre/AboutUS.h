#pragma once

#include "core/BaseView.h"

#include <QRect>
#include <QString>

class QPushButton;

// The about page's view: the logo and version in the upper third, then three rows tagged 0 to 2:
// the user agreement and the frequent questions (server web pages) and the customer-service
// hotline with its number.
class AboutUS : public BaseView
{
    Q_OBJECT
public:
    // The help pages' folder on the web host.
    static const QString kHelpPath;

    // Builds the page for the frame.
    explicit AboutUS(const QRect &frame, QWidget *parent = nullptr);

    // One row: a white button tagged `tag` with the icon, the title and, by tag, the arrow or the number.
    QPushButton *btnWithTitle(const QString &title, const QString &imageName, const QRect &frame, int tag);
    // The rows' action by tag: 0 the agreement, 1 the questions, 2 the hotline's call prompt; others nothing.
    void btnAction(int tag);

    // The help pages' base: the web host followed by "/static/help/".
    [[nodiscard]] static QString helpBaseUrl();

signals:
    // A help row was tapped: the web page `url` titled `title` is wanted.
    void helpPageAsked(const QString &title, const QString &url);
};
