/*
 * Checks how StarRatingView turns a rating into filled and empty stars, and how it draws them. A
 * parameterized test covers ratings below zero, inside the range and above five, and checks both
 * the clamped rating() and the image name of each star slot. A second test renders the view into
 * an image and samples the centre pixel of each star.
 */
#include "platform/StarRatingView.h"

#include <QImage>

#include <gtest/gtest.h>

// One rating case: the value passed to setRating and the expected number of filled stars, which is
// also the expected rating() after clamping.
struct StarCase
{
    const char *name;
    int rating;
    int filled;
};

class StarRatingViewFill : public ::testing::TestWithParam<StarCase>
{
};

TEST_P(StarRatingViewFill, FillsTheFirstStarsAndClampsToFive)
{
    const StarCase &c = GetParam();
    StarRatingView stars;
    stars.setRating(c.rating);
    // Ratings are clamped to the range from 0 to kStarCount, so -2 reads back as 0 and 7 reads
    // back as 5.
    EXPECT_EQ(stars.rating(), c.filled);
    for (int i = 0; i < StarRatingView::kStarCount; ++i)
        EXPECT_EQ(stars.imageNameAt(i), i < c.filled ? QStringLiteral("star") : QStringLiteral("star_k")) << i;
}

INSTANTIATE_TEST_SUITE_P(Ratings, StarRatingViewFill,
                         ::testing::Values(StarCase{"negative", -2, 0}, StarCase{"none", 0, 0}, StarCase{"three", 3, 3},
                                           StarCase{"five", 5, 5}, StarCase{"seven", 7, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

// A filled star is solid in its middle; an empty one is only an outline.
TEST(StarRatingViewTest, DrawsFilledThenEmptyStarsAtTheirSize)
{
    StarRatingView stars;
    stars.setStarSize(QSizeF(12, 12));
    stars.setSpacing(2);
    // Five stars of 12 points with four gaps of 2 points give a width of 60 + 8 = 68 and a height
    // of 12.
    EXPECT_EQ(stars.sizeHint(), QSize(5 * 12 + 4 * 2, 12));
    stars.resize(stars.sizeHint());
    stars.setRating(2);
    QImage shot(stars.size(), QImage::Format_ARGB32);
    // The white background makes unpainted pixels read high in blue, which is what the empty-star
    // checks rely on.
    shot.fill(Qt::white);
    stars.render(&shot);
    // Each star takes 12 + 2 = 14 points, so star i starts at x = 14·i and its middle is at x =
    // 14·i + 6 and y = 7. For example, star 3 (i = 2) is sampled at (34, 7).
    auto middleOf = [&](int i) { return shot.pixelColor(i * 14 + 6, 7); };
    // A painted star centre has a blue value below 150. An empty star leaves the white showing,
    // with blue above 200.
    EXPECT_LT(middleOf(0).blue(), 150) << "star 1 filled";
    EXPECT_LT(middleOf(1).blue(), 150) << "star 2 filled";
    EXPECT_GT(middleOf(2).blue(), 200) << "star 3 empty";
    EXPECT_GT(middleOf(4).blue(), 200) << "star 5 empty";
}
