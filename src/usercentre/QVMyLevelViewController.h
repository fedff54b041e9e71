#pragma once

#include "core/BaseViewController.h"

#include <QPointer>

class ImageView;
class QLabel;
class ScrollView;

// The level page "个人等级", which no screen opens: the level's picture, the experience, a bar
// whose length follows the user's total progress, and the picture of the level rules. It reads
// the user again every time it is about to appear.
class QVMyLevelViewController : public BaseViewController
{
    Q_OBJECT
public:
    // The label's place along the bar as the scene sets it, kept while there is no progress.
    static constexpr double kSceneExpLabelConstant = 0.0;

    // The page, titled "个人等级".
    explicit QVMyLevelViewController(QObject *parent = nullptr);

    // Lays out the scene: the picture, the bar over its background, the experience and the rules.
    void viewDidLoad() override;
    // Fills and sizes the page from the signed-in user (level 0, "0" and an empty bar for nobody).
    void viewWillAppear(bool animated) override;

    // The level picture ("lv%ld").
    ImageView *topImageView() const;
    // The experience text.
    QLabel *expLabel() const;
    // The bar's background.
    ImageView *levelBackgroundView() const;
    // The bar, with rounded corners.
    QWidget *levelView() const;
    // The picture of the level rules.
    ImageView *ruleImageView() const;
    // The bar's length: (W − 40 − 26s) × totalProgress, s = W / 375.
    [[nodiscard]] double expViewConstraint() const { return m_expViewConstraint; }
    // The experience label's place along the bar, from the bar's start.
    [[nodiscard]] double expLabelConstraint() const { return m_expLabelConstraint; }
    // The content's width.
    [[nodiscard]] double contentViewWidthCons() const { return m_contentViewWidthCons; }

private:
    void layoutScene();

    QPointer<ScrollView> m_scrollView;
    QPointer<ImageView> m_topImageView;
    QPointer<QLabel> m_expLabel;
    QPointer<ImageView> m_levelBackgroundView;
    QPointer<QWidget> m_levelView;
    QPointer<ImageView> m_ruleImageView;
    double m_expViewConstraint = 0.0;
    double m_expLabelConstraint = kSceneExpLabelConstant;
    double m_contentViewWidthCons = 375.0;
};
