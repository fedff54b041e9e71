/*
 * Lays out one city grid row. Each city given to setCityArray gets a bordered button, placed by
 * the static gridForWidth and cityButtonFrame. The same grid math gives the row's height through
 * getCellHeightOfCityArray, so the table's height and the layout agree. Buttons are kept across
 * calls and refilled by position; extra ones are hidden and deleted later. A click on button i
 * reaches cityButtonDown(i), which passes the i-th stored city to the delegate, and layout runs
 * after every refill and every resize.
 */
#include "discovery/VDCityGroupCell.h"

#include "core/Theme.h"
#include "platform/ImageNames.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableView.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// Grid metrics in points: the grid's insets, a button's size, a line's height (button plus a
// 5-point gap), and the widest gap kept before buttons widen instead.
constexpr qreal kGridLeft = 13.5;
constexpr qreal kGridRight = 28;
constexpr qreal kGridTop = 12;
constexpr qreal kButtonWidth = 75;
constexpr qreal kButtonHeight = 38;
constexpr qreal kLineHeight = 43;
constexpr qreal kMaxSpacing = 10;

// A city of the grid: its name on white in a thin grey outline.
class CityGridButton : public QAbstractButton
{
public:
    explicit CityGridButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("cityButton"));
        setFont(Theme::systemFont(14));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::cityButtonBorder(), 1));
        painter.setBrush(isDown() ? Theme::chosenBackground() : QColor(Qt::white));
        // Inset by half a pixel so the 1-pixel pen lands on whole pixels rather than blurring over
        // two.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter.setPen(Theme::cityButtonTitle());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

QRect pixelRect(const QRectF &frame)
{
    // Both edges rounded, so neighbouring buttons neither overlap nor leave a seam.
    const int left = int(std::lround(frame.left()));
    const int top = int(std::lround(frame.top()));
    // Example: a frame from 13.5 to 89.375 becomes left 14, width 75; the next button, starting at
    // 99.375, begins at pixel 99.
    return QRect(left, top, int(std::lround(frame.right())) - left, int(std::lround(frame.bottom())) - top);
}

} // namespace

VDCityGroupCell::VDCityGroupCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
    , m_titleLabel(std::make_unique<Label>())
    , m_rowImageView(std::make_unique<ImageView>(ImageNames::name(ImageNames::CityGridCamera)))
{
    setObjectName(QStringLiteral("cityGroupCell"));
    setBackgroundColor(Qt::white);
    m_titleLabel->setFont(Theme::systemFont(14));
    m_rowImageView->setGeometry(0, 0, Screen::width(), 40);
    m_noDataLabel = new Label(contentView());
    m_noDataLabel->setObjectName(QStringLiteral("cityGroupNoData"));
    m_noDataLabel->setFont(Theme::systemFont(14));
    QPalette palette = m_noDataLabel->palette();
    palette.setColor(QPalette::WindowText, Theme::cityButtonTitle());
    m_noDataLabel->setPalette(palette);
}

VDCityGroupCell::~VDCityGroupCell() = default;

VDCityGroupCell *VDCityGroupCell::cellWithTableView(TableView *tableView)
{
    return tableView->dequeueReusableCell<VDCityGroupCell>(kIdentifier);
}

VDCityGroupCell::Grid VDCityGroupCell::gridForWidth(qreal width)
{
    const qreal room = width - kGridLeft - kGridRight;
    // A column fits when n buttons of 75 plus n-1 gaps of 8 fit the room, so 83 = 75+8 and the +8
    // accounts for the last gap. Width 375: room 333.5, columns int(341.5/83) = 4.
    const int columns = int((room + 8) / 83);
    // One column has no neighbour to keep a gap to: it takes the whole grid (the spacing would
    // otherwise be divided by zero columns less one).
    if (columns <= 1)
        return Grid{1, std::max<qreal>(0, room), 0};
    Grid grid{columns, kButtonWidth, (room - kButtonWidth * columns) / (columns - 1)};
    if (grid.spacing > kMaxSpacing) {
        // The gap beyond 10 is spread over the buttons. Width 375: spacing (333.5-300)/3 ≈ 11.17,
        // so each button grows by 3*1.17/4 = 0.875 to 75.875, and 4*75.875 + 3*10 still fills
        // 333.5.
        grid.buttonWidth = kButtonWidth + (columns - 1) * (grid.spacing - kMaxSpacing) / columns;
        grid.spacing = kMaxSpacing;
    }
    return grid;
}

QRectF VDCityGroupCell::cityButtonFrame(qreal width, int index)
{
    const Grid grid = gridForWidth(width);
    const int line = index / grid.columns;
    const int column = index % grid.columns;
    return QRectF(kGridLeft + column * (grid.buttonWidth + grid.spacing), kGridTop + line * kLineHeight,
                  grid.buttonWidth, kButtonHeight);
}

qreal VDCityGroupCell::getCellHeightOfCityArray(const QList<VDCity> &cities)
{
    if (cities.isEmpty())
        return 22;
    // Measured at the screen's width, so the height matches the row's layout when the row spans
    // the screen.
    const int columns = gridForWidth(Screen::width()).columns;
    // Lines are rounded up: 10 cities in 4 columns take 3 lines, giving 43*3 + 15 = 144.
    const qsizetype lines = (cities.size() + columns - 1) / columns;
    return kLineHeight * qreal(lines) + 15;
}

void VDCityGroupCell::setCityArray(const QList<VDCity> &cities)
{
    m_cityArray = cities;
    m_noDataLabel->setHidden(!cities.isEmpty());
    for (int i = 0; i < cities.size(); ++i) {
        QAbstractButton *button = nullptr;
        if (i < m_arrayCityButtons.size()) {
            button = m_arrayCityButtons.at(i);
        } else {
            button = new CityGridButton(contentView());
            // The index is fixed per button; since buttons are reused by position, button i stands
            // for city i of the latest list.
            connect(button, &QAbstractButton::clicked, this, [this, i] { cityButtonDown(i); });
            m_arrayCityButtons.append(button);
            button->show();
        }
        button->setText(cities.at(i).cityName());
    }
    // A tap may still be on its way out of a button left over, so it goes once that is done.
    while (m_arrayCityButtons.size() > cities.size()) {
        QAbstractButton *spare = m_arrayCityButtons.takeLast();
        spare->hide();
        // Unparented at once so it leaves the content view now, before its deferred deletion.
        spare->setParent(nullptr);
        spare->deleteLater();
    }
    layoutSubviews();
}

void VDCityGroupCell::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

QString VDCityGroupCell::title() const
{
    return m_titleLabel->text();
}

void VDCityGroupCell::cityButtonDown(int tag)
{
    // A click whose index no longer has a city is ignored.
    if (tag < 0 || tag >= m_cityArray.size())
        return;
    if (VDCityGroupCellDelegate *delegate = m_delegate.get())
        delegate->cityGroupCellDidSelectCity(m_cityArray.at(tag));
}

void VDCityGroupCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void VDCityGroupCell::layoutSubviews()
{
    const qreal w = width();
    for (int i = 0; i < m_arrayCityButtons.size(); ++i)
        m_arrayCityButtons.at(i)->setGeometry(pixelRect(cityButtonFrame(w, i)));
    // The no-data label takes the title font's height, or zero height when the title is empty.
    const int titleHeight = m_titleLabel->text().isEmpty() ? 0 : QFontMetrics(m_titleLabel->font()).height();
    m_noDataLabel->setGeometry(pixelRect(QRectF(18.5, 5, w - 18.5, titleHeight)));
}
