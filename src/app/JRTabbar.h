#pragma once

#include "app/JRTabbarItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

// A tab bar of image buttons built from item records. A tap on an item (or selectItem) first
// shows the item images for that selection, then hands the index to the owner's block.
// Subclasses build the buttons in createUI and must call setUp() at the end of their constructor.
class JRTabbar : public QWidget
{
    Q_OBJECT
public:
    using SelectBlock = std::function<void(int index)>;

    // A bar `barHeight` points high along the bottom of the screen, over `items`.
    JRTabbar(int barHeight, const QList<JRTabbarItem> &items, SelectBlock selectBtnClick, QWidget *parent = nullptr);

    // The item buttons in item order.
    QList<QAbstractButton *> curItemBtns() const;
    // The items of the bar.
    QList<JRTabbarItem> barItemDataList() const;
    // What a selection does (given by the owner).
    SelectBlock selectBtnClick() const;

    // A tap on one of the item buttons.
    void itemClick(QAbstractButton *button);
    // Acts as a tap on the item at `index`.
    void selectItem(int index);
    // Shows the item images for the selection of `index`.
    virtual void changeUI(int index);
    // The image name each button shows now, in item order (what the user sees).
    QStringList shownImageNames() const;

protected:
    // Builds the buttons; empty here.
    virtual void createUI();
    // Builds the bar and shows the first item selected; called by the subclass constructor.
    void setUp();
    // Adds a button of the bar; a tap on it acts through itemClick.
    void addItemButton(QAbstractButton *button);
    // Shows the image of that name on the button.
    void setButtonImage(QAbstractButton *button, const QString &imageName);

private:
    QList<QAbstractButton *> m_curItemBtns;
    QList<JRTabbarItem> m_barItemDataList;
    SelectBlock m_selectBtnClick;
};
