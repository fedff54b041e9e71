#pragma once

#include "platform/TableViewCell.h"

#include <QList>
#include <QString>

class ImageView;
class TableView;
class TransparentButton;

// The travel list's tab row: a picture of five tabs with five transparent buttons over the
// five fifths of the screen's width. The first two and the last two choose the attraction lists
// 0 to 3; the middle one asks for the custom-travel form.
class LvYouBtnCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("LvYouBtnCell");
    // How many buttons the row holds.
    static constexpr int kButtonCount = 5;
    // The tag of the button that opens the custom-travel form.
    static constexpr int kCustomTravelTag = 2;

    // A tab row dequeued by `reuseIdentifier`.
    explicit LvYouBtnCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    // A free tab row of the table, or a new one: no selection highlight, a clear background.
    static LvYouBtnCell *cellWithTableView(TableView *tableView);

    // Shows the application's picture named `imageName` under the buttons.
    void setBGImage(const QString &imageName);
    // The picture filling the row.
    ImageView *bgView() const { return m_bgView; }
    // The five buttons, tags 0 to 4 from left to right.
    const QList<TransparentButton *> &btnList() const { return m_btnList; }
    // The list a tab shows (0 to 3), or -1 for the tab that opens the form.
    static int listIndexForTag(int tag);

    // Acts as a tap on the button of `tag`: tells the list it chooses or that the form is wanted.
    void btnAction(int tag);

signals:
    // A tab of attraction list `index` (0 to 3) was tapped.
    void listChosen(int index);
    // The custom-travel tab was tapped.
    void customTravelTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_bgView = nullptr;
    QList<TransparentButton *> m_btnList;
};
