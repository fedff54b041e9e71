// The avatar's road, measured: a square crop of a phone photo encoded small, stored in the sample
// server's object storage, kept, read back and kept again at full quality. Prints both JPEG
// sizes and the time from the pick to the kept read-back (median over the runs).
#include "SampleServer.h"

#include "core/AppKeys.h"
#include "model/GlobalData.h"
#include "model/HeaderImage.h"
#include "net/BaseNetApi.h"
#include "net/OSSManager.h"
#include "platform/AppSettings.h"
#include "platform/UserDefaults.h"
#include "usercentre/AvatarUpload.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A photo-like square: a sky, a sun, hills and some detail, at the side of a phone's crop.
QImage photo(int side, int seed)
{
    // The sky gradient fills the whole rect before anything else is drawn, so no pixel of the
    // uninitialised QImage reaches the encoder; the seed shifts the hues so each run encodes a
    // different picture.
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, side);
    // The hues wrap at 360: seed 0 gives 200 at the top and 30 at the bottom, seed 1 gives 207 and
    // 35.
    sky.setColorAt(0, QColor::fromHsv((200 + seed * 7) % 360, 90, 240));
    sky.setColorAt(1, QColor::fromHsv((30 + seed * 5) % 360, 120, 200));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(250, 220, 120));
    painter.drawEllipse(QPointF(side * 0.72, side * 0.25), side * 0.09, side * 0.09);
    // Forty hill ellipses across the lower part: at side 750, i = 1 lands at x 97 and y 450 + 53 =
    // 503; main keeps side at 16 or more, so side / 3 is never zero in the modulo.
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((90 + i * 11 + seed) % 360, 140, 90 + (i * 37) % 120));
        painter.drawEllipse(QPointF((i * 97 % side), side * 0.6 + (i * 53 % (side / 3))), side * 0.08, side * 0.05);
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // This is set before QApplication is built, so the offscreen platform is chosen and no display
    // is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard paths point at test locations, so the kept avatar and settings stay apart from a
    // real user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // A missing or non-numeric count falls back: atoi gives 0, clamped to 1, so times is never
    // empty when indexed below.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const int side = argc > 2 ? std::max(16, atoi(argv[2])) : 750;

    SampleServer server;
    if (!server.start()) {
        std::fprintf(stderr, "the sample server did not start\n");
        return 1;
    }
    const QString api = QString::fromStdString(server.apiBaseUrl());
    // Plain http and the sample server's URL are given both to the network layer and to the
    // settings, so code reading either reaches the sample server.
    BaseNetApi::setAllowInsecureHttp(true);
    BaseNetApi::setBaseUrl(api);
    AppSettings::shared().setValue(AppSettings::kAllowPlainHttp, QStringLiteral("true"));
    AppSettings::shared().setValue(AppSettings::kBaseUrl, api);
    // The login goes straight to the sample server's API handler; its "data" object becomes the
    // self info whose user name each upload is given.
    const SampleApi::Json login =
        server.api().handle("getUserLogin", {{"userName", "13800138000"}, {"userPassword", "e14fcd72fc01736928c70c08a0328de5"}});
    GlobalData::sharedInstance()->setSelfInfo(
        UserInfoModel(QJsonDocument::fromJson(QByteArray::fromStdString(login["data"].dump())).object()));
    OSSManager::sharedManager()->initOSSClientWithEndPoint(OSSManager::endpointFromSettings());
    const QString userName = GlobalData::sharedInstance()->selfInfo()->userName();

    std::vector<double> times;
    qint64 smallBytes = 0;
    qint64 fullBytes = 0;
    for (int run = 0; run < runs; ++run) {
        // Clearing the kept header image makes the size read after the wait come from this run's
        // read-back and not an earlier run's.
        UserDefaults::standard().removeObjectForKey(AppKeys::kHeaderImage);
        const QImage picked = photo(side, run);
        QElapsedTimer clock;
        clock.start();
        bool readBack = false;
        // A fresh context object each run, destroyed at the end of the iteration.
        QObject context;
        // This encode only supplies the printed small size, and it falls inside the timed span.
        const QByteArray small = AvatarUpload::jpegData(picked, AvatarUpload::kUploadQuality);
        // Only the read-back callback matters: it ends the wait below; the bool callback is
        // ignored.
        AvatarUpload::start(picked, userName, &context, [](bool) {}, [&readBack](const QImage &) { readBack = true; });
        // qWaitFor keeps processing events until the read-back arrives or 10 s pass; a run without
        // one stops the whole benchmark with exit code 1.
        if (!QTest::qWaitFor([&readBack] { return readBack; }, 10000)) {
            std::fprintf(stderr, "run %d: no read-back\n", run + 1);
            return 1;
        }
        times.push_back(clock.nsecsElapsed() / 1e6);
        // Both sizes are overwritten each run, so the last run's figures are printed.
        smallBytes = small.size();
        fullBytes = HeaderImage::data().size();
    }
    // After sorting, index size / 2 is the median: with 9 runs the fifth time, with an even count
    // the upper of the two middle ones.
    std::sort(times.begin(), times.end());
    std::printf("avatar %dx%d: %lld bytes at quality 0.1, %lld bytes kept at 1.0 after the read-back\n", side, side,
                static_cast<long long>(smallBytes), static_cast<long long>(fullBytes));
    std::printf("pick to kept read-back: median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n", times[times.size() / 2],
                times.front(), times.back(), runs);
    // The storage client is reset to an empty endpoint before the server behind it stops.
    OSSManager::sharedManager()->initOSSClientWithEndPoint(QUrl());
    server.stop();
    return 0;
}
