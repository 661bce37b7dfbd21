#include "../../core/player/test_media.h"
#include "core/player/mpv_player.h"
#include "features/player/presentation/mpv_video_item.h"
#include "support/run_task.h"

#include <QDir>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
bool isYellow(QColor c) { return c.red() > 150 && c.green() > 150 && c.blue() < 80; }
bool isBlue(QColor c) { return c.blue() > 150 && c.red() < 80 && c.green() < 80; }
} // namespace

// The item draws the player's frames upright: the colour bars' yellow on the left, blue on the right,
// in the upper part of the picture.
TEST(MpvVideoItem, DrawsThePictureUpright) {
    ASSERT_TRUE(TestMedia::shared().ok());
    EngineConfig config;
    config.videoOutput = "libmpv";
    config.audioOutput = "null";
    MpvPlayer player(config);
    ASSERT_TRUE(player.isValid());
    QSignalSpy loaded(&player, &PlayerEngine::fileLoaded);
    {
        QQuickWindow window;
        window.resize(640, 360);
        auto* item = new MpvVideoItem(window.contentItem());
        item->setSize(QSizeF(640, 360));
        item->setPlayer(&player);
        // Held until the renderer has its context.
        player.open(TestMedia::shared().path("clip.mp4"));
        window.show();
        ASSERT_TRUE(spinUntil([&] { return loaded.count() > 0; }));
        ASSERT_TRUE(spinUntil([&] { return player.position() > 0.5; }));
        player.pause();

        QImage picture;
        const bool drawn = spinUntil([&] {
            picture = window.grabWindow();
            const int y = picture.height() * 3 / 10;
            return isYellow(picture.pixelColor(picture.width() * 3 / 14, y)) &&
                   isBlue(picture.pixelColor(picture.width() * 13 / 14, y));
        });
        const QString out = qEnvironmentVariable("KRV_GALLERY_DIR");
        if (!out.isEmpty() && QDir().mkpath(out + "/player")) picture.save(out + "/player/video_item.png");
        EXPECT_TRUE(drawn)
            << "yellow " << picture.pixelColor(picture.width() * 3 / 14, picture.height() * 3 / 10).name().toStdString()
            << " blue "
            << picture.pixelColor(picture.width() * 13 / 14, picture.height() * 3 / 10).name().toStdString();
        player.stop();
    }
}

// Each new player screen draws the shared player through a new item: a file opened right after the item
// before went is held until the new item's render context exists, so it opens with its picture, never
// without video (which would fail it without a sound device, or leave it black).
TEST(MpvVideoItem, ANewItemDrawsTheNextFile) {
    ASSERT_TRUE(TestMedia::shared().ok());
    EngineConfig config;
    config.videoOutput = "libmpv";
    config.audioOutput = "null";
    MpvPlayer player(config);
    ASSERT_TRUE(player.isValid());
    QSignalSpy frames(&player, &PlayerEngine::firstFrame);
    QSignalSpy failed(&player, &PlayerEngine::loadFailed);
    QSignalSpy broken(&player, &PlayerEngine::playbackBroken);
    QQuickWindow window;
    window.resize(640, 360);
    window.show();
    MpvVideoItem* item = nullptr;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        delete item;
        item = new MpvVideoItem(window.contentItem());
        item->setSize(QSizeF(640, 360));
        item->setPlayer(&player);
        player.open(TestMedia::shared().path(i % 2 ? "clip.ts" : "clip.mp4"));
        ASSERT_TRUE(spinUntil([&] { return frames.count() > i || failed.count() + broken.count() > 0; }));
        ASSERT_EQ(failed.count() + broken.count(), 0);
        EXPECT_EQ(player.property("vo-configured"), "yes");
        QImage picture;
        EXPECT_TRUE(spinUntil([&] {
            picture = window.grabWindow();
            return isYellow(picture.pixelColor(picture.width() * 3 / 14, picture.height() * 3 / 10));
        }));
    }
    player.stop();
    delete item;
}
