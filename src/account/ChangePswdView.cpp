/*
 * Lays out the change-password form from top to bottom and checks it before asking for the change.
 * The constructor stacks a separator, three titled rows built by cellWithTitle (which stores each
 * field by its tag), each followed by a 1-pixel line, and then the save button. savePswd runs the
 * checks in order and emits passwordChangeAsked only when all pass. The event overrides focus the
 * old-password field on the first show and drop the focus on a release over the form.
 */
#include "account/ChangePswdView.h"

#include "account/AccountForm.h"
#include "core/ControlUtil.h"
#include "core/Theme.h"
#include "platform/Hud.h"
#include "platform/Screen.h"

#include <QLineEdit>
#include <QPushButton>

ChangePswdView::ChangePswdView(const QRect &frame, QWidget *parent)
    : BaseView(frame, parent)
{
    setObjectName(QStringLiteral("changePswdView"));
    const int S = Screen::width();
    int y = 0;
    // The returned separator is discarded; the view, as its parent, keeps it.
    static_cast<void>(ControlUtil::lineWithFrame(QRect(0, 0, S, int(lineHeight)), this));
    auto paintLine = [](QWidget *line) {
        // In the input boxes' border colour rather than the separators' own.
        line->setAttribute(Qt::WA_StyledBackground, true);
        Theme::styleFill(line, Theme::border());
    };
    // Rows start under the 6-pixel separator: row 0 at y 6 with its line at 48, row 1 at 49, row 2
    // at 92, so y ends at 135.
    y = int(lineHeight);
    const QStringList titles = {QStringLiteral("原密码"), QStringLiteral("新密码"), QStringLiteral("确认新密码")};
    for (int tag = 0; tag < titles.size(); ++tag) {
        // The tag is the title's index, which cellWithTitle maps to the field's name and member,
        // so this list's order must match.
        cellWithTitle(titles.at(tag), QRect(0, y, S, int(cellHeight)), tag);
        paintLine(ControlUtil::lineView1pxWithFrame(QRect(0, y + int(cellHeight), S, 1), this));
        y += int(cellHeight) + 1;
    }
    // m_oriTF exists only after the loop, since cellWithTitle sets it for tag 0.
    m_oriTF->setFocus();

    m_saveBtn = AccountForm::colouredButton(this, QStringLiteral("saveBtn"), QStringLiteral("保存"), Theme::barOrange(), 21);
    // One row height of space is left under the last line: with y 135 the button sits at 177, 42
    // pixels in from each side.
    m_saveBtn->setGeometry(42, y + int(cellHeight), S - 84, int(cellHeight));
    connect(m_saveBtn, &QPushButton::clicked, this, &ChangePswdView::savePswd);
}

QWidget *ChangePswdView::cellWithTitle(const QString &title, const QRect &frame, int tag)
{
    auto *cell = new QWidget(this);
    cell->setGeometry(frame);
    cell->setAttribute(Qt::WA_StyledBackground, true);
    Theme::styleFill(cell, Qt::white);
    // names.value gives an empty name for tags outside 0..2, while the chain below puts any tag
    // other than 0 and 1 into m_confirmTF.
    static const QStringList names = {QStringLiteral("oriTF"), QStringLiteral("nTF"), QStringLiteral("confirmTF")};
    QLineEdit *field = AccountForm::textField(cell, names.value(tag), title, true);
    // A 20-high field 11 pixels down sits centred in the 42-pixel row (11 + 20 + 11).
    field->setGeometry(20, 11, frame.width() - 40, 20);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Return only drops the focus; it neither moves to the next field nor saves.
    connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    if (tag == 0)
        m_oriTF = field;
    else if (tag == 1)
        m_nTF = field;
    else
        m_confirmTF = field;
    return cell;
}

void ChangePswdView::savePswd()
{
    const QString oldPassword = m_oriTF->text();
    const QString newPassword = m_nTF->text();
    // The first failing check shows its message and stops; the old password is only required to be
    // non-empty, not checked for format.
    if (oldPassword.isEmpty()) {
        Hud::showText(QStringLiteral("请输入原密码"));
        return;
    }
    if (newPassword.isEmpty()) {
        Hud::showText(QStringLiteral("请输入新密码"));
        return;
    }
    if (!ControlUtil::validatePWD(newPassword)) {
        Hud::showText(QStringLiteral("密码须为6-16位字母或数字的组合"));
        return;
    }
    // The confirmation is compared only once the new password is valid.
    if (m_confirmTF->text() != newPassword) {
        Hud::showText(QStringLiteral("两次输入的密码不一致"));
        return;
    }
    // Nothing is sent here; the signal carries the plain texts to whatever is connected.
    emit passwordChangeAsked(oldPassword, newPassword);
}

void ChangePswdView::mouseReleaseEvent(QMouseEvent *event)
{
    m_oriTF->clearFocus();
    m_nTF->clearFocus();
    m_confirmTF->clearFocus();
    BaseView::mouseReleaseEvent(event);
}

void ChangePswdView::showEvent(QShowEvent *event)
{
    BaseView::showEvent(event);
    // m_shown limits this to the first show, so later shows keep whatever focus the user left.
    if (!m_shown) {
        m_shown = true;
        m_oriTF->setFocus();
    }
}
