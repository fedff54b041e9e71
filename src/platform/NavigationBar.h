#pragma once

#include "platform/SystemStyle.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

class NavigationItem;
class QAbstractButton;
class QLabel;

// The look every navigation bar starts with; the start-up sets it once for the whole app.
struct NavigationBarAppearance
{
    // Colour of the bar's background.
    QColor barTintColor = QColor(247, 247, 247);
    // Colour of the bar buttons and the back arrow.
    QColor tintColor = SystemStyle::systemBlue();
    // Colour of the title.
    QColor titleColor = Qt::black;
    // Font of the title (pixel size = points); an empty family means the application font.
    QFont titleFont;
    // Whether the back button hides its title and shows only the arrow.
    bool backTitleHidden = false;
    // Whether screens lie under the bar (true) or start below it (false).
    bool translucent = false;
};

// The bar at the top of a navigation controller: the status-bar strip, then the title,
// the bar items and the back arrow of the screen on top.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    // A bar with the application-wide look.
    explicit NavigationBar(QWidget *parent = nullptr);

    // The application-wide look, read by every bar created afterwards.
    static NavigationBarAppearance &appearance();
    // The bar's full height: status-bar strip plus bar (64 points).
    static int height();

    // Background colour of this bar.
    QColor barTintColor() const;
    // Changes the background colour of this bar.
    void setBarTintColor(const QColor &color);
    // Colour of the buttons and the back arrow.
    QColor tintColor() const;
    // Changes the colour of the buttons and the back arrow.
    void setTintColor(const QColor &color);
    // Colour of the title.
    QColor titleColor() const;
    // Changes the colour of the title.
    void setTitleColor(const QColor &color);
    // Font of the title.
    QFont titleFont() const;
    // Changes the font of the title.
    void setTitleFont(const QFont &font);
    // Whether the back button shows only its arrow.
    bool isBackTitleHidden() const;
    // Shows or hides the back button's title.
    void setBackTitleHidden(bool hidden);
    // Whether screens lie under the bar.
    bool isTranslucent() const;
    // Makes screens lie under the bar (true) or start below it (false).
    void setTranslucent(bool translucent);
    // Whether the hairline under the bar is hidden.
    bool isShadowHidden() const;
    // Hides or shows the hairline under the bar.
    void setShadowHidden(bool hidden);

    // Shows `item`; `backTitle` is the back button's title, shown only when `showsBack`.
    void setItem(NavigationItem *item, bool showsBack, const QString &backTitle);
    // The title the bar shows now.
    QString titleText() const;
    // The back button (hidden when there is nothing to go back to).
    QAbstractButton *backButton() const;
    // The buttons made for the left and right bar items, in bar order.
    QList<QAbstractButton *> itemButtons() const;

signals:
    // The back button was tapped.
    void backTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void layoutContent();
    void restyle();

    QColor m_barTint;
    QColor m_tint;
    QColor m_titleColor;
    QFont m_titleFont;
    bool m_backTitleHidden = false;
    bool m_translucent = false;
    bool m_shadowHidden = false;

    QPointer<NavigationItem> m_item;
    bool m_showsBack = false;
    QString m_backTitle;
    QLabel *m_titleLabel = nullptr;
    QAbstractButton *m_backButton = nullptr;
    QList<QAbstractButton *> m_leftButtons;
    QList<QAbstractButton *> m_rightButtons;
    QList<QPointer<QWidget>> m_customViews;
    QPointer<QWidget> m_titleView;
};
