#pragma once

#include "discovery/VDCity.h"
#include "discovery/VDCityGroupCellDelegate.h"

#include "platform/TableViewCell.h"
#include "platform/WeakDelegate.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class ImageView;
class QAbstractButton;
class QLabel;
class TableView;

// A row of the city picker that shows cities as a grid of buttons (the districts, the located,
// recent and hot cities). Its buttons are kept and refilled when the row shows other cities;
// a tap on one hands its city to the delegate.
class VDCityGroupCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("VDCityGroupCell");

    // How the buttons of a row of a given width are laid out.
    struct Grid
    {
        // Buttons per line.
        int columns = 1;
        // Width of one button.
        qreal buttonWidth = 75;
        // Space between two buttons of a line.
        qreal spacing = 0;
    };

    // A grid row dequeued by `reuseIdentifier`.
    explicit VDCityGroupCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~VDCityGroupCell() override;
    // A free grid row of the table, or a new one.
    static VDCityGroupCell *cellWithTableView(TableView *tableView);

    // The grid of a row `width` points wide: as many 75-point columns as fit, widened to close
    // gaps beyond 10 points; a row with room for one column only gets one as wide as the grid.
    [[nodiscard]] static Grid gridForWidth(qreal width);
    // Where button `index` of a row `width` points wide lies.
    [[nodiscard]] static QRectF cityButtonFrame(qreal width, int index);
    // The height of a row showing `cities` across the screen: 22 for none, else 43 per line and 15.
    [[nodiscard]] static qreal getCellHeightOfCityArray(const QList<VDCity> &cities);

    // Shows `cities` as buttons, reusing the row's buttons and dropping those left over.
    void setCityArray(const QList<VDCity> &cities);
    // The cities shown.
    const QList<VDCity> &cityArray() const { return m_cityArray; }
    // Keeps the row's title (it is not shown).
    void setTitle(const QString &title);
    // The row's title.
    QString title() const;
    // Who hears the button taps (held weakly).
    void setDelegate(VDCityGroupCellDelegate *delegate) { m_delegate.reset(delegate); }
    // Hands the city of the button tagged `tag` to the delegate.
    void cityButtonDown(int tag);

    // The buttons, one per city, in city order.
    const QList<QAbstractButton *> &arrayCityButtons() const { return m_arrayCityButtons; }
    // The label shown while the row has no cities (it has no text).
    QLabel *noDataLabel() const { return m_noDataLabel; }
    // The picture the row keeps under "BoAssetsCamera" (not shown, like the title).
    ImageView *rowImageView() const { return m_rowImageView.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    WeakDelegate<VDCityGroupCellDelegate> m_delegate;
    QList<VDCity> m_cityArray;
    QList<QAbstractButton *> m_arrayCityButtons;
    QLabel *m_noDataLabel = nullptr;
    // Kept with the row but never put on it: the title and the picture are not shown.
    std::unique_ptr<QLabel> m_titleLabel;
    std::unique_ptr<ImageView> m_rowImageView;
};
