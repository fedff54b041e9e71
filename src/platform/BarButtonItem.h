#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// A button of a navigation bar: a title, a named image or a widget of the screen's own.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    // An item showing `title`; `action` runs when it is tapped.
    explicit BarButtonItem(const QString &title, std::function<void()> action = {}, QObject *parent = nullptr);
    // An item showing the widget; the item owns it and the widget handles its own taps.
    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);
    // An item showing the image of that resource name.
    static BarButtonItem *withImage(const QString &imageName, std::function<void()> action = {}, QObject *parent = nullptr);
    ~BarButtonItem() override;

    // The title shown (empty for image and widget items).
    QString title() const;
    // Changes the title.
    void setTitle(const QString &title);
    // The image resource name shown (empty for title items).
    QString imageName() const;
    // The widget shown in place of a button, or nullptr.
    QWidget *customView() const;
    // Whether the item takes taps.
    bool isEnabled() const;
    // Enables or disables the item.
    void setEnabled(bool enabled);
    // Runs the item's action, as a tap does.
    void trigger();

signals:
    // The item was tapped.
    void triggered();
    // The title, image or enabled state changed.
    void changed();

private:
    QString m_title;
    QString m_imageName;
    QPointer<QWidget> m_customView;
    std::function<void()> m_action;
    bool m_enabled = true;
};
