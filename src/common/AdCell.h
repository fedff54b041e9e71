#pragma once

#include "model/ResourceModel.h"
#include "platform/TableViewCell.h"

#include <QList>

class ImageView;
class PageControl;
class PageView;
class TableView;

// The banner carousel row: the banners slide by themselves every 3 seconds (only with more than
// one), with centred page dots; a tap on a banner with a web page tells bannerChosen, and the
// screen that shows the row opens that page. A banner's picture is a web address (downloaded) or
// the name of one of the application's own pictures.
class AdCell : public TableViewCell
{
    Q_OBJECT
public:
    // The reuse identifier of the row.
    static inline const QString kIdentifier = QStringLiteral("AdCellID");
    // The picture shown while a banner loads.
    static inline const QString kPlaceholder = QStringLiteral("zhanweitu_750");
    // Seconds between two slides.
    static constexpr double kSlideSeconds = 3.0;
    // A banner's caption lies on a band along its bottom quarter; the page dots stay above it.
    static constexpr double kCaptionShare = 0.25;
    // The height of the strip the page dots are centred in.
    static constexpr int kDotsHeight = 16;

    // A banner row dequeued by `reuseIdentifier`.
    explicit AdCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~AdCell() override;
    // A free banner row of the table, or a new one.
    static AdCell *cellWithTableView(TableView *tableView);

    // Shows the banners; automatic sliding only with more than one.
    void setData(const QList<ResourceModel> &list);
    // The banners shown.
    const QList<ResourceModel> &resourceList() const { return m_resourceList; }
    // The banner page shown.
    int currentIndex() const;
    // Whether the banners slide by themselves.
    bool isAutoSliding() const;
    // Acts as a tap on banner `index`: bannerChosen when it has an http or https address.
    void didSelectItemAtIndex(int index);
    // The picture of banner `index`, or nullptr.
    ImageView *imageAt(int index) const;

signals:
    // The user tapped `banner`, whose address is a web page (http or https).
    void bannerChosen(const ResourceModel &banner);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPages();

    PageView *m_adView = nullptr;
    PageControl *m_pageControl = nullptr;
    QList<ImageView *> m_images;
    QList<ResourceModel> m_resourceList;
};
