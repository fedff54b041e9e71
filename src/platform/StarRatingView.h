#pragma once

#include <QSizeF>
#include <QWidget>

// A row of five stars for a rating: the first `rating` drawn filled ("star"), the rest empty
// ("star_k"). The rating is a whole number of stars, clamped to 0-5, so a bad value never
// draws more stars than the row holds.
class StarRatingView : public QWidget
{
    Q_OBJECT
public:
    // How many stars the row holds.
    static constexpr int kStarCount = 5;

    // A row of five empty 15-point stars, 0 points apart.
    explicit StarRatingView(QWidget *parent = nullptr);

    // The number of filled stars (0 to 5).
    int rating() const;
    // Fills the first `stars` stars (clamped to 0-5).
    void setRating(int stars);
    // The size each star is drawn at.
    QSizeF starSize() const;
    // Sets the size each star is drawn at.
    void setStarSize(const QSizeF &size);
    // The gap between two stars.
    qreal spacing() const;
    // Sets the gap between two stars.
    void setSpacing(qreal spacing);
    // The image name of star `index` (0 to 4) as drawn now: "star" or "star_k".
    QString imageNameAt(int index) const;

    // Five stars and four gaps.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_rating = 0;
    QSizeF m_starSize{15, 15};
    qreal m_spacing = 0;
};
