/*
 * Shows a list of banners as pages of a sliding page view with dots. setData rebuilds one image
 * per banner, layoutPages keeps the view filling the cell with the dots above the caption band,
 * and a banner tap emits bannerChosen only for an http or https address.
 */
#include "common/AdCell.h"

#include "core/DictionaryAdditional.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/PageControl.h"
#include "platform/PageView.h"
#include "platform/TableView.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

AdCell::AdCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setObjectName(QStringLiteral("adCell"));
    m_adView = new PageView(contentView());
    m_adView->setObjectName(QStringLiteral("adView"));
    m_adView->setBounces(false);
    m_pageControl = new PageControl(contentView());
    m_pageControl->setHidesForSinglePage(true);
    // The page view drives this dot control; single-page lists hide it.
    m_adView->setPageControl(m_pageControl);
}

AdCell::~AdCell() = default;

AdCell *AdCell::cellWithTableView(TableView *tableView)
{
    auto *cell = tableView->dequeueReusableCell<AdCell>(kIdentifier);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

void AdCell::setData(const QList<ResourceModel> &list)
{
    m_resourceList = list;
    // The old image views are dropped from the list; the page view disposes of them when setPages
    // replaces its pages.
    m_images.clear();
    QList<QWidget *> pages;
    for (int i = 0; i < list.size(); ++i) {
        auto *image = new ImageView;
        image->setObjectName(QStringLiteral("banner%1").arg(i));
        image->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        image->setUserInteractionEnabled(true);
        // A web address is downloaded; any other text names one of the application's own pictures.
        const QString &picture = list.at(i).imgURL();
        // A non-web text that names a bundled picture is shown directly. Anything else, including
        // a missing name, goes through the URL loader with the placeholder.
        if (!isWebAddress(picture) && Images::exists(picture))
            image->setImageNamed(picture);
        else
            image->setImageWithUrl(picture, kPlaceholder);
        // Each tap carries the banner's index captured at build time, checked against the list
        // again when the tap arrives.
        connect(image, &ImageView::tapped, this, [this, i] { didSelectItemAtIndex(i); });
        m_images.append(image);
        pages.append(image);
    }
    // The old banners go with setPages; only more than one banner slides.
    m_adView->setPages(pages);
    // An interval of 0 stops auto-turning, for an empty or single-banner list.
    m_adView->setAutoTurnInterval(list.size() > 1 ? kSlideSeconds : 0);
    layoutPages();
}

void AdCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutPages();
}

void AdCell::layoutPages()
{
    const QSize size = contentView()->size();
    m_adView->setGeometry(0, 0, size.width(), size.height());
    // Centred, just above the caption band, so the dots never cover its text.
    const int captionTop = size.height() - int(std::ceil(size.height() * kCaptionShare));
    m_pageControl->setGeometry(0, std::max(0, captionTop - kDotsHeight - 2), size.width(), kDotsHeight);
    m_pageControl->raise();
}

int AdCell::currentIndex() const
{
    return m_adView->currentPage();
}

bool AdCell::isAutoSliding() const
{
    return m_adView->isAutoTurning();
}

ImageView *AdCell::imageAt(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : nullptr;
}

void AdCell::didSelectItemAtIndex(int index)
{
    // Out-of-range indexes, including calls made before setData, are ignored.
    if (index < 0 || index >= m_resourceList.size())
        return;
    const ResourceModel &banner = m_resourceList.at(index);
    // Only a web page opens: any other address (a script, a file, another app) opens nothing.
    if (!isNonEmptyValue(banner.URL()) || !isWebAddress(banner.URL()))
        return;
    emit bannerChosen(banner);
}
