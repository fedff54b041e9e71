/*
 * Lays a background picture under five transparent buttons across a table row. Each button's click
 * goes through btnAction, which turns the button's tag into one of two outcomes: the custom-travel
 * signal, or a list index for listChosen. Each resize divides the screen width into five equal
 * button slots and raises the buttons above the picture.
 */
#include "stores/LvYouBtnCell.h"

#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "stores/TransparentButton.h"

LvYouBtnCell::LvYouBtnCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("lvYouBtnCell"));
    m_bgView = new ImageView(contentView());
    m_bgView->setObjectName(QStringLiteral("bgView"));
    for (int tag = 0; tag < kButtonCount; ++tag) {
        auto *button = new TransparentButton(contentView());
        button->setObjectName(QStringLiteral("lvYouBtn%1").arg(tag));
        // The tag is also kept as a property on the button, where it can be read back from the
        // widget itself.
        button->setProperty("tag", tag);
        // The lambda captures the tag by value, so each button reports its own tag.
        connect(button, &TransparentButton::clicked, this, [this, tag] { btnAction(tag); });
        m_btnList.append(button);
    }
}

LvYouBtnCell *LvYouBtnCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<LvYouBtnCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    cell->setBackgroundColor(Qt::transparent);
    return cell;
}

void LvYouBtnCell::setBGImage(const QString &imageName)
{
    m_bgView->setImageNamed(imageName);
}

int LvYouBtnCell::listIndexForTag(int tag)
{
    // The middle tag is skipped. Tags 0 and 1 map to lists 0 and 1, tags 3 and 4 map to lists 2
    // and 3, and any other tag gives -1.
    if (tag == 0 || tag == 1)
        return tag;
    if (tag == 3 || tag == 4)
        return tag - 1;
    return -1;
}

void LvYouBtnCell::btnAction(int tag)
{
    if (tag == kCustomTravelTag) {
        emit customTravelTapped();
        return;
    }
    const int list = listIndexForTag(tag);
    // A tag outside 0 to 4 gives -1, and no signal is sent.
    if (list >= 0)
        emit listChosen(list);
}

void LvYouBtnCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    const QRect bounds = contentView()->rect();
    m_bgView->setGeometry(bounds);
    // Five equal parts of the screen's width, each the row's full height.
    const qreal part = Screen::width() / qreal(kButtonCount);
    for (int tag = 0; tag < kButtonCount; ++tag) {
        const int left = qRound(part * tag);
        const int right = qRound(part * (tag + 1));
        m_btnList.at(tag)->setGeometry(left, 0, right - left, bounds.height());
        // The buttons are raised above the background picture on every layout, so they receive the
        // taps.
        m_btnList.at(tag)->raise();
    }
}
