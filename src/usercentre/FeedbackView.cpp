/*
 * The feedback form. The constructor lays everything out from the screen width: a placeholder text
 * lies under the editable text, whose background is transparent, so the placeholder shows through.
 * updatePlaceholder hides it once there is text. The delegate method enforces the 200-unit limit
 * and turns the return key into closing the keyboard. tijiaoPressed drops focus, checks the text,
 * and emits submitted with both texts. showEvent gives the text the keyboard on the first show
 * only.
 */
#include "usercentre/FeedbackView.h"

#include "core/ControlUtil.h"
#include "core/DictionaryAdditional.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/Screen.h"
#include "platform/TextView.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <cmath>

const QString FeedbackView::kPlaceholder = QStringLiteral("欢迎您提出宝贵的建议和意见（200字以内）");

namespace {

QWidget *feedbackWhiteView(const QRect &frame, QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setGeometry(frame);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    return view;
}

void feedbackClearBackground(TextView *view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; }"));
    view->viewport()->setAutoFillBackground(false);
}

} // namespace

FeedbackView::FeedbackView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("feedbackView"));
    const int W = frame.width();
    const int S = Screen::width();
    // On a 375-wide screen the text area is 177.5, rounded to 178, and the row is 42.5, rounded to
    // 43; lround rounds halves away from zero.
    m_tvHeight = S * 355.0 / 750.0;
    m_tfHeight = S * 85.0 / 750.0;
    const int T = int(std::lround(m_tvHeight));
    const int F = int(std::lround(m_tfHeight));

    (void)ControlUtil::lineWithFrame(QRect(0, 0, W, 6), this);
    feedbackWhiteView(QRect(0, 6, W, T), this);
    auto *placeholder = new TextView(this);
    m_backgroundTV = placeholder;
    placeholder->setObjectName(QStringLiteral("backgroundTV"));
    // The placeholder is inset 5 on each side, so its text lines up with the inset of the editable
    // text above it.
    placeholder->setGeometry(5, 6, W - 10, T);
    feedbackClearBackground(placeholder);
    placeholder->setFont(Theme::systemFont(17));
    QPalette grey = placeholder->palette();
    grey.setColor(QPalette::Text, Theme::placeholder());
    placeholder->setPalette(grey);
    placeholder->setText(kPlaceholder);
    placeholder->setEditable(false);
    // The placeholder takes neither clicks nor focus, so taps reach the text view made after it.
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder->setFocusPolicy(Qt::NoFocus);

    // It is created after the placeholder, so as a later sibling it is stacked above it.
    auto *text = new TextView(this);
    m_feedbackTV = text;
    text->setObjectName(QStringLiteral("feedbackTV"));
    text->setGeometry(0, 6, W, T);
    feedbackClearBackground(text);
    text->setFont(Theme::systemFont(17));
    text->setDelegate(this);

    (void)ControlUtil::lineWithFrame(QRect(0, T + 6, W, 6), this);
    // The white strip and the contact field use the screen width S rather than the frame width W.
    feedbackWhiteView(QRect(0, T + 12, S, F), this);
    auto *contact = new QLineEdit(this);
    m_contactWay = contact;
    contact->setObjectName(QStringLiteral("contactWay"));
    contact->setGeometry(5, T + 12, S - 10, F);
    contact->setFont(Theme::systemFont(17));
    contact->setFrame(false);
    contact->setPlaceholderText(QStringLiteral("请输入您的联系方式（选填）"));
    QPalette field = contact->palette();
    field.setColor(QPalette::PlaceholderText, Theme::placeholder());
    field.setColor(QPalette::Base, Qt::white);
    contact->setPalette(field);
    contact->setInputMethodHints(Qt::ImhPreferNumbers);
    // Return only drops focus; nothing is submitted.
    connect(contact, &QLineEdit::returnPressed, contact, [contact] { contact->clearFocus(); });

    auto *submit = new QPushButton(QStringLiteral("提交"), this);
    m_submitButton = submit;
    submit->setObjectName(QStringLiteral("submitButton"));
    submit->setFocusPolicy(Qt::NoFocus);
    submit->setFont(Theme::systemFont(17));
    // The button is inset F on each side; with F = 43 the radius is 43 / 2 = 21 in integer
    // division, about half the height.
    submit->setGeometry(F, T + 12 + 2 * F, S - 2 * F, F);
    Theme::stylePrimaryButton(submit, Theme::barOrange(), F / 2);
    connect(submit, &QPushButton::clicked, this, &FeedbackView::tijiaoPressed);
}

void FeedbackView::tijiaoPressed()
{
    // Both fields give up the keyboard before the check, even when the check fails.
    m_feedbackTV->resignFirstResponder();
    m_contactWay->clearFocus();
    const QString text = m_feedbackTV->text();
    // Only emptiness counts: a text of spaces is sent as typed.
    if (!isNonEmptyValue(text)) {
        Hud::showText(QStringLiteral("请输入反馈内容"));
        return;
    }
    // The contact goes as typed and may be empty.
    emit submitted(text, m_contactWay->text());
}

bool FeedbackView::textViewShouldChangeTextInRange(TextView *textView, int, int length, const QString &replacement)
{
    // Only a replacement that is exactly one newline is caught; a paste that contains newlines
    // goes through the length rule.
    if (replacement == QLatin1String("\n")) {
        textView->resignFirstResponder();
        return false;
    }
    // An empty replacement is a deletion.
    if (replacement.isEmpty())
        return true;
    // QString lengths are UTF-16 units, the measure of the limit; a paste too long is refused whole.
    return textView->text().size() - length + replacement.size() <= kMaxLength;
}

void FeedbackView::textViewDidChange(TextView *)
{
    updatePlaceholder();
}

void FeedbackView::updatePlaceholder()
{
    // The placeholder follows the text itself, not the edit that led to it: deleting the first of
    // several characters leaves it hidden, and a refused paste into an empty text keeps it.
    m_backgroundTV->setVisible(m_feedbackTV->text().isEmpty() && !m_feedbackTV->hasMarkedText());
}

void FeedbackView::showEvent(QShowEvent *event)
{
    BaseView::showEvent(event);
    // The keyboard is up when the form opens.
    if (!m_shown) {
        m_shown = true;
        m_feedbackTV->becomeFirstResponder();
    }
}

void FeedbackView::mouseReleaseEvent(QMouseEvent *event)
{
    // A touch outside the fields ends the editing of both.
    m_feedbackTV->resignFirstResponder();
    m_contactWay->clearFocus();
    // The base handler runs after both fields have given up focus.
    BaseView::mouseReleaseEvent(event);
}

// These getters return null once their widget is destroyed, because the members are QPointers.
TextView *FeedbackView::feedbackTV() const { return m_feedbackTV; }
TextView *FeedbackView::backgroundTV() const { return m_backgroundTV; }
QLineEdit *FeedbackView::contactWay() const { return m_contactWay; }
QPushButton *FeedbackView::submitButton() const { return m_submitButton; }
