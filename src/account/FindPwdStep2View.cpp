/*
 * Builds the second recovery form and checks it before submitting. The constructor stacks two
 * password boxes made by passwordBox and a submit image with a "提交" label over it, all sized from
 * the view width. The view filters the label's events, so a release on it runs submitAction, which
 * emits newPasswordSubmitted only when the checks pass.
 */
#include "account/FindPwdStep2View.h"

#include "account/AccountForm.h"
#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The field fills the grey box less 5 pixels each side and is restyled after textField, so the
// placeholder colour set here replaces the light one from textField.
QLineEdit *passwordBox(QWidget *parent, const QRect &frame, const QString &name, const QString &placeholder)
{
    auto *box = new QWidget(parent);
    box->setGeometry(frame);
    box->setAttribute(Qt::WA_StyledBackground, true);
    Theme::styleGreyFieldBox(box);
    QLineEdit *field = AccountForm::textField(box, name, placeholder, true);
    field->setGeometry(5, 0, frame.width() - 10, frame.height());
    Theme::styleField(field, Theme::chosenBackground(), 12);
    QPalette pal = field->palette();
    pal.setColor(QPalette::PlaceholderText, Theme::placeholder());
    field->setPalette(pal);
    QObject::connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    return field;
}

} // namespace

FindPwdStep2View::FindPwdStep2View(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("findPwdStep2View"));
    setAttribute(Qt::WA_StyledBackground, true);
    // The attribute lets the style sheet paint this view's background; whitenBackground covers the
    // separate background view.
    setStyleSheet(QStringLiteral("FindPwdStep2View { background-color: white; }"));
    AccountForm::whitenBackground(backgroundView());
    const int W = frame.width();
    // Row height scales with the width at 80/750 and integer division rounds down: 375 gives 40,
    // 320 gives 34.
    const int e = W * 80 / 750;
    const QRect first(20, 20, W - 40, e);
    m_newPswd = passwordBox(this, first, QStringLiteral("newPswd"), QStringLiteral("新密码(6-16位数字或字母的组合)"));
    // QRect::bottom() is top + height - 1, so +1 gives the row's end and +10 the gap: with e 40
    // the second box starts at 70.
    const QRect second(20, first.bottom() + 1 + 10, W - 40, e);
    m_confirmPswd = passwordBox(this, second, QStringLiteral("confirmPswd"), QStringLiteral("确认新密码"));

    m_submitImg = new QLabel(this);
    m_submitImg->setGeometry(20, second.bottom() + 1 + 10, W - 40, e);
    // scaled() stretches the image to exactly the bar's size, ignoring its aspect ratio.
    m_submitImg->setPixmap(Images::named(ImageNames::SubmitButton).scaled(W - 40, e));
    // The label is a child of the image and covers it fully, so a tap lands on the label.
    m_submitLbl = new Label(QStringLiteral("提交"), m_submitImg);
    m_submitLbl->setObjectName(QStringLiteral("submitLbl"));
    m_submitLbl->setGeometry(0, 0, W - 40, e);
    m_submitLbl->setAlignment(Qt::AlignCenter);
    Theme::styleSubmitBar(m_submitLbl);
    // The view filters the label's events so the tap reaches eventFilter.
    m_submitLbl->installEventFilter(this);
}

void FindPwdStep2View::submitAction()
{
    const QString password = m_newPswd->text();
    if (password.isEmpty()) {
        Hud::showText(QStringLiteral("请新输入密码"));
        return;
    }
    // The empty check comes first so an empty field gets its own message before the format check.
    if (!ControlUtil::validatePWD(password)) {
        Hud::showText(QStringLiteral("密码须为6-16位字母或数字的组合"));
        return;
    }
    // The two fields are compared only once the first holds a valid password.
    if (password != m_confirmPswd->text()) {
        Hud::showText(QStringLiteral("两次输入密码不一致"));
        return;
    }
    emit newPasswordSubmitted(password);
}

bool FindPwdStep2View::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release on the label submits and is consumed; a press and all other events go on to
    // the base filter.
    if (watched == m_submitLbl && event->type() == QEvent::MouseButtonRelease) {
        submitAction();
        return true;
    }
    return BaseView::eventFilter(watched, event);
}

void FindPwdStep2View::mouseReleaseEvent(QMouseEvent *event)
{
    // Both fields drop the focus before the base handling.
    m_newPswd->clearFocus();
    m_confirmPswd->clearFocus();
    BaseView::mouseReleaseEvent(event);
}
