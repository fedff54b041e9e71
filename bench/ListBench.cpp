// List benchmark, offscreen at 375 × 667: a table of 1,000 store-shaped rows (picture, four
// labels, stars) against the same rows in a QListView with a painted item delegate (the
// peer), a grid of 300 thumbnails and a pager of 10 pages. It prints the reload time, the
// per-frame median and 95th percentile while scrolling through every row in 12-point steps,
// the most row widgets alive, the ratio to the peer (the middle of three rounds of each, taken
// in turn), and the peak memory after scrolling past 1,000 distinct pictures against an empty
// phone-sized window's.
//
//   list_bench <floor window program>
//
// The memory figure comes from a program of its own (list_bench_pictures, built from this file
// without the picture server), so it holds only the table and its pictures, measured like the
// empty window: the peak of a child process.

#include "platform/AppSettings.h"
#include "platform/CollectionView.h"
#include "platform/CollectionViewCell.h"
#include "platform/CollectionViewDataSource.h"
#include "platform/ImageCache.h"
#include "platform/ImageView.h"
#include "platform/Images.h"
#include "platform/PageView.h"
#include "platform/StarRatingView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"

#ifndef LIST_BENCH_PICTURES
#include <httplib.h>
#endif

#include <QAbstractListModel>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

constexpr int kRows = 1000;
constexpr int kRowHeight = 92;
constexpr int kStep = 12;
constexpr int kRounds = 3;

QString nameOf(int row)
{
    return QStringLiteral("沂蒙山农家菜馆（兰山店）%1").arg(row);
}

// ---- the table's store row

class StoreRow : public TableViewCell
{
public:
    explicit StoreRow(const QString &identifier)
        : TableViewCell(identifier)
    {
        picture = new ImageView(contentView());
        picture->setGeometry(10, 10, 90, 72);
        picture->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        name = new QLabel(contentView());
        name->setGeometry(110, 8, 255, 20);
        address = new QLabel(contentView());
        address->setGeometry(110, 52, 200, 16);
        price = new QLabel(contentView());
        price->setGeometry(300, 30, 65, 18);
        distance = new QLabel(contentView());
        distance->setGeometry(110, 70, 200, 16);
        stars = new StarRatingView(contentView());
        stars->move(110, 32);
    }
    void setData(int row, const QString &url)
    {
        name->setText(nameOf(row));
        address->setText(QStringLiteral("兰山区通达路%1号").arg(row % 300 + 1));
        price->setText(QStringLiteral("¥%1").arg(20 + row % 80));
        distance->setText(QStringLiteral("%1.%2km").arg(row % 9).arg(row % 10));
        stars->setRating(row % 6);
        if (url.isEmpty())
            picture->setImageNamed(QStringLiteral("zhanweitu_200"));
        else
            picture->setImageWithUrl(url, QStringLiteral("zhanweitu_200"));
    }
    ImageView *picture = nullptr;
    QLabel *name = nullptr;
    QLabel *address = nullptr;
    QLabel *price = nullptr;
    QLabel *distance = nullptr;
    StarRatingView *stars = nullptr;
};

class StoreRows : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    QString pictureBase;
    int tableViewNumberOfRowsInSection(TableView *, int) override { return kRows; }
    TableViewCell *tableViewCellForRowAtIndexPath(TableView *table, const IndexPath &path) override
    {
        auto *row = table->dequeueReusableCell<StoreRow>(QStringLiteral("StoreRow"));
        row->setData(path.row, pictureBase.isEmpty() ? QString() : pictureBase + QString::number(path.row) + QStringLiteral(".png"));
        return row;
    }
};

// The benchmark's table: `rows` in a phone-sized window, shown.
TableView *makeTable(QWidget &window, StoreRows &rows)
{
    window.resize(375, 667);
    auto *table = new TableView(&window);
    table->setGeometry(window.rect());
    table->setRowHeight(kRowHeight);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    window.show();
    return table;
}


#ifndef LIST_BENCH_PICTURES
// ---- the peer: the same rows painted by an item delegate

class StoreModel : public QAbstractListModel
{
public:
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : kRows; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(nameOf(index.row())) : QVariant();
    }
};

class StoreDelegate : public QStyledItemDelegate
{
public:
    StoreDelegate()
        : m_picture(Images::named(QStringLiteral("zhanweitu_200")).scaled(90, 72, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation))
        , m_star(Images::named(QStringLiteral("star")).scaled(15, 15))
        , m_empty(Images::named(QStringLiteral("star_k")).scaled(15, 15))
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(375, kRowHeight); }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const QRect r = option.rect;
        painter->fillRect(r, Qt::white);
        painter->drawPixmap(r.left() + 10, r.top() + 10, m_picture);
        painter->drawText(QRect(r.left() + 110, r.top() + 8, 255, 20), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->drawText(QRect(r.left() + 110, r.top() + 52, 200, 16), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("兰山区通达路%1号").arg(row % 300 + 1));
        painter->drawText(QRect(r.left() + 300, r.top() + 30, 65, 18), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("¥%1").arg(20 + row % 80));
        painter->drawText(QRect(r.left() + 110, r.top() + 70, 200, 16), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("%1.%2km").arg(row % 9).arg(row % 10));
        for (int i = 0; i < 5; ++i)
            painter->drawPixmap(r.left() + 110 + i * 15, r.top() + 32, i < row % 6 ? m_star : m_empty);
    }

private:
    QPixmap m_picture;
    QPixmap m_star;
    QPixmap m_empty;
};

// ---- the grid's thumbnails

class Thumb : public CollectionViewCell
{
public:
    explicit Thumb(const QString &identifier)
        : CollectionViewCell(identifier)
        , picture(new ImageView(contentView()))
    {
        picture->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        picture->setImageNamed(QStringLiteral("zhanweitu_750"));
    }
    ImageView *picture = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        picture->setGeometry(rect());
    }
};

class Thumbs : public QObject, public CollectionViewDataSource
{
public:
    int collectionViewNumberOfItemsInSection(CollectionView *, int) override { return 300; }
    CollectionViewCell *collectionViewCellForItemAtIndexPath(CollectionView *grid, const IndexPath &) override
    {
        return grid->dequeueReusableCell<Thumb>(QStringLiteral("Thumb"));
    }
};

// ---- measuring

struct Frames
{
    double median = 0;
    double p95 = 0;
    int frames = 0;
};

Frames summarise(std::vector<double> ms)
{
    Frames f;
    if (ms.empty())
        return f;
    std::sort(ms.begin(), ms.end());
    f.frames = int(ms.size());
    f.median = ms[ms.size() / 2];
    f.p95 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
    return f;
}

// The round whose 95th percentile is the middle one.
Frames middleRound(std::vector<Frames> rounds)
{
    std::sort(rounds.begin(), rounds.end(), [](const Frames &a, const Frames &b) { return a.p95 < b.p95; });
    return rounds[rounds.size() / 2];
}

// One frame: the new offset applied and the view painted now.
template <class Move>
std::vector<double> scrollFrames(QWidget *painted, int maxOffset, Move move)
{
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int y = 0; y <= maxOffset; y += kStep) {
        timer.start();
        move(y);
        painted->repaint();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// The peak memory of `program` run to its end (spawned without copying this process).
double childPeakMiB(const std::vector<std::string> &argv, bool firstFrameOnly)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    if (firstFrameOnly)
        setenv("PMQ_EXIT_AFTER_FIRST_FRAME", "1", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (firstFrameOnly)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("PMQ_EXIT_AFTER_FIRST_FRAME");
    if (failed != 0)
        return 0;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // A run that did not see every picture arrive measured nothing worth printing.
        std::fprintf(stderr, "%s did not finish its work\n", args[0]);
        return 0;
    }
    return double(usage.ru_maxrss) / 1024.0;
}

QByteArray pngOf(int n)
{
    QImage image(180, 144, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 37 % 360, 120 + n % 100, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A local server with a picture of its own for every row, run by the measuring process so
// the measured one holds only the table and what it downloads.
class PictureServer
{
public:
    PictureServer()
    {
        for (int i = 0; i < kRows; ++i)
            m_pictures.push_back(pngOf(i));
        m_server.Get(R"(/p/(\d+)\.png)", [this](const httplib::Request &req, httplib::Response &res) {
            const int n = std::stoi(req.matches[1]);
            const QByteArray &png = m_pictures[size_t(std::clamp(n, 0, kRows - 1))];
            res.set_content(png.constData(), size_t(png.size()), "image/png");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_serving = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~PictureServer()
    {
        m_server.stop();
        m_serving.join();
    }
    int port() const { return m_port; }

private:
    std::vector<QByteArray> m_pictures;
    httplib::Server m_server;
    std::thread m_serving;
    int m_port = 0;
};

#else

// With PMQ_LIST_BENCH_MEMORY set, where this process's memory stands at `when`: resident pages
// (anonymous and file-backed), the malloc heap and the image cache's bytes, on stderr.
void memoryReport(const char *when)
{
    if (qEnvironmentVariableIsEmpty("PMQ_LIST_BENCH_MEMORY"))
        return;
    QFile status(QStringLiteral("/proc/self/status"));
    QString vm;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM") || line.startsWith("VmRSS") || line.startsWith("RssAnon") || line.startsWith("RssFile") || line.startsWith("Threads"))
                vm += QString::fromLatin1(line.simplified()) + QStringLiteral("; ");
        }
    }
    const struct mallinfo2 m = mallinfo2();
    std::fprintf(stderr, "[%s] %s\n  malloc: arena %zu KiB, mmapped %zu KiB, in use %zu KiB, free %zu KiB; cache %lld KiB\n", when,
                 qPrintable(vm), m.arena / 1024, m.hblkhd / 1024, m.uordblks / 1024, m.fordblks / 1024,
                 ImageCache::shared().memoryCost() / 1024);
}

// The table alone, every row with a picture of its own from the server on `port`, scrolled
// once through, with the cache's memory bound or with pictures kept on disk only; the parent
// reads this run's peak memory.
int scrollPastPictures(int port, bool memoryCache)
{
    // The local server speaks plain http, as the sample server does.
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
    if (!memoryCache)
        ImageCache::shared().setMemoryLimit(0);
    QWidget window;
    StoreRows rows;
    TableView *table = makeTable(window, rows);
    ImageCache::shared().clearMemory();
    ImageCache::shared().clearDisk();
    memoryReport("empty table");
    rows.pictureBase = QStringLiteral("http://127.0.0.1:%1/p/").arg(port);
    const int before = ImageCache::shared().downloadCount();
    table->reloadData();
    const int tableMax = int(table->maximumContentOffset().y());
    for (int y = 0; y <= tableMax; y += kStep) {
        table->setContentOffset(QPointF(0, y));
        table->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    memoryReport("scrolled");
    // Let the last downloads land, and show the last screen's pictures.
    QElapsedTimer settle;
    settle.start();
    while (ImageCache::shared().pendingDownloadCount() > 0 && settle.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    table->viewport()->repaint();
    memoryReport("landed");
    const int downloaded = ImageCache::shared().downloadCount() - before;
    int shown = 0;
    const QList<TableViewCell *> cells = table->visibleCells();
    for (TableViewCell *cell : cells)
        shown += static_cast<StoreRow *>(cell)->picture->hasLoadedUrlImage() ? 1 : 0;
    std::printf("%d pictures downloaded, %d still on their way; the last screen shows %d of its %d pictures\n", downloaded,
                ImageCache::shared().pendingDownloadCount(), shown, int(cells.size()));
    return downloaded == kRows && ImageCache::shared().pendingDownloadCount() == 0 && shown == cells.size() ? 0 : 1;
}

#endif

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Linux hands a spawned child the peak of the address space it leaves at exec, which here is
    // ours: the children are measured before this process grows, or they would read our peak.
#ifdef LIST_BENCH_PICTURES
    //   list_bench_pictures <port> memory|disk
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    return scrollPastPictures(argc > 1 ? std::atoi(argv[1]) : 0, argc <= 2 || std::string(argv[2]) != "disk");
#else
    double floorPeak = 0;
    if (argc > 1)
        floorPeak = childPeakMiB({argv[1]}, true);
    const std::string pictures = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "list_bench_pictures").string();
    PictureServer server;
    const double picturesPeak = childPeakMiB({pictures, std::to_string(server.port()), "memory"}, false);
    const double diskOnlyPeak = childPeakMiB({pictures, std::to_string(server.port()), "disk"}, false);
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));

    // The table.
    QWidget window;
    StoreRows rows;
    TableView *table = makeTable(window, rows);
    table->reloadData();
    QCoreApplication::processEvents();
    std::vector<double> reloads;
    QElapsedTimer timer;
    for (int i = 0; i < 30; ++i) {
        timer.start();
        table->reloadData();
        reloads.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const Frames reload = summarise(reloads);
    int mostWidgets = 0;
    int mostVisible = 0;
    const int tableMax = int(table->maximumContentOffset().y());
    scrollFrames(table->viewport(), tableMax, [&](int y) { table->setContentOffset(QPointF(0, y)); });

    // The peer.
    QWidget peerWindow;
    peerWindow.resize(375, 667);
    StoreModel model;
    StoreDelegate delegate;
    auto *list = new QListView(&peerWindow);
    list->setGeometry(peerWindow.rect());
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    list->setItemDelegate(&delegate);
    list->setModel(&model);
    peerWindow.show();
    QCoreApplication::processEvents();
    const int listMax = list->verticalScrollBar()->maximum();
    scrollFrames(list->viewport(), listMax, [&](int y) { list->verticalScrollBar()->setValue(y); });

    // Rounds of the two in turn, each through every row: a burst of load on the machine lands
    // in one round of one of them, and the middle round of each is the figure.
    std::vector<Frames> tableRounds;
    std::vector<Frames> peerRounds;
    for (int round = 0; round < kRounds; ++round) {
        table->setContentOffset(QPointF(0, 0));
        tableRounds.push_back(summarise(scrollFrames(table->viewport(), tableMax, [&](int y) {
            table->setContentOffset(QPointF(0, y));
            mostWidgets = std::max(mostWidgets, table->cellWidgetCount());
            mostVisible = std::max(mostVisible, int(table->indexPathsForVisibleRows().size()));
        })));
        list->verticalScrollBar()->setValue(0);
        peerRounds.push_back(summarise(scrollFrames(list->viewport(), listMax, [&](int y) { list->verticalScrollBar()->setValue(y); })));
    }
    const Frames tableFrames = middleRound(tableRounds);
    const Frames peerFrames = middleRound(peerRounds);
    peerWindow.hide();

    // The grid and the pager.
    QWidget gridWindow;
    gridWindow.resize(375, 667);
    Thumbs thumbs;
    auto *grid = new CollectionView(&gridWindow);
    grid->setGeometry(gridWindow.rect());
    grid->setSectionInset(QMarginsF(15, 15, 15, 15));
    grid->setItemSize(QSizeF((375 - 60) / 2.0, (375 - 60) / 2.0));
    grid->setDataSource(&thumbs);
    gridWindow.show();
    grid->reloadData();
    QCoreApplication::processEvents();
    const int gridMax = int(grid->maximumContentOffset().y());
    scrollFrames(grid->viewport(), gridMax, [&](int y) { grid->setContentOffset(QPointF(0, y)); });
    grid->setContentOffset(QPointF(0, 0));
    const Frames gridFrames = summarise(scrollFrames(grid->viewport(), gridMax, [&](int y) { grid->setContentOffset(QPointF(0, y)); }));
    gridWindow.hide();

    QWidget pagerWindow;
    pagerWindow.resize(375, 667);
    auto *pager = new PageView(&pagerWindow);
    pager->setGeometry(pagerWindow.rect());
    pager->setPageMaker(10, [](int) {
        auto *page = new ImageView;
        page->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        page->setImageNamed(QStringLiteral("zhanweitu_750"));
        return page;
    });
    pagerWindow.show();
    QCoreApplication::processEvents();
    const int pagerMax = int(pager->maximumContentOffset().x());
    const Frames pagerFrames = summarise(scrollFrames(pager->viewport(), pagerMax, [&](int x) { pager->setContentOffset(QPointF(x, 0)); }));
    pagerWindow.hide();

    std::printf("TableView, %d rows of %d points:\n", kRows, kRowHeight);
    std::printf("  reload           median %6.3f ms (95th percentile %6.3f ms, %d reloads)\n", reload.median, reload.p95, reload.frames);
    std::printf("  scrolling        median %6.3f ms, 95th percentile %6.3f ms a frame (%d frames of %d points; middle of %d rounds)\n",
                tableFrames.median, tableFrames.p95, tableFrames.frames, kStep, kRounds);
    std::printf("  row widgets      at most %d alive for at most %d rows in view\n", mostWidgets, mostVisible);
    std::printf("QListView peer (painted item delegate):\n");
    std::printf("  scrolling        median %6.3f ms, 95th percentile %6.3f ms a frame\n", peerFrames.median, peerFrames.p95);
    std::printf("  ratio            TableView / peer at the 95th percentile: %.2fx\n",
                peerFrames.p95 > 0 ? tableFrames.p95 / peerFrames.p95 : 0.0);
    std::printf("  each round       95th percentiles, table:");
    for (const Frames &f : tableRounds)
        std::printf(" %.3f", f.p95);
    std::printf(" ms; peer:");
    for (const Frames &f : peerRounds)
        std::printf(" %.3f", f.p95);
    std::printf(" ms\n");
    std::printf("CollectionView, 300 thumbnails: median %6.3f ms, 95th percentile %6.3f ms a frame\n", gridFrames.median, gridFrames.p95);
    std::printf("PageView, 10 pages:             median %6.3f ms, 95th percentile %6.3f ms a frame\n", pagerFrames.median, pagerFrames.p95);
    std::printf("Memory after scrolling the table past %d distinct pictures: %.1f MiB peak; empty window %.1f MiB; ratio %.2fx\n",
                kRows, picturesPeak, floorPeak, floorPeak > 0 ? picturesPeak / floorPeak : 0.0);
    std::printf("  the same with pictures on disk only (no memory cache): %.1f MiB peak; ratio %.2fx; the bound holds %.1f MiB\n",
                diskOnlyPeak, floorPeak > 0 ? diskOnlyPeak / floorPeak : 0.0, double(ImageCache::shared().memoryLimit()) / (1024 * 1024));
    return floorPeak > 0 && picturesPeak > 0 && diskOnlyPeak > 0 ? 0 : 1;
#endif
}
