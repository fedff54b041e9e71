#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BarButtonItem;
class QWidget;

// What a navigation bar shows while a screen is on top: the title (or a title widget),
// the bar items on each side, and the back item used by the screens pushed after it.
// The navigation item owns the bar items and the title widget given to it.
class NavigationItem : public QObject
{
    Q_OBJECT
public:
    // An empty item.
    explicit NavigationItem(QObject *parent = nullptr);

    // The title shown in the middle of the bar.
    QString title() const;
    // Changes the title.
    void setTitle(const QString &title);
    // A widget shown in place of the title, or nullptr.
    QWidget *titleView() const;
    // Shows a widget in place of the title (the item owns it).
    void setTitleView(QWidget *view);

    // The first left item, or nullptr.
    BarButtonItem *leftBarButtonItem() const;
    // Replaces the left items by one item (nullptr clears them); a left item replaces the back button.
    void setLeftBarButtonItem(BarButtonItem *item);
    // The left items, from the left edge inwards.
    QList<BarButtonItem *> leftBarButtonItems() const;
    // Replaces the left items.
    void setLeftBarButtonItems(const QList<BarButtonItem *> &items);
    // The first right item, or nullptr.
    BarButtonItem *rightBarButtonItem() const;
    // Replaces the right items by one item (nullptr clears them).
    void setRightBarButtonItem(BarButtonItem *item);
    // The right items, from the right edge inwards.
    QList<BarButtonItem *> rightBarButtonItems() const;
    // Replaces the right items.
    void setRightBarButtonItems(const QList<BarButtonItem *> &items);

    // The item whose title the back button shows on the screens pushed after this one, or nullptr.
    BarButtonItem *backBarButtonItem() const;
    // Sets that back item.
    void setBackBarButtonItem(BarButtonItem *item);
    // Whether the back button is hidden while this screen is on top.
    bool hidesBackButton() const;
    // Hides or shows the back button.
    void setHidesBackButton(bool hides);

signals:
    // Anything shown by the bar changed.
    void changed();

private:
    void adopt(const QList<BarButtonItem *> &items);
    void release(const QList<BarButtonItem *> &old, const QList<BarButtonItem *> &kept);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem *> m_left;
    QList<BarButtonItem *> m_right;
    QPointer<BarButtonItem> m_back;
    bool m_hidesBackButton = false;
};
