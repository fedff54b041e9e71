/*
 * Tests how the shared PhotoAlbum writes images, from the first permission prompt to the saved
 * file. Before each test the fixture empties the album folder and resets the authorization status,
 * the scripted user answer, the scripted write error and the picker library's asset list, because
 * both objects are shared and would otherwise carry state from one test into the next. The write
 * helper calls writeImage, checks that the answer did not come back synchronously, and then pumps
 * events until it does. It also records whether the answer arrived on the GUI thread. An empty
 * error string means success, which must leave one PNG in savedFiles and one asset in the library.
 * Each refusal must leave both empty.
 */
#include "support/ScreenDriver.h"

#include "platform/ImagePickerLibrary.h"
#include "platform/PhotoAlbum.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A fixed 64x48 ARGB32 picture with a differently coloured square in it. It is drawn again for
// comparison after a round trip through the saved file, so it must come out the same on every
// call.
QImage picture()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(QColor(200, 60, 40));
    QPainter painter(&image);
    painter.fillRect(10, 10, 20, 20, QColor(20, 120, 220));
    return image;
}

class PhotoAlbumTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests count savedFiles, so whatever earlier runs left in the folder is removed first.
        QDir(album().albumFolder()).removeRecursively();
        // With NotDetermined the next write consults the scripted user choice. Once that choice is
        // made it sticks, as the scripted-failure test shows.
        album().setAuthorizationStatus(PhotoAlbum::Authorization::NotDetermined);
        album().setUserChoice(true);
        album().setNextWriteError(QString());
        // SetUp installs an explicit empty asset list so tests can count what a write adds.
        // TearDown passes std::nullopt instead of a list.
        ImagePickerLibrary::shared().setAssets(QList<ImagePickerAsset>());
    }
    void TearDown() override
    {
        // The album is a singleton, so the status is put back after each test as well as before
        // it.
        album().setAuthorizationStatus(PhotoAlbum::Authorization::NotDetermined);
        ImagePickerLibrary::shared().setAssets(std::nullopt);
    }
    static PhotoAlbum &album() { return PhotoAlbum::shared(); }

    // Writes and waits for the answer; the answer's thread is noted.
    std::optional<QString> write(const QImage &image, QObject *context = nullptr)
    {
        // The callback captures answer and this by reference, so write must not return before the
        // answer arrives. The wait below ensures that, and if it times out answer stays empty,
        // which makes the callers' ASSERT_TRUE fail.
        std::optional<QString> answer;
        album().writeImage(image, context, [&](const QString &error) {
            // Compares the calling thread with the application object's thread, the GUI thread.
            onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            answer = error;
        });
        // The answer must come later, from the event loop, never from inside writeImage itself.
        EXPECT_FALSE(answer) << "the answer never comes before writeImage returns";
        ScreenDriver::waitUntil([&] { return answer.has_value(); });
        return answer;
    }

    bool onGuiThread = false;
};

} // namespace

// A first write from NotDetermined with the user saying yes must succeed and also move the status
// to Authorized.
TEST_F(PhotoAlbumTest, AGrantedWriteStoresThePictureAsAPngAndAnswersOnTheGuiThread)
{
    const std::optional<QString> error = write(picture());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isEmpty()) << error->toStdString();
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(album().authorizationStatus(), PhotoAlbum::Authorization::Authorized);
    const QStringList files = album().savedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(QStringLiteral(".png")));
    // The file is loaded back and converted to ARGB32 so both sides of the comparison are in the
    // same format as picture().
    EXPECT_EQ(QImage(files.first()).convertToFormat(QImage::Format_ARGB32), picture());
    ASSERT_EQ(ImagePickerLibrary::shared().assets().size(), 1) << "a saved picture shows in the photo library";
}

// The second picture is filled entirely green, which also covers the square. A green pixel at (0,
// 0) in the first listed file therefore shows that savedFiles lists the newest write first.
TEST_F(PhotoAlbumTest, NewerPicturesComeFirst)
{
    // This checks only that an answer came, not that it was empty.
    ASSERT_TRUE(write(picture()));
    QImage second = picture();
    second.fill(Qt::green);
    ASSERT_TRUE(write(second));
    const QStringList files = album().savedFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(QImage(files.first()).pixelColor(0, 0), QColor(Qt::green));
}

// One refusal scenario: a name used as the test suffix, the preset status, the scripted user
// answer, whether the next write is scripted to fail, and whether a null QImage is written.
struct RefusedWrite
{
    const char *name;
    PhotoAlbum::Authorization status;
    bool userAllows;
    bool failNext;
    bool nullImage;
};

class PhotoAlbumRefusalTest : public PhotoAlbumTest, public ::testing::WithParamInterface<RefusedWrite>
{
};

TEST_P(PhotoAlbumRefusalTest, ReportsAnErrorAndWritesNothing)
{
    // Each case must produce a non-empty error on the GUI thread and leave neither a file nor a
    // library asset behind.
    const RefusedWrite &c = GetParam();
    album().setAuthorizationStatus(c.status);
    album().setUserChoice(c.userAllows);
    if (c.failNext)
        album().setNextWriteError(QStringLiteral("disk full"));
    const std::optional<QString> error = write(c.nullImage ? QImage() : picture());
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    EXPECT_TRUE(onGuiThread);
    EXPECT_TRUE(album().savedFiles().isEmpty());
    EXPECT_TRUE(ImagePickerLibrary::shared().assets().isEmpty());
}

// Denied refuses even though the scripted user would allow. UserSaysNo refuses from NotDetermined.
// WriteFails and NoPicture refuse while Authorized, through the scripted error and the null image.
INSTANTIATE_TEST_SUITE_P(Cases, PhotoAlbumRefusalTest,
                         ::testing::Values(RefusedWrite{"Denied", PhotoAlbum::Authorization::Denied, true, false, false},
                                           RefusedWrite{"UserSaysNo", PhotoAlbum::Authorization::NotDetermined, false, false, false},
                                           RefusedWrite{"WriteFails", PhotoAlbum::Authorization::Authorized, true, true, false},
                                           RefusedWrite{"NoPicture", PhotoAlbum::Authorization::Authorized, true, false, true}),
                         [](const ::testing::TestParamInfo<RefusedWrite> &info) { return std::string(info.param.name); });

// The first no is kept, so switching the scripted choice to yes still fails. After forcing
// Authorized, the scripted error fails only the write right after it, and the following write
// succeeds.
TEST_F(PhotoAlbumTest, AScriptedFailureHitsOnlyTheNextWriteAndADecisionIsKept)
{
    album().setUserChoice(false);
    EXPECT_FALSE(write(picture())->isEmpty());
    album().setUserChoice(true);
    EXPECT_FALSE(write(picture())->isEmpty()) << "the user is asked once";
    album().setAuthorizationStatus(PhotoAlbum::Authorization::Authorized);
    album().setNextWriteError(QStringLiteral("disk full"));
    EXPECT_FALSE(write(picture())->isEmpty());
    EXPECT_TRUE(write(picture())->isEmpty());
}

TEST_F(PhotoAlbumTest, AContextThatWentAwayIsNotToldButThePictureIsKept)
{
    auto context = std::make_unique<QObject>();
    bool told = false;
    // The context is destroyed right after the call and before any answer arrives.
    album().writeImage(picture(), context.get(), [&](const QString &) { told = true; });
    context.reset();
    // The file appearing proves the write itself still happened without the context.
    ScreenDriver::waitUntil([] { return !PhotoAlbum::shared().savedFiles().isEmpty(); });
    // Pumps events a little longer, so that a callback queued after the file appeared would
    // already have set told.
    ScreenDriver::processEvents(20);
    EXPECT_FALSE(told);
    EXPECT_EQ(album().savedFiles().size(), 1);
}
