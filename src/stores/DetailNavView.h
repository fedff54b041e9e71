#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The bar the store page and the deal page draw instead of the navigation bar: a back button,
// the favourite button and a title, over the top of the page. It starts transparent with its
// title hidden and fades in to the bright orange as the page's content scrolls up, until the
// header picture has passed under it; while the content is pulled down past its top it hides.
class DetailNavView : public QWidget
{
    Q_OBJECT
public:
    // The bar's height (status bar and navigation bar).
    static constexpr int kHeight = 64;

    // A bar `width` points wide titled `title` (shown only as the bar fades in), at the top of `parent`.
    DetailNavView(const QString &title, int width, QWidget *parent = nullptr);

    // The back button.
    QPushButton *backBtn() const { return m_backBtn; }
    // The favourite button.
    QPushButton *rightBtn() const { return m_rightBtn; }
    // The title label.
    QLabel *titleLable() const { return m_titleLable; }

    // Shows the favourite state `favorite`: "0" collected ("shoucang_h"), anything else not ("shoucang_g").
    void setFavorite(const QString &favorite);
    // The picture the favourite button shows.
    QString favoriteImageName() const { return m_favoriteImage; }
    // Replaces the title text.
    void setTitleText(const QString &title);

    // Follows the content offset `y` of the page's scroll view: hidden below -0.001, else the
    // background and the title at alpha y / fadeDistance(), at most 1.
    void scrollViewDidScroll(qreal y);
    // The alpha of the orange background now.
    qreal backgroundAlpha() const { return m_alpha; }
    // The alpha of the title now.
    qreal titleAlpha() const { return m_titleAlpha; }
    // The favourite flag after a correct toggle: "1" becomes "0", anything else "1".
    [[nodiscard]] static QString toggledFavorite(const QString &favorite);
    // Tells the user what a correct toggle did: "收藏成功" when the flag is now "0", else "取消收藏成功".
    static void showToggleMessage(const QString &favorite);

    // The offset at which the bar is opaque: screen width × 464 / 750 − 64 (168 on a 375-point screen).
    static qreal fadeDistance();

signals:
    // The back button was tapped.
    void backTapped();
    // The favourite button was tapped.
    void favoriteTapped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTitleAlpha();

    QPushButton *m_backBtn = nullptr;
    QPushButton *m_rightBtn = nullptr;
    QLabel *m_titleLable = nullptr;
    QString m_favoriteImage;
    qreal m_alpha = 0;
    qreal m_titleAlpha = 0;
};
