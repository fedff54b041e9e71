/*
 * Stacks the form from the top: a grey line, a white comment band under two overlapping text
 * views, a second line, a white star row, and the submit button one row-height lower. The back
 * text view only shows the placeholder and lets touches through. The front one is the editable
 * comment and reports to this view as its delegate; this view enforces the length and return-key
 * rules and sets the placeholder's visibility after each change. Star taps set m_star.
 * tijiaoPressed checks the comment, then the stars, before emitting submitted, and leaves the
 * sending to whoever listens.
 */
#include "stores/GradeStoreView.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TextView.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// A text view with no frame and no background of its own, over the form's white band.
TextView *clearTextView(QWidget *parent, const QString &objectName, const QRect &frame)
{
    auto *view = new TextView(parent);
    view->setObjectName(objectName);
    view->setGeometry(frame);
    view->setFrameShape(QFrame::NoFrame);
    view->setFont(Theme::systemFont(16));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = view->palette();
    // A transparent base, with the viewport not filling its background, lets the white band show
    // below; for the comment view it also lets the placeholder behind it show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    view->setPalette(palette);
    view->viewport()->setAutoFillBackground(false);
    return view;
}

QWidget *whiteBand(QWidget *parent, const QRect &frame)
{
    auto *band = new QWidget(parent);
    band->setGeometry(frame);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    band->setPalette(palette);
    return band;
}

} // namespace

// The placeholder is ordinary text in the back view, not a hint of the comment view.
const QString GradeStoreView::kPlaceholder = QStringLiteral("对这次消费满意吗？请写下您的感受吧！");

GradeStoreView::GradeStoreView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
    , m_tvHeight(Screen::width() * 328 / 750)
    , m_tfHeight(Screen::width() * 96 / 750)
{
    setObjectName(QStringLiteral("gradeStoreView"));
    const int W = frame.width();
    const int S = Screen::width();
    static_cast<void>(ControlUtil::lineWithFrame(QRect(0, 0, W, lineHeight), this));

    static_cast<void>(whiteBand(this, QRect(0, lineHeight, W, m_tvHeight)));
    // Created before the comment view, so the later sibling stacks above it.
    m_backgroundTV = clearTextView(this, QStringLiteral("backgroundTV"), QRect(5, lineHeight, W - 10, m_tvHeight));
    m_backgroundTV->setText(kPlaceholder);
    m_backgroundTV->setEditable(false);
    m_backgroundTV->setFocusPolicy(Qt::NoFocus);
    // It also lets mouse events through, so taps anywhere in the band reach the comment view.
    m_backgroundTV->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette hint = m_backgroundTV->palette();
    hint.setColor(QPalette::Text, Theme::placeholder());
    m_backgroundTV->setPalette(hint);
    m_feedbackTV = clearTextView(this, QStringLiteral("feedbackTV"), QRect(0, lineHeight, W, m_tvHeight));
    m_feedbackTV->setDelegate(this);

    static_cast<void>(ControlUtil::lineWithFrame(QRect(0, m_tvHeight + lineHeight, W, lineHeight), this));

    // The star row is as wide as the screen (S), while the bands above use the frame width (W).
    QWidget *row = whiteBand(this, QRect(0, m_tvHeight + 2 * lineHeight, S, m_tfHeight));
    QLabel *title = ControlUtil::lableView(QStringLiteral("店铺评分"), Qt::transparent, Theme::textDark(), Theme::systemFont(15),
                                           QRect(10, 0, 100, m_tfHeight), Qt::AlignLeft | Qt::AlignVCenter, row);
    title->setObjectName(QStringLiteral("storeScoreLabel"));
    for (int tag = 0; tag < 5; ++tag) {
        auto *button = new ImageView(row);
        button->setObjectName(QStringLiteral("starBtn%1").arg(tag));
        // The stars sit at x 90, 124, 158, 192 and 226, each 24 square and centred in the row: a
        // row 48 high puts them at y 12.
        button->setGeometry(90 + 34 * tag, (m_tfHeight - 24) / 2, 24, 24);
        button->setImageNamed(ImageNames::name(ImageNames::StarEmpty));
        button->setUserInteractionEnabled(true);
        // `tag` is captured by value, so each button reports its own index.
        connect(button, &ImageView::tapped, this, [this, tag] { starBtnAction(tag); });
        m_btnList.append(button);
    }

    m_submitBtn = new QPushButton(QStringLiteral("提交"), this);
    m_submitBtn->setObjectName(QStringLiteral("submitBtn"));
    // The button skips one row height below the star row: a 375-point screen gives y = 164 + 12 +
    // 96 = 272 and a width of 311.
    m_submitBtn->setGeometry(32, m_tvHeight + 2 * lineHeight + 2 * m_tfHeight, S - 64, 40);
    Theme::styleFilledButton(m_submitBtn, Theme::barOrange(), 20);
    connect(m_submitBtn, &QPushButton::clicked, this, &GradeStoreView::tijiaoPressed);
}

void GradeStoreView::starBtnAction(int tag)
{
    // Out-of-range tags are ignored, leaving the stars and m_star as they were.
    if (tag < 0 || tag >= m_btnList.size())
        return;
    // Tag 2 gives 3 stars, filling buttons 0 to 2 and emptying 3 and 4. The count only ever
    // becomes 1 to 5.
    m_star = tag + 1;
    for (int i = 0; i < m_btnList.size(); ++i)
        m_btnList.at(i)->setImageNamed(ImageNames::name(i <= tag ? ImageNames::StarFilled : ImageNames::StarEmpty));
}

void GradeStoreView::tijiaoPressed()
{
    // The keyboard closes first, even when a check then fails.
    m_feedbackTV->resignFirstResponder();
    // Only emptiness is tested: a comment of spaces is a comment.
    if (!isNonEmptyValue(m_feedbackTV->text())) {
        Hud::showText(QStringLiteral("请输入评价内容"));
        return;
    }
    if (m_star == 0) {
        Hud::showText(QStringLiteral("请选择评价等级"));
        return;
    }
    emit submitted();
}

bool GradeStoreView::textViewShouldChangeTextInRange(TextView *textView, int, int length, const QString &replacement)
{
    // The return key arrives as a replacement of exactly one newline. Refusing it closes the
    // keyboard and keeps a lone newline out; longer pasted text with newlines is only
    // length-checked.
    if (replacement == QLatin1String("\n")) {
        textView->resignFirstResponder();
        return false;
    }
    // An empty replacement is a deletion, which can only shorten the text.
    if (replacement.isEmpty())
        return true;
    // QString lengths are UTF-16 units, the measure of the limit.
    return textView->text().size() - length + replacement.size() <= kMaxCommentLength;
}

void GradeStoreView::textViewDidChange(TextView *)
{
    updatePlaceholder();
}

// hasMarkedText keeps the placeholder hidden while an input method is composing text that is not
// yet committed.
void GradeStoreView::updatePlaceholder()
{
    // The placeholder follows the text itself, not the edit that led to it: a refused paste into an
    // empty comment keeps it, and clearing several characters at once brings it back.
    m_backgroundTV->setVisible(m_feedbackTV->text().isEmpty() && !m_feedbackTV->hasMarkedText());
}

void GradeStoreView::showEvent(QShowEvent *event)
{
    BaseView::showEvent(event);
    // m_shown limits this to the first show; later shows do not take the keyboard again.
    if (!m_shown) {
        m_shown = true;
        m_feedbackTV->becomeFirstResponder();
    }
}

void GradeStoreView::mouseReleaseEvent(QMouseEvent *event)
{
    // Both text views give up the keyboard before the base class handles the release.
    m_feedbackTV->resignFirstResponder();
    m_backgroundTV->resignFirstResponder();
    BaseView::mouseReleaseEvent(event);
}
