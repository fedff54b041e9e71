#include "app/LaunchViewController.h"

#include "app/AppDelegate.h"

#include "platform/ImageNames.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/Timer.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

// The guide's page indicator: one dot per page; a tap left or right of the current dot
// moves one page that way, as the phone's page control does.
class GuidePageControl : public QWidget
{
public:
    GuidePageControl(int pages, QWidget *parent, std::function<void()> valueChanged)
        : QWidget(parent)
        , m_pages(pages)
        , m_valueChanged(std::move(valueChanged))
    {
        setObjectName(QStringLiteral("launchPageControl"));
        setAttribute(Qt::WA_TranslucentBackground);
    }
    int currentPage() const { return m_current; }
    void setCurrentPage(int page)
    {
        page = std::clamp(page, 0, m_pages - 1);
        if (page != m_current) {
            m_current = page;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double gap = 16.0;
        const double start = (width() - gap * (m_pages - 1)) / 2.0;
        for (int i = 0; i < m_pages; ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(i == m_current ? QColor(255, 255, 255) : QColor(255, 255, 255, 110));
            painter.drawEllipse(QPointF(start + gap * i, height() / 2.0), 3.5, 3.5);
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const double gap = 16.0;
        const double currentX = (width() - gap * (m_pages - 1)) / 2.0 + gap * m_current;
        const int before = m_current;
        setCurrentPage(event->position().x() < currentX ? m_current - 1 : m_current + 1);
        if (m_current != before && m_valueChanged)
            m_valueChanged();
    }

private:
    int m_pages = 0;
    int m_current = 0;
    std::function<void()> m_valueChanged;
};


LaunchViewController::LaunchViewController(QObject *parent)
    : BaseViewController(parent)
{
}

void LaunchViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_pageCount = 5;
    QWidget *root = view();
    const QRect bounds = root->rect();

    m_myScrollView = new QScrollArea(root);
    m_myScrollView->setObjectName(QStringLiteral("launchScrollView"));
    m_myScrollView->setGeometry(bounds);
    m_myScrollView->setFrameShape(QFrame::NoFrame);
    m_myScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_myScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip = new QWidget;
    m_strip->resize(bounds.width() * int(m_pageCount), bounds.height());
    m_myScrollView->setWidget(m_strip);
    connect(m_myScrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrollViewDidScroll(); });

    m_myPageControl = new GuidePageControl(int(m_pageCount), root, [this] { changePage(); });
    m_myPageControl->setGeometry(bounds.x(), bounds.height() - 18 - 30, bounds.width(), 18);

    for (int i = 0; i < m_pageCount; ++i)
        createPageWithImage(ImageNames::name(ImageNames::Picture(ImageNames::GuidePage1 + i)), i);

    m_myScrollView->show();
    m_myPageControl->show();
    m_myPageControl->raise();
}

void LaunchViewController::createPageWithImage(const QString &imageName, int index)
{
    const QSize size = m_myScrollView->size();
    const bool last = index + 1 == m_pageCount;
    auto *page = new QLabel;
    page->setScaledContents(true);
    // Swipes page through the guide; a tap on a picture other than the last moves on.
    page->installEventFilter(this);
    page->setProperty("pmqTapAdvances", !last);
    page->setObjectName(QStringLiteral("launchPage%1").arg(index));
    page->resize(size);
    page->setPixmap(Images::named(imageName).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (last) {
        auto *button = new QPushButton(page);
        button->setObjectName(QStringLiteral("enterButton"));
        button->setGeometry((Screen::width() - 131) / 2, Screen::height() - 80 - 33, 131, 33);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
        button->setIcon(QIcon(Images::named(ImageNames::GuideEnter)));
        button->setIconSize(button->size());
        connect(button, &QPushButton::clicked, this, [this] { enterMain(); });
        m_enterButton = button;
    }
    loadScrollViewWithPage(page);
}

void LaunchViewController::loadScrollViewWithPage(QWidget *page)
{
    const QSize size = m_myScrollView->size();
    page->setParent(m_strip);
    page->setGeometry(int(m_pages.size()) * size.width(), 0, size.width(), size.height());
    page->show();
    m_pages.append(page);
}

bool LaunchViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only touches matter here. Other events also arrive while the guide's widgets are being
    // destroyed, when the scroll view may already be gone.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return BaseViewController::eventFilter(watched, event);
    auto *page = qobject_cast<QWidget *>(watched);
    if (!page || !m_pages.contains(page) || !m_myScrollView)
        return BaseViewController::eventFilter(watched, event);
    QScrollBar *bar = m_myScrollView->horizontalScrollBar();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (m_scrollAnimation)
            m_scrollAnimation->stop();
        m_dragging = true;
        m_dragMoved = false;
        m_dragStartX = mouse->globalPosition().x();
        m_dragStartValue = bar->value();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        const double dx = static_cast<QMouseEvent *>(event)->globalPosition().x() - m_dragStartX;
        if (std::abs(dx) > kTapSlop)
            m_dragMoved = true;
        if (m_dragMoved)
            bar->setValue(m_dragStartValue - int(dx));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragging)
            break;
        m_dragging = false;
        const double dx = static_cast<QMouseEvent *>(event)->globalPosition().x() - m_dragStartX;
        if (!m_dragMoved) {
            if (page->property("pmqTapAdvances").toBool())
                imageClick();
            return true;
        }
        // A swipe settles on the neighbouring page in its direction.
        const int startPage = m_myScrollView->width() > 0 ? m_dragStartValue / m_myScrollView->width() : 0;
        const int target = std::clamp(startPage + (dx < 0 ? 1 : -1), 0, int(m_pageCount) - 1);
        scrollToPage(target);
        return true;
    }
    default:
        break;
    }
    return BaseViewController::eventFilter(watched, event);
}

void LaunchViewController::scrollViewDidScroll()
{
    const double width = m_myScrollView->width();
    if (width <= 0)
        return;
    const double x = m_myScrollView->horizontalScrollBar()->value();
    m_myPageControl->setCurrentPage(int(std::floor((x - width / 2) / width)) + 1);
}

void LaunchViewController::changePage()
{
    scrollToPage(m_myPageControl->currentPage());
}

void LaunchViewController::imageClick()
{
    if (currentPage() + 1 >= m_pageCount)
        return;
    scrollToPage(currentPage() + 1);
}

void LaunchViewController::scrollToPage(int page)
{
    QScrollBar *bar = m_myScrollView->horizontalScrollBar();
    if (m_scrollAnimation) {
        m_scrollAnimation->stop();
    } else {
        m_scrollAnimation = new QVariantAnimation(this);
        connect(m_scrollAnimation, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &value) { bar->setValue(value.toInt()); });
    }
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(page * m_myScrollView->width());
    m_scrollAnimation->setDuration(std::max(1, Timer::scaledMilliseconds(0.3)));
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    m_scrollAnimation->start();
}

void LaunchViewController::enterMain()
{
    if (AppDelegate *app = AppDelegate::shared())
        app->jump2MainViewCtrl();
}

qint64 LaunchViewController::pageCount() const
{
    return m_pageCount;
}

int LaunchViewController::currentPage() const
{
    return m_myPageControl ? m_myPageControl->currentPage() : 0;
}

QScrollArea *LaunchViewController::myScrollView() const
{
    return m_myScrollView;
}

QList<QWidget *> LaunchViewController::pages() const
{
    return m_pages;
}

QWidget *LaunchViewController::enterButton() const
{
    return m_enterButton;
}
