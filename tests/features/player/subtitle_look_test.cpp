/*
 * Plays a generated clip through libmpv into a Qt Quick window and counts pixels in the lower half
 * of the grabbed picture to tell which box lies behind the subtitle. ffmpeg makes the clip once;
 * each background then gets its own player and window, with the style options set before the clip
 * is opened.
 */
#include "core/player/mpv_player.h"
#include "core/player/subtitle_style.h"
#include "features/player/presentation/mpv_video_item.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

namespace {

// A grey picture with one text subtitle over its whole length.
QString makeSubtitledClip(const QTemporaryDir& dir) {
    QFile srt(dir.filePath("line.srt"));
    if (!srt.open(QIODevice::WriteOnly)) return {};
    srt.write("1\n00:00:00,000 --> 00:00:08,000\nKORVALUNE KORVALUNE\n");
    // Closed before ffmpeg starts, so that the buffered text is in the file when it is read.
    srt.close();
    const QString out = dir.filePath("subtitled.mp4");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            "color=c=0x808080:size=640x360:rate=25:duration=8", "-i", srt.fileName(), "-c:v", "libx264",
                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:s", "mov_text", out});
    // waitForFinished is also false when ffmpeg cannot be started, so a missing program gives the
    // same empty path as a failed run.
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 ? out : QString();
}

struct Counts {
    int black = 0; // the solid box and the outline
    int dim = 0;   // the grey picture under the semi-transparent box
};

// Below the middle of the picture, where the subtitle sits.
Counts countBelow(const QImage& picture) {
    Counts c;
    for (int y = picture.height() / 2; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            // The brightest channel decides: yellow text has almost no blue but much red and
            // green, so it counts as neither black nor dim. The clip's bare grey, about 128, also
            // falls outside both ranges.
            const int high = std::max({p.red(), p.green(), p.blue()});
            if (high < 20) ++c.black;
            else if (high > 30 && high < 60) ++c.dim;
        }
    return c;
}

} // namespace

// The chosen background reaches a text subtitle as libmpv draws it: a black box, a dimmed box, or
// none (only the text's thin outline).
TEST(SubtitleLook, BackgroundsShowOnATextSubtitleTrack) {
    // libmpv refuses to create a player unless LC_NUMERIC is "C", and the Qt application may have
    // set the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir dir;
    const QString clip = makeSubtitledClip(dir);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
    struct Case {
        SubtitleBackground background;
        bool solidBox;
        bool dimBox;
    };
    for (const Case& c :
         {Case{SubtitleBackground::solid, true, false}, Case{SubtitleBackground::semiTransparent, false, true},
          Case{SubtitleBackground::none, false, false}}) {
        SCOPED_TRACE(nameOf(c.background));
        EngineConfig config;
        config.audioOutput = "null";
        MpvPlayer player(config);
        ASSERT_TRUE(player.isValid());
        const auto look =
            SubtitleStylePreference::configurationFor(SubtitleFontSize::large, SubtitleColor::yellow, c.background);
        for (const auto& [name, value] : look.mpvOptions())
            ASSERT_TRUE(player.setProperty(name, value)) << name.toStdString();
        // Attached before open() so that the signal cannot be missed.
        QSignalSpy loaded(&player, &PlayerEngine::fileLoaded);
        QQuickWindow window;
        window.resize(1280, 720);
        // The window owns the item and is declared after the player, so both go while the player
        // still exists.
        auto* item = new MpvVideoItem(window.contentItem());
        item->setSize(QSizeF(1280, 720));
        item->setPlayer(&player);
        player.open(clip);
        window.show();
        ASSERT_TRUE(spinUntil([&] { return loaded.count() > 0; }));
        ASSERT_TRUE(spinUntil([&] { return player.position() > 1.0; }));
        // Freezes the picture inside the subtitle's 0 to 8 seconds, however long the grabs below
        // take.
        player.pause();

        QImage picture;
        Counts counts;
        const bool shown = spinUntil([&] {
            picture = window.grabWindow();
            counts = countBelow(picture);
            // Yellow text is drawn in every case.
            int yellow = 0;
            for (int x = 0; x < picture.width(); x += 2)
                for (int y = picture.height() / 2; y < picture.height(); y += 2) {
                    const QColor p = picture.pixelColor(x, y);
                    // Adds 1 for a yellow pixel. Only one pixel in four is sampled, so 200 hits
                    // stand for about 800 pixels.
                    yellow += p.red() > 200 && p.green() > 200 && p.blue() < 60;
                }
            return yellow > 200 && (c.solidBox ? counts.black > 8000 : true) && (c.dimBox ? counts.dim > 8000 : true);
        });
        const QString out = qEnvironmentVariable("KRV_GALLERY_DIR");
        if (!out.isEmpty() && QDir().mkpath(out + "/player"))
            picture.save(out + "/player/subtitles_" + nameOf(c.background) + ".png");
        EXPECT_TRUE(shown) << "black " << counts.black << " dim " << counts.dim;
        // The wait above only asks for the expected box; these checks also demand that the other
        // one is absent, and for "none" that the outline stays under the limit.
        EXPECT_EQ(counts.black > 8000, c.solidBox) << counts.black;
        EXPECT_EQ(counts.dim > 8000, c.dimBox) << counts.dim;
        player.stop();
    }
}
