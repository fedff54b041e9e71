#pragma once

#include "model/StoreInfoModel.h"
#include "platform/TableViewCell.h"

#include <QList>
#include <QPointer>

class ImageView;
class QLabel;
class ScrollView;
class TableView;
class Timer;

// The "名店推荐" strip: the recommended stores as pictures, three to a page, turning to the next
// page every 3 seconds and back to the first after the last. The home list's scrolling stops and
// restarts the turner ("removeTimer" / "addTimer"), and so does dragging the strip.
class TodayActivityCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("TodayActivityCellID");
    // Seconds between two page turns.
    static constexpr double kTurnSeconds = 3.0;
    // Seconds one page turn slides.
    static constexpr double kSlideSeconds = 0.5;

    // A strip row dequeued by `reuseIdentifier`; it follows "addTimer" and "removeTimer" from now on.
    explicit TodayActivityCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~TodayActivityCell() override;
    // A free strip row of the table, or a new one.
    static TodayActivityCell *cellWithTableView(TableView *tableView);

    // Shows the recommended stores.
    void setData(const QList<StoreInfoModel> &list);
    // Starts the page turner (a running one is stopped first).
    void addTimer();
    // Stops the page turner.
    void removeTimer();
    // Turns to the next page, or back to the first after the last.
    void nextImage();
    // Acts as a tap on the picture of store `index`: says storeChosen.
    void buttonpress1(int index);

    // Whether the page turner runs.
    bool isTurning() const;
    // The page the strip shows.
    int currentPage() const { return m_currentPage; }
    // How many pages the strip has.
    int pageCount() const;
    // The strip.
    ScrollView *scrollView() const { return m_scrollView; }
    // The store pictures, one per store.
    const QList<ImageView *> &imageList() const { return m_imageList; }
    // The picture shown when there are no stores.
    ImageView *nodataImage() const { return m_nodataImage; }

signals:
    // The picture of `store` was tapped.
    void storeChosen(const StoreInfoModel &store);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    QList<StoreInfoModel> m_myData;
    ScrollView *m_scrollView = nullptr;
    QList<ImageView *> m_imageList;
    QList<QLabel *> m_nameList;
    ImageView *m_titleTag = nullptr;
    QLabel *m_titleLable = nullptr;
    ImageView *m_nodataImage = nullptr;
    QWidget *m_lineView = nullptr;
    QPointer<Timer> m_timer;
    int m_currentPage = 0;
};
