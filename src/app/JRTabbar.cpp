/*
 * Keeps the item buttons in item order alongside the item records, and drives both from a
 * selection index. A tap goes through itemClick to selectItem, which redraws the images with
 * changeUI and then calls the owner's block. setButtonImage records each button's image name as a
 * property, so shownImageNames can report what is drawn.
 */
#include "app/JRTabbar.h"

#include "platform/Images.h"
#include "platform/Screen.h"

#include <QAbstractButton>
#include <QVariant>

namespace {
const char *const kImageProperty = "pmqImageName";
}

JRTabbar::JRTabbar(int barHeight, const QList<JRTabbarItem> &items, SelectBlock selectBtnClick, QWidget *parent)
    : QWidget(parent)
    , m_barItemDataList(items)
    , m_selectBtnClick(std::move(selectBtnClick))
{
    // Pins the bar to the bottom edge of the screen: a 50-high bar on a 667-high screen gets y
    // 617.
    setGeometry(0, Screen::height() - barHeight, Screen::width(), barHeight);
}

void JRTabbar::setUp()
{
    createUI();
    // Runs after createUI so the redraw finds the buttons; item 0 starts selected.
    changeUI(0);
}

void JRTabbar::createUI() {}

QList<QAbstractButton *> JRTabbar::curItemBtns() const
{
    return m_curItemBtns;
}

QList<JRTabbarItem> JRTabbar::barItemDataList() const
{
    return m_barItemDataList;
}

JRTabbar::SelectBlock JRTabbar::selectBtnClick() const
{
    return m_selectBtnClick;
}

void JRTabbar::addItemButton(QAbstractButton *button)
{
    m_curItemBtns.append(button);
    connect(button, &QAbstractButton::clicked, this, [this, button] { itemClick(button); });
}

void JRTabbar::itemClick(QAbstractButton *button)
{
    const int index = m_curItemBtns.indexOf(button);
    // A button not added through addItemButton is ignored.
    if (index < 0)
        return;
    selectItem(index);
}

void JRTabbar::selectItem(int index)
{
    if (!m_selectBtnClick)
        return;
    changeUI(index);
    // Copied: the block may replace itself or the bar.
    const SelectBlock block = m_selectBtnClick;
    block(index);
}

void JRTabbar::changeUI(int index)
{
    // The community item is never shown as selected.
    if (index == 3)
        return;
    // Pairs buttons with items by position and stops at the shorter list, so any extra buttons or
    // items are left as they are.
    for (int j = 0; j < m_curItemBtns.size() && j < m_barItemDataList.size(); ++j) {
        const JRTabbarItem &item = m_barItemDataList.at(j);
        setButtonImage(m_curItemBtns.at(j), j == index ? item.selectedImageUrl() : item.normalImageUrl());
    }
}

void JRTabbar::setButtonImage(QAbstractButton *button, const QString &imageName)
{
    button->setProperty(kImageProperty, imageName);
    const QPixmap pixmap = Images::named(imageName);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(button->size());
}

QStringList JRTabbar::shownImageNames() const
{
    QStringList names;
    for (const QAbstractButton *button : m_curItemBtns)
        names << button->property(kImageProperty).toString();
    return names;
}
