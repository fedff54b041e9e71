/*
 * Builds a tab bar of checkable flat buttons above a non-scrollable paging `ScrollView` that holds
 * the pages side by side, one frame width apart. The constructor moves each controller's view into
 * the pager and attaches the controller to `parent`. `Click` restyles the two count labels and the
 * buttons, animates the underline to the tapped tab's centre, moves the pager to that page, and
 * posts `kSelectVCNotification`. The page index travels in each button's "tag" property, so
 * `Click` relies on buttons built here.
 */
#include "usercentre/RCSegmentView.h"

#include "core/AppKeys.h"
#include "core/Theme.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Timer.h"
#include "platform/ViewController.h"

#include <QLabel>
#include <QPalette>
#include <QPropertyAnimation>
#include <QPushButton>

#include <algorithm>
#include <cmath>


namespace {

// A dynamic property holding an index: 0 to n−1 on the buttons, 50 on the bar and 100 on the
// underline.
const char kSegmentTagProperty[] = "tag";

// Fills a new child with `color` through the palette's Window role; `autoFillBackground` makes
// that role paint.
QWidget *segmentFilledView(const QRect &frame, const QColor &color, QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setGeometry(frame);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    return view;
}

// Sets the label's font size and text colour together; `Click` calls it for both counts on each
// tap.
void segmentColourLabel(QLabel *label, const QColor &color, int points)
{
    label->setFont(Theme::systemFont(points));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

RCSegmentView::RCSegmentView(const QRect &frame, const QList<ViewController *> &controllers, const QStringList &titles,
                             ViewController *parent, QWidget *parentWidget)
    : QWidget(parentWidget)
    , m_nameArray(titles)
{
    setObjectName(QStringLiteral("segmentWidget"));
    setGeometry(frame);
    const int W = frame.width();
    const int H = frame.height();
    const int S = Screen::width();
    // Clamped to 1 so the page-width divisions below never divide by zero when no controllers are
    // given.
    const int n = std::max<int>(1, int(controllers.size()));
    for (ViewController *page : controllers)
        m_controllers.append(page);

    auto *bar = segmentFilledView(QRect(0, 0, W, kBarHeight), Qt::white, this);
    m_segmentView = bar;
    bar->setObjectName(QStringLiteral("segmentView"));
    bar->setProperty(kSegmentTagProperty, 50);

    auto *pager = new ScrollView(this);
    m_segmentScrollV = pager;
    pager->setObjectName(QStringLiteral("segmentScrollV"));
    // The pager starts just under the 60-high bar and takes the rest of the frame.
    pager->setGeometry(0, kBarHeight, W, H - kBarHeight);
    // As high as the pages (the phone draws content beyond a zero height, this pager clips it).
    pager->setContentSize(QSizeF(double(W) * n, H));
    pager->setPagingEnabled(true);
    pager->setBounces(false);
    // Pages change only through the tabs.
    pager->setScrollEnabled(false);
    pager->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_firstNumLabel = new Label(QStringLiteral("221人"), bar);
    m_firstNumLabel->setObjectName(QStringLiteral("firstNumLabel"));
    // The count labels split the screen width S, not the frame width W, into halves, in the lower
    // part of the 60-high bar.
    m_firstNumLabel->setGeometry(0, 33, S / 2, 21);
    m_firstNumLabel->setAlignment(Qt::AlignCenter);
    segmentColourLabel(m_firstNumLabel, Theme::barOrange(), 13);
    m_secondNumLabel = new Label(QStringLiteral("3000人"), bar);
    m_secondNumLabel->setObjectName(QStringLiteral("secondNumLabel"));
    m_secondNumLabel->setGeometry(S / 2, 33, S / 2, 21);
    m_secondNumLabel->setAlignment(Qt::AlignCenter);
    segmentColourLabel(m_secondNumLabel, Theme::textDark(), 13);

    for (int i = 0; i < controllers.size(); ++i) {
        ViewController *page = controllers.at(i);
        // Page i's view is moved into the pager's content and placed at x = W × i.
        page->view()->setParent(pager->contentView());
        page->view()->setGeometry(W * i, 0, W, H);
        page->view()->show();
        // Only a non-null parent adopts the page; `didMoveToParentViewController` runs in both
        // cases, with null when there is no parent.
        if (parent)
            parent->addChildViewController(page);
        page->didMoveToParentViewController(parent);
    }
    for (int i = 0; i < controllers.size(); ++i) {
        // If there are fewer titles than controllers, the missing titles are empty strings.
        auto *button = new QPushButton(titles.value(i), bar);
        button->setObjectName(QStringLiteral("segmentButton%1").arg(i));
        button->setProperty(kSegmentTagProperty, i);
        button->setCheckable(true);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Integer widths: W = 375 and n = 2 give two 187-wide buttons, at x 0 and 187.
        button->setGeometry(i * W / n, 0, W / n, 40);
        connect(button, &QPushButton::clicked, this, [this, button] { Click(button); });
        m_buttons.append(button);
        // Tab 0 starts selected, in the larger font.
        styleButton(button, i == 0);
        if (i == 0)
            m_seleBtn = button;
    }
    // The counts lie under the buttons' lower half; they let the taps through to them.
    m_firstNumLabel->raise();
    m_secondNumLabel->raise();
    m_firstNumLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_secondNumLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The underline starts under tab 0, one tab wide, at y 57–59, where it overlaps the 1-high
    // divider at y 59.
    m_lineTarget = QRect(0, 57, W / n, 3);
    auto *underline = segmentFilledView(m_lineTarget, Theme::barOrange(), bar);
    m_line = underline;
    underline->setObjectName(QStringLiteral("line"));
    underline->setProperty(kSegmentTagProperty, 100);
    auto *down = segmentFilledView(QRect(0, 59, W, 1), Theme::line(), bar);
    m_down = down;
    down->setObjectName(QStringLiteral("down"));
    // The divider was created after the underline; raising keeps the underline drawn over it.
    underline->raise();
}

void RCSegmentView::styleButton(QPushButton *button, bool selected)
{
    button->setChecked(selected);
    button->setFont(Theme::systemFont(selected ? 17 : 15));
    Theme::styleSegmentTab(button);
}

void RCSegmentView::Click(QPushButton *button)
{
    if (!button)
        return;
    // A button without the tag property reads as 0, the first tab.
    const int t = button->property(kSegmentTagProperty).toInt();
    const bool first = t == 0;
    // The chosen side's count becomes orange at 16 points and the other dark at 14.
    segmentColourLabel(m_firstNumLabel, first ? Theme::barOrange() : Theme::textDark(), first ? 16 : 14);
    segmentColourLabel(m_secondNumLabel, first ? Theme::textDark() : Theme::barOrange(), first ? 14 : 16);

    // The previous selection is held by a `QPointer` and is skipped if it is gone.
    if (m_seleBtn)
        styleButton(m_seleBtn, false);
    m_seleBtn = button;
    styleButton(button, true);

    const int W = width();
    const int n = std::max<int>(1, int(m_controllers.size()));
    // Centre of tab t: W = 375, n = 2, t = 1 gives 93.75 + 187.5 = 281.25; with a 187-wide
    // underline, x = lround(187.75) = 188.
    const double centre = W / (2.0 * n) + double(W) / n * t;
    // Only x changes; the underline keeps its y, width and height.
    m_lineTarget = QRect(int(std::lround(centre - m_line->width() / 2.0)), m_line->y(), m_line->width(), m_line->height());
    auto *move = new QPropertyAnimation(m_line, "geometry", this);
    // The 0.2 s is passed through the timer's scale, and the result is never under 1 ms.
    move->setDuration(std::max(1, Timer::scaledMilliseconds(kLineSeconds)));
    move->setStartValue(m_line->geometry());
    move->setEndValue(m_lineTarget);
    // Each animation deletes itself when it stops, so each tap creates a new one.
    move->start(QAbstractAnimation::DeleteWhenStopped);

    // The pager jumps to page t, W points per page.
    m_segmentScrollV->setContentOffset(QPointF(double(t) * W, 0), true);
    // The tapped button is the notification's payload.
    NotificationCenter::defaultCenter().postNotification(AppKeys::kSelectVCNotification, QVariant::fromValue<QObject *>(button));
}

QWidget *RCSegmentView::segmentView() const { return m_segmentView; }
ScrollView *RCSegmentView::segmentScrollV() const { return m_segmentScrollV; }
QLabel *RCSegmentView::firstNumLabel() const { return m_firstNumLabel; }
QLabel *RCSegmentView::secondNumLabel() const { return m_secondNumLabel; }
QPushButton *RCSegmentView::seleBtn() const { return m_seleBtn; }
QWidget *RCSegmentView::line() const { return m_line; }

QPushButton *RCSegmentView::tabButton(int index) const
{
    // An index out of range gives nullptr, and so does a button that has since been destroyed.
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index).data() : nullptr;
}
