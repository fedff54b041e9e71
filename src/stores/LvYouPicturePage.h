#pragma once

#include "core/BaseViewController.h"
#include "platform/ImageNames.h"

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>

class ImageView;
class ScrollView;
class TransparentButton;

// The base of the travel pages drawn from one picture of the application: the picture at the
// screen's width in a scroll view the height of the page, with transparent buttons laid on it.
// Places on the picture are given on its 750-point-wide design.
class LvYouPicturePage : public BaseViewController
{
    Q_OBJECT
public:
    // The width of the pictures' design.
    static constexpr qreal kDesignWidth = 750;

    // A page with no view yet.
    explicit LvYouPicturePage(QObject *parent = nullptr);

    // `designPoints` of the 750-point design at this screen's width.
    [[nodiscard]] static qreal scaled(qreal designPoints);
    // A frame of the design at this screen's width; neighbouring frames share their edges.
    [[nodiscard]] static QRect scaledRect(const QRectF &designFrame);

    // The scroll view holding the picture, once the view is loaded.
    ScrollView *scrollView() const;
    // The picture, once the view is loaded.
    ImageView *pictureView() const;

protected:
    // Lays the grey background, the scroll view the height of the page and the picture, which is
    // `designHeight` high on the design.
    void showPicture(ImageNames::Picture picture, qreal designHeight);
    // The design height of the picture shown.
    qreal pictureDesignHeight() const { return m_designHeight; }
    // A transparent button on the picture at `designFrame`, named `objectName`, running `action`
    // when tapped (touch up inside).
    TransparentButton *addButton(const QRectF &designFrame, const QString &objectName, std::function<void()> action);
    // A transparent button of the design size whose bottom-right corner is the picture's.
    TransparentButton *addCornerButton(qreal designWidth, qreal designHeight, const QString &objectName,
                                       std::function<void()> action);
    // Goes back one step, animated (the order and result pages' button).
    void goBack();

private:
    QPointer<ScrollView> m_scrollView;
    QPointer<ImageView> m_pictureView;
    qreal m_designHeight = 0;
};
