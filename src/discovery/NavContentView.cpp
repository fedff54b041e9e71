/*
 * The top bar's content: the address button on the left m_leftWidth points, then the search field
 * with the voice button laid over its right end, then the messages button. An event filter on the
 * field watches focus. Gaining focus posts the begin notification and emits editingBegan; losing
 * it posts the end notification and emits editingEnded. m_editing keeps each of these from firing
 * twice in a row. The return key type is stored in the field's subclass and reported to the input
 * method.
 */
#include "discovery/NavContentView.h"

#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/NotificationCenter.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

namespace {

// A line edit that tells the keyboard which key to show for return.
class ReturnKeyLineEdit : public QLineEdit
{
public:
    explicit ReturnKeyLineEdit(QWidget *parent)
        : QLineEdit(parent)
    {
    }
    // The value given to the input method. The default leaves the choice of key to the platform.
    Qt::EnterKeyType returnKey = Qt::EnterKeyDefault;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        // Only the enter-key query is answered here; every other query goes to QLineEdit.
        if (query == Qt::ImEnterKeyType)
            return int(returnKey);
        return QLineEdit::inputMethodQuery(query);
    }
};

QPushButton *navIconButton(const QString &name, ImageNames::Picture picture, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    // A button that takes no focus can be tapped without pulling focus from the search field,
    // which would end editing.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(Images::named(picture)));
    button->setIconSize(QSize(22, 22));
    Theme::styleFlatButton(button);
    return button;
}

} // namespace

NavContentView::NavContentView(const QString &beginNotification, const QString &endNotification, int leftWidth, QWidget *parent)
    : QWidget(parent)
    , m_beginNotification(beginNotification)
    , m_endNotification(endNotification)
    , m_leftWidth(leftWidth)
{
    m_addressBtn = new QPushButton(this);
    m_addressBtn->setObjectName(QStringLiteral("addressBtn"));
    // As with the icon buttons, tapping the address button leaves the search field's focus alone.
    m_addressBtn->setFocusPolicy(Qt::NoFocus);

    m_searchField = new ReturnKeyLineEdit(this);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("搜索商家、分类"));
    m_searchField->setFont(Theme::systemFont(13));
    m_searchField->setClearButtonEnabled(false);
    // Only a tap starts editing: focus passed on when another tab's page hides must not open the keyboard here.
    m_searchField->setFocusPolicy(Qt::ClickFocus);
    m_searchField->addAction(QIcon(Images::named(ImageNames::BarSearch)), QLineEdit::LeadingPosition);
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 15px; background: white; color: %1; }")
                                     .arg(Theme::css(Theme::textDark())));
    // This filter watches the field's focus changes.
    m_searchField->installEventFilter(this);
    connect(m_searchField, &QLineEdit::returnPressed, this, &NavContentView::returnPressed);

    m_voiceBtn = navIconButton(QStringLiteral("voiceBtn"), ImageNames::BarVoice, this);
    m_msgBtn = navIconButton(QStringLiteral("msgBtn"), ImageNames::BarMessages, this);
}

Qt::EnterKeyType NavContentView::returnKeyType() const
{
    // The cast holds because the constructor always creates a ReturnKeyLineEdit for m_searchField.
    return static_cast<ReturnKeyLineEdit *>(m_searchField)->returnKey;
}

void NavContentView::setReturnKeyType(Qt::EnterKeyType type)
{
    static_cast<ReturnKeyLineEdit *>(m_searchField)->returnKey = type;
}

void NavContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // For example, at width 375 with m_leftWidth 60, the address button spans 4 to 64. The field
    // starts at 68 and is 263 wide, ending at x 330. Messages sits at 337, 32 wide.
    m_addressBtn->setGeometry(4, 0, m_leftWidth, height());
    m_msgBtn->setGeometry(w - 38, 0, 32, height());
    const int fieldLeft = m_leftWidth + 8;
    m_searchField->setGeometry(fieldLeft, 1, w - fieldLeft - 44, height() - 2);
    // The voice button sits at the right end inside the search field.
    m_voiceBtn->setGeometry(m_searchField->geometry().right() - 32, 0, 32, height());
    // Raising the voice button keeps it above the field it overlaps, so it gets the taps.
    m_voiceBtn->raise();
}

bool NavContentView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchField) {
        // Checking m_editing means a repeated focus event neither posts nor emits a second time.
        if (event->type() == QEvent::FocusIn && !m_editing)
            beginEditing();
        else if (event->type() == QEvent::FocusOut && m_editing)
            endEditing();
    }
    // The event is not consumed, so the field still handles its focus change normally.
    return QWidget::eventFilter(watched, event);
}

void NavContentView::beginEditing()
{
    m_editing = true;
    // The notification is posted before the signal is emitted, here and in endEditing.
    NotificationCenter::defaultCenter().postNotification(m_beginNotification);
    emit editingBegan();
}

void NavContentView::endEditing()
{
    m_editing = false;
    NotificationCenter::defaultCenter().postNotification(m_endNotification);
    emit editingEnded();
}
