#include "common/AdCell.h"

#include "core/DictionaryAdditional.h"
#include "core/ViewAdditional.h"
#include "core/WebViewController.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/Timer.h"

#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

// The page dots, centred at the bottom of the carousel.
class BannerDots : public QWidget
{
public:
    explicit BannerDots(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setPages(int count, int current)
    {
        m_count = count;
        m_current = current;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_count < 2)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal step = 14;
        const qreal left = (width() - (m_count - 1) * step) / 2;
        for (int i = 0; i < m_count; ++i) {
            painter.setBrush(i == m_current ? QColor(Qt::white) : QColor(255, 255, 255, 110));
            painter.drawEllipse(QPointF(left + i * step, height() / 2.0), 3.5, 3.5);
        }
    }

private:
    int m_count = 0;
    int m_current = 0;
};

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
    m_adView = new ScrollView(contentView());
    m_adView->setObjectName(QStringLiteral("adView"));
    m_adView->setPagingEnabled(true);
    m_adView->setBounces(false);
    m_dots = new BannerDots(contentView());
    connect(m_adView, &ScrollView::didScroll, this, [this] {
        static_cast<BannerDots *>(m_dots)->setPages(int(m_images.size()), currentIndex());
    });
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
    qDeleteAll(m_images);
    m_images.clear();
    for (int i = 0; i < list.size(); ++i) {
        auto *image = new ImageView(m_adView->contentView());
        image->setObjectName(QStringLiteral("banner%1").arg(i));
        image->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        image->setUserInteractionEnabled(true);
        image->setImageWithUrl(list.at(i).imgURL(), kPlaceholder);
        connect(image, &ImageView::tapped, this, [this, i] { didSelectItemAtIndex(i); });
        image->show();
        m_images.append(image);
    }
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
    if (list.size() > 1)
        m_timer = Timer::scheduled(kSlideSeconds, true, this, [this] { slide(); });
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
    m_dots->setGeometry(0, size.height() - 20, size.width(), 16);
    m_dots->raise();
    for (int i = 0; i < m_images.size(); ++i)
        m_images.at(i)->setGeometry(i * size.width(), 0, size.width(), size.height());
    m_adView->setContentSize(QSizeF(qreal(size.width()) * qMax<qsizetype>(1, m_images.size()), size.height()));
    static_cast<BannerDots *>(m_dots)->setPages(int(m_images.size()), currentIndex());
}

int AdCell::currentIndex() const
{
    const qreal page = m_adView->width();
    if (page <= 0 || m_images.isEmpty())
        return 0;
    return qBound(0, int(std::lround(m_adView->contentOffset().x() / page)), int(m_images.size()) - 1);
}

bool AdCell::isAutoSliding() const
{
    return m_timer && m_timer->isValid();
}

void AdCell::slide()
{
    if (m_images.size() < 2 || m_adView->isDragging())
        return;
    const int next = (currentIndex() + 1) % int(m_images.size());
    // Back to the first banner at once, onward with a slide.
    m_adView->setContentOffset(QPointF(qreal(next) * m_adView->width(), 0), next != 0);
}

ImageView *AdCell::imageAt(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : nullptr;
}

void AdCell::didSelectItemAtIndex(int index)
{
    if (index < 0 || index >= m_resourceList.size())
        return;
    const ResourceModel &banner = m_resourceList.at(index);
    // Only a web page opens: any other address (a script, a file, another app) opens nothing.
    if (!isNonEmptyValue(banner.URL()) || !isWebAddress(banner.URL()))
        return;
    ViewController *owner = ViewAdditional::viewController(this);
    NavigationController *nav = owner ? owner->navigationController() : nullptr;
    if (nav)
        nav->pushViewController(new WebViewController(banner.title(), banner.URL()), true);
}
