/*
 * Checks QVActivityView, the deal page's body, on its own and inside the page. variantFor picks
 * one of three bodies from the deal data. The Picture body sizes an image from its pixel size, the
 * Built body stacks package, remark and rule views whose heights add up to the content height, and
 * the Text body measures one label. Each fill sets the activity and then calls
 * refreshViewWithIsFirst. The tests check that refills replace the earlier body, that list
 * elements which are not objects are skipped, and that a late or unreadable picture never blocks
 * the page.
 */
#include "DetailAnswers.h"

#include "support/RecordedAnswers.h"

#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/ImageCache.h"
#include "platform/ScrollView.h"
#include "stores/KWActivityDetailView.h"
#include "stores/KWActivityTitleView.h"
#include "stores/QVActivitiesViewController.h"
#include "stores/QVActivityView.h"

#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>

#include <ostream>

namespace {

QJsonArray parsed(const char *json)
{
    // QJsonDocument::array() is empty for anything that is not a JSON array, so callers pass only
    // arrays here.
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

ActivityModel dealWith(const QJsonObject &extra)
{
    // Starts from the default deal answer; insert replaces existing keys, so extra overrides only
    // what it names, e.g. {"hasImage":"0"} keeps every other field.
    QJsonObject data = DetailAnswers::deal();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        data.insert(it.key(), it.value());
    return ActivityModel(data);
}

template <class T>
QList<T *> bodyViewsOf(const QVActivityView &view)
{
    QList<T *> found;
    // Filters the built body views by type with qobject_cast, keeping their order; subclasses
    // match too.
    for (QWidget *w : view.builtBodyViews()) {
        if (auto *t = qobject_cast<T *>(w))
            found.append(t);
    }
    return found;
}

QStringList bodyLabelTexts(const QVActivityView &view)
{
    QStringList texts;
    for (QWidget *w : view.builtBodyViews()) {
        if (auto *label = qobject_cast<QLabel *>(w))
            texts.append(label->text());
    }
    return texts;
}

// One row of the variant table; a null ruleList or taocanList leaves that key as the default deal
// has it.
struct VariantCase
{
    const char *name;
    const char *hasImage;
    const char *ruleList;
    const char *taocanList;
    QVActivityView::BodyVariant variant;
};

// Lets gtest print a row by its name instead of its raw bytes.
void PrintTo(const VariantCase &row, std::ostream *os)
{
    *os << row.name;
}

class BodyVariantTest : public ::testing::TestWithParam<VariantCase>
{
};

TEST_P(BodyVariantTest, ThePictureFirstThenTheBuiltBodyWithARuleElseTheText)
{
    QJsonObject extra{{QStringLiteral("hasImage"), QString::fromUtf8(GetParam().hasImage)}};
    // ruleList text that parses as a JSON array goes in as an array, anything else as a plain
    // string: "rules" becomes the string case, "[]" an empty list.
    if (GetParam().ruleList)
        extra.insert(QStringLiteral("ruleList"), QJsonDocument::fromJson(GetParam().ruleList).isArray()
                                                     ? QJsonValue(parsed(GetParam().ruleList))
                                                     : QJsonValue(QString::fromUtf8(GetParam().ruleList)));
    if (GetParam().taocanList)
        extra.insert(QStringLiteral("taocanList"), parsed(GetParam().taocanList));
    EXPECT_EQ(QVActivityView::variantFor(dealWith(extra)), GetParam().variant);
}

// Read down the rows: hasImage "0" picks Picture even with rules. Otherwise a rule that is an
// object picks Built, with "1" or an empty flag alike. Packages alone, an empty list, a non-list
// or a list holding no object give Text. The last lambda names each instantiated test after its
// row.
INSTANTIATE_TEST_SUITE_P(
    Deals, BodyVariantTest,
    ::testing::Values(VariantCase{"PictureEvenWithRules", "0", R"([{"rule":"a"}])", nullptr, QVActivityView::BodyVariant::Picture},
                      VariantCase{"BuiltWithARule", "1", R"([{"rule":"a"}])", nullptr, QVActivityView::BodyVariant::Built},
                      VariantCase{"BuiltWithoutAPictureFlag", "", R"([{"rule":"a"}])", nullptr, QVActivityView::BodyVariant::Built},
                      VariantCase{"TextWithPackagesButNoRule", "1", nullptr, R"([{"title":"A"}])", QVActivityView::BodyVariant::Text},
                      VariantCase{"TextWithAnEmptyRuleList", "1", "[]", nullptr, QVActivityView::BodyVariant::Text},
                      VariantCase{"TextWhenRulesAreNotAList", "1", "rules", nullptr, QVActivityView::BodyVariant::Text},
                      VariantCase{"TextWhenNoRuleIsAnObject", "1", R"([1, "a", null])", nullptr, QVActivityView::BodyVariant::Text}),
    [](const ::testing::TestParamInfo<VariantCase> &info) { return std::string(info.param.name); });

class DealBodyTest : public DetailPageFixture
{
protected:
    void SetUp() override
    {
        DetailPageFixture::SetUp();
        // A 375 × 667 view, shown so isVisible reflects what the layout hid; the heights below are
        // for its 375-point width.
        view = std::make_unique<QVActivityView>(QRect(0, 0, 375, 667));
        view->show();
    }
    void TearDown() override
    {
        // The view goes first, before the fixture's own teardown.
        view.reset();
        DetailPageFixture::TearDown();
    }
    void fill(const ActivityModel &activity, const QString &isFirst = QStringLiteral("1"))
    {
        // Sets the activity, then refreshes with the flag, which defaults to "1".
        view->setActivityInfo(activity);
        view->refreshViewWithIsFirst(isFirst);
    }
    // Picture URLs point at the fixture server's port, so fetches reach its pictures and
    // heldPictures.
    QString pictureUrl(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path); }

    std::unique_ptr<QVActivityView> view;
};

// The example of a 375-point screen: one package of two items, no remark, one short rule.
TEST_F(DealBodyTest, BuiltBodyEndsWhereItsPartsAddUp)
{
    const ActivityModel activity = dealWith(
        {{QStringLiteral("ruleList"), parsed(R"([{"rule":"每桌限用1张"}])")},
         {QStringLiteral("taocanList"),
          parsed(R"([{"title":"双人餐","contentList":[{"commodity":"锅底","amount":"1份","price":"28元"},{"commodity":"羊肉","amount":"1份","price":"48元"}]}])")}});
    fill(activity);
    ASSERT_EQ(view->bodyVariant(), QVActivityView::BodyVariant::Built);
    // Sections are measured at 375 − 40 = 335 points wide, date and time in 12-point type, the
    // rule in 13-point.
    const int d = int(ControlUtil::heightWithContent(activity.date(), Theme::systemFont(12), 375 - 40));
    const int t = int(ControlUtil::heightWithContent(activity.time(), Theme::systemFont(12), 375 - 40));
    const int u = int(ControlUtil::heightWithContent(QStringLiteral("每桌限用1张"), Theme::systemFont(13), 375 - 40));
    // 510 is where the body starts (the first title view's y, checked below); then come fixed
    // pieces, each measured section plus 5 after it, and 10 at the end.
    const int expected = 510 + 35 + 70 + 20 + 40 + 32 + 5 + 35 + (d + 5) + 35 + (t + 5) + 35 + (u + 5) + 10;
    EXPECT_EQ(view->totalH(), expected);
    EXPECT_DOUBLE_EQ(view->contentViewHeightCons(), expected);
    // The needKnow constraint covers only the built part, the total less the 510 above it.
    EXPECT_DOUBLE_EQ(view->needKnowLabelHeightCons(), expected - 510);
    EXPECT_EQ(bodyViewsOf<KWActivityTitleView>(*view).size(), 1);
    ASSERT_EQ(bodyViewsOf<KWActivityDetailView>(*view).size(), 2);
    // One package with two items gives one title view and two detail views; the second holds "羊肉".
    EXPECT_EQ(bodyViewsOf<KWActivityDetailView>(*view).at(1)->detailLabel1()->text(), QStringLiteral("羊肉"));
    EXPECT_EQ(bodyViewsOf<KWActivityTitleView>(*view).first()->y(), 510);
    const QStringList labels = bodyLabelTexts(*view);
    for (const QString &text : {QStringLiteral("购买须知"), QStringLiteral("有效期:"), QStringLiteral("使用时间:"), QStringLiteral("使用规则:"),
                                QStringLiteral("●每桌限用1张"), activity.date(), activity.time()})
        EXPECT_TRUE(labels.contains(text)) << text.toStdString();
    // With a built body the text label and the separator are hidden.
    EXPECT_FALSE(view->needKnowLabel()->isVisible());
    EXPECT_FALSE(view->fengeView()->isVisible());
}

TEST_F(DealBodyTest, AnUntitledPackageIsCalled套餐AndOneWithoutItemsShowsItsTitleOnly)
{
    fill(dealWith({{QStringLiteral("ruleList"), parsed(R"([{"rule":"a"}])")},
                   {QStringLiteral("taocanList"), parsed(R"([{"title":"","contentList":[{"commodity":"x"}]},{"title":null},{"title":"饮品"}])")},
                   {QStringLiteral("remarkList"), parsed(R"([{"remark":"免费停车"}])")}}));
    const QList<KWActivityTitleView *> titles = bodyViewsOf<KWActivityTitleView>(*view);
    ASSERT_EQ(titles.size(), 3);
    // An empty and a null title both fall back to "套餐"; only the first package has items, so one
    // detail view is built.
    EXPECT_EQ(titles.at(0)->mainTitleLabel()->text(), QStringLiteral("套餐"));
    EXPECT_EQ(titles.at(1)->mainTitleLabel()->text(), QStringLiteral("套餐"));
    EXPECT_EQ(titles.at(2)->mainTitleLabel()->text(), QStringLiteral("饮品"));
    EXPECT_EQ(bodyViewsOf<KWActivityDetailView>(*view).size(), 1);
    // Remarks get the same "●" bullet as rules.
    EXPECT_TRUE(bodyLabelTexts(*view).contains(QStringLiteral("●免费停车")));
}

// Mend: an element of the lists that is not an object is skipped.
TEST_F(DealBodyTest, ElementsThatAreNotObjectsAreSkipped)
{
    fill(dealWith({{QStringLiteral("ruleList"), parsed(R"([null, 3, {"rule":"u"}, "x"])")},
                   {QStringLiteral("taocanList"), parsed(R"([1, "p", {"title":"A","contentList":[2, null, {"commodity":"c"}]}])")},
                   {QStringLiteral("remarkList"), parsed(R"([[], {"remark":"r"}, false])")}}));
    // Only object elements count: one package, one of its three items, one remark and one rule.
    EXPECT_EQ(bodyViewsOf<KWActivityTitleView>(*view).size(), 1);
    ASSERT_EQ(bodyViewsOf<KWActivityDetailView>(*view).size(), 1);
    EXPECT_EQ(bodyViewsOf<KWActivityDetailView>(*view).first()->detailLabel1()->text(), QStringLiteral("c"));
    const QStringList labels = bodyLabelTexts(*view);
    // The expected order puts the remark's label ahead of the rule's, as they come in the built
    // views.
    EXPECT_EQ(labels.filter(QStringLiteral("●")), QStringList({QStringLiteral("●r"), QStringLiteral("●u")}));
}

// Mend: every fill removes the body of the one before, whichever variant comes next.
TEST_F(DealBodyTest, RefillsLeaveOneBodyAndAnotherVariantNone)
{
    const ActivityModel built = dealWith({{QStringLiteral("ruleList"), parsed(R"([{"rule":"a"},{"rule":"b"}])")}});
    fill(built);
    // The size of one body, the baseline the repeated fills must match.
    const int once = int(view->builtBodyViews().size());
    ASSERT_GT(once, 0);
    fill(built);
    fill(built);
    EXPECT_EQ(view->builtBodyViews().size(), once);
    int inContent = 0;
    // Counted among the content view's direct children, so a replaced body must be gone from it,
    // not merely hidden; two rules give two bullets.
    for (QWidget *child : view->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (auto *label = qobject_cast<QLabel *>(child); label && label->text().startsWith(QStringLiteral("●")))
            ++inContent;
    EXPECT_EQ(inContent, 2);
    // The default deal gives Text, which leaves no built views and shows the text label again.
    fill(dealWith({}));
    EXPECT_EQ(view->bodyVariant(), QVActivityView::BodyVariant::Text);
    EXPECT_TRUE(view->builtBodyViews().isEmpty());
    EXPECT_TRUE(view->needKnowLabel()->isVisible());
}

TEST_F(DealBodyTest, TextBodyIsItsMeasuredHeightBelowTheFixedFields)
{
    fill(dealWith({}));
    // Text is measured at 375 − 36 = 339 points in 14-point type; 533 is then added for the fixed
    // fields.
    const qreal c = ControlUtil::heightWithContent(DetailAnswers::deal().value(QStringLiteral("content")).toString(), Theme::systemFont(14), 375 - 36);
    EXPECT_DOUBLE_EQ(view->needKnowLabelHeightCons(), c);
    EXPECT_DOUBLE_EQ(view->contentViewHeightCons(), c + 533);
    EXPECT_EQ(view->needKnowLabel()->text(), QStringLiteral("周一至周日可用，无需预约"));
}

// A 750 × 500 picture on a 375-point screen is 500 × 375 / 790 high, whatever the rules say.
TEST_F(DealBodyTest, PictureBodyTakesItsHeightFromThePicturesPixelSize)
{
    const QString url = pictureUrl(QStringLiteral("/static/desc-cached.png"));
    QPixmap picture(750, 500);
    picture.fill(Qt::darkRed);
    // Putting the picture in the cache first makes its size known at fill time without a fetch.
    ImageCache::shared().storeImage(QUrl(url), picture);
    fill(dealWith({{QStringLiteral("hasImage"), QStringLiteral("0")},
                   {QStringLiteral("descImage"), url},
                   {QStringLiteral("ruleList"), parsed(R"([{"rule":"a"}])")}}));
    EXPECT_EQ(view->bodyVariant(), QVActivityView::BodyVariant::Picture);
    EXPECT_EQ(view->descImageSize(), QSize(750, 500));
    EXPECT_NEAR(view->actiImageHeightCons(), 237.34, 0.01);
    // The content height adds 513: 237.34 + 513 = 750.34.
    EXPECT_NEAR(view->contentViewHeightCons(), 237.34 + 513, 0.01);
    EXPECT_TRUE(view->builtBodyViews().isEmpty()) << "no rules or packages with a picture";
    EXPECT_TRUE(view->ActiImage()->isVisible());
    EXPECT_FALSE(view->needKnowLabel()->isVisible());
}

TEST_F(DealBodyTest, AnUnreadablePictureTakesNoHeight)
{
    // Served bytes that no image decoder can read.
    pictures.insert(QStringLiteral("/static/broken.png"), QByteArray("not a picture"));
    QSignalSpy laidOut(view.get(), &QVActivityView::bodyLaidOut);
    fill(dealWith({{QStringLiteral("hasImage"), QStringLiteral("0")}, {QStringLiteral("descImage"), pictureUrl(QStringLiteral("/static/broken.png"))}}));
    // Two layouts are awaited: one on filling and one after the failed load, which brings the 0 ×
    // 0 size checked below.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return laidOut.count() >= 2; }));
    EXPECT_EQ(view->descImageSize(), QSize(0, 0));
    EXPECT_DOUBLE_EQ(view->actiImageHeightCons(), 0);
    // Only the 513 remains when the picture has no height.
    EXPECT_DOUBLE_EQ(view->contentViewHeightCons(), 513);
}

// The picture answered late: the page shows and scrolls meanwhile, and lays its body out again on arrival.
TEST_F(DealBodyTest, APictureAnsweredLateNeverHoldsThePageBack)
{
    // The standalone view is dropped; this test uses the one the page builds.
    view.reset();
    pictures.insert(QStringLiteral("/static/late.png"), DetailAnswers::png(750, 500));
    // The server keeps this picture back until release().
    heldPictures.append(QStringLiteral("/static/late.png"));
    QJsonObject data = DetailAnswers::deal();
    data.insert(QStringLiteral("hasImage"), QStringLiteral("0"));
    data.insert(QStringLiteral("descImage"), pictureUrl(QStringLiteral("/static/late.png")));
    dealData = data;
    auto *page = new QVActivitiesViewController(QStringLiteral("10011"), QString(), QString());
    push(page);
    QVActivityView *content = nullptr;
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return page->hasData() && (content = page->activityView()); }));
    // activeCount confirms the picture request is waiting at the server before the checks run.
    ASSERT_TRUE(ScreenDriver::waitUntil([this] { return server.activeCount() >= 1; }));
    EXPECT_DOUBLE_EQ(content->actiImageHeightCons(), 0) << "0 × 0 until the picture is there";
    // A 200-point upward drag must move the content while the picture is still held.
    ASSERT_TRUE(driver->drag(content->scrView(), QPointF(180, 500), QPointF(180, 300)));
    EXPECT_GT(content->scrView()->contentOffset().y(), 0) << "the content scrolls while the picture is on its way";
    QSignalSpy laidOut(content, &QVActivityView::bodyLaidOut);
    server.release();
    // On arrival the body is laid out again with the real 750 × 500 size and the same height as
    // the cached case.
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return laidOut.count() >= 1 && content->descImageSize() == QSize(750, 500); }));
    EXPECT_NEAR(content->actiImageHeightCons(), 237.34, 0.01);
    content->scrView()->setContentOffset(QPointF(0, 0));
    screenshot(QStringLiteral("deal_page_picture"));
}

TEST_F(DealBodyTest, BuiltBodyScreenshot)
{
    view.reset();
    // A recorded answer of the deal with rules, so the screenshot shows the Built body; the offset
    // 380 scrolls it into the frame.
    dealData = Recorded::data(QStringLiteral("getCommodityDetailInfo"), QStringLiteral("deal-10011-with-rules.json"));
    auto *page = new QVActivitiesViewController(QStringLiteral("10011"), QString(), QString());
    push(page);
    ASSERT_TRUE(ScreenDriver::waitUntil([&] { return page->hasData(); }));
    page->activityView()->scrView()->setContentOffset(QPointF(0, 380));
    screenshot(QStringLiteral("deal_page_built"));
    EXPECT_EQ(page->activityView()->bodyVariant(), QVActivityView::BodyVariant::Built);
}

} // namespace
