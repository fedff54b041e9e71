/*
 * Lays out the about page: a centred logo and a version label in the upper third of the frame,
 * then three 44-high rows built by btnWithTitle. Each row is a button carrying its tag. btnAction
 * turns tags 0 and 1 into helpPageAsked with a page under helpBaseUrl, and tag 2 into a call to
 * the service phone from AppSettings.
 */
#include "usercentre/AboutUS.h"

#include "usercentre/EntryButton.h"

#include "core/ControlUtil.h"
#include "core/StringUtil.h"
#include "core/Theme.h"
#include "platform/AppSettings.h"
#include "platform/ImageNames.h"
#include "platform/Telephone.h"

#include <QLabel>
#include <QPushButton>

const QString AboutUS::kHelpPath = QStringLiteral("/static/help/");

namespace {

constexpr int kRowHeight = 44;
constexpr int kLogoSide = 89;

} // namespace

AboutUS::AboutUS(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("aboutUS"));
    const int W = frame.width();
    const double H = frame.height();

    // The 89-side logo is centred horizontally and within the upper third: with W = 375 and H =
    // 600, x = int(187.5 - 44.5) = 143 and y = int(100 - 44.5) = 55.
    QLabel *logo = ControlUtil::imageView(ImageNames::name(ImageNames::Logo),
                                          QRect(int(W / 2.0 - 44.5), int(H / 3.0 / 2.0 - 44.5), kLogoSide, kLogoSide), this);
    logo->setObjectName(QStringLiteral("logo"));
    // The version label sits directly under the logo, 30 high and spanning the width.
    QLabel *version = ControlUtil::lableView(QStringLiteral("v%1").arg(StringUtil::getAppVersion()), Qt::transparent,
                                             Theme::versionGrey(), Theme::systemFont(12),
                                             QRect(0, logo->y() + logo->height(), W, 30), Qt::AlignCenter, this);
    version->setObjectName(QStringLiteral("versionLabel"));

    struct Row
    {
        const char16_t *title;
        ImageNames::Picture icon;
    };
    const Row rows[] = {
        {u"用户协议", ImageNames::AboutAgreement},
        {u"常见问题", ImageNames::AboutQuestions},
        {u"客服电话", ImageNames::AboutHotline},
    };
    // The count 3 must match the rows array. Rows start 4 below the upper third: with H = 600 they
    // sit at y 204, 248 and 292.
    for (int i = 0; i < 3; ++i) {
        const QRect rowFrame(0, int(H / 3.0 + 4 + i * kRowHeight), W, kRowHeight);
        btnWithTitle(QString::fromUtf16(rows[i].title), ImageNames::name(rows[i].icon), rowFrame, i);
    }
}

QPushButton *AboutUS::btnWithTitle(const QString &title, const QString &imageName, const QRect &frame, int tag)
{
    QPushButton *button = EntryButton::make(frame, tag, QStringLiteral("aboutRow"), this);
    connect(button, &QPushButton::clicked, this, [this, tag] { btnAction(tag); });
    const int w = frame.width();
    const int h = frame.height();
    // The 50-square icon is centred vertically, at y = -3 in a 44-high row. The icon and the
    // labels ignore the mouse, so taps anywhere on the row reach the button beneath.
    QLabel *icon = ControlUtil::imageView(imageName, QRect(0, (h - 50) / 2, 50, 50), button);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel *label = ControlUtil::lableView(title, Qt::transparent, QColor(Qt::black), Theme::systemFont(15),
                                           QRect(60, 0, 80, h), Qt::AlignLeft | Qt::AlignVCenter, button);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Tags 0 and 1 get an arrow and a bottom line indented 10, and only tag 0 also gets a top
    // line. Tag 2, and any other tag, shows the phone number and a full-width bottom line.
    if (tag == 0 || tag == 1) {
        EntryButton::arrow(QRect(w - 44, 0, 44, 44), button);
        if (tag == 0)
            (void)ControlUtil::lineView1pxWithFrame(QRect(0, 0, w, 1), button);
        (void)ControlUtil::lineView1pxWithFrame(QRect(10, h - 1, w - 10, 1), button);
    } else {
        QLabel *number = ControlUtil::lableView(AppSettings::shared().servicePhone(), Qt::transparent, Theme::plainGrey(),
                                                Theme::systemFont(16), QRect(w - 185, 0, 165, 44),
                                                Qt::AlignRight | Qt::AlignVCenter, button);
        number->setObjectName(QStringLiteral("servicePhoneLabel"));
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        (void)ControlUtil::lineView1pxWithFrame(QRect(0, h - 1, w, 1), button);
    }
    return button;
}

QString AboutUS::helpBaseUrl()
{
    return AppSettings::shared().webHost() + kHelpPath;
}

void AboutUS::btnAction(int tag)
{
    // The URL is the web host, then "/static/help/", then the page name.
    auto push = [this](const QString &title, const QString &page) { emit helpPageAsked(title, helpBaseUrl() + page); };
    switch (tag) {
    case 0:
        push(QStringLiteral("用户协议"), QStringLiteral("usersAgreement.html"));
        break;
    case 1:
        push(QStringLiteral("常见问题"), QStringLiteral("askedQuestions.html"));
        break;
    case 2:
        // The phone offers the call in its own prompt; no page is loaded for it.
        Telephone::shared().openUrl(Telephone::telUrl(AppSettings::shared().servicePhone()));
        break;
    default:
        break;
    }
}
