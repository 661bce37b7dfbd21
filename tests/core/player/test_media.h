#pragma once

#include "support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>

// Media made by ffmpeg once per test program: a 10 s 640x360 25 fps H.264 picture (the test pattern's
// bars) with a tone, as MP4, as MPEG-TS and as HLS (2 s segments), served from 127.0.0.1.
class TestMedia {
public:
    static TestMedia& shared() {
        static TestMedia media;
        return media;
    }

    bool ok() const { return ok_; }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QByteArray bytes(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Serves every made file under "/media/<name>" (and under `prefix` when given).
    void serve(TestHttpServer& server, const QString& prefix = QStringLiteral("/media/")) const {
        const auto files = QDir(dir_.path()).entryList(QDir::Files);
        for (const QString& name : files) {
            const QByteArray type = name.endsWith(".m3u8")  ? "application/vnd.apple.mpegurl"
                                    : name.endsWith(".mp4") ? "video/mp4"
                                                            : "video/mp2t";
            server.route("GET", prefix + name, TestResponse::text(bytes(name), 200, type));
        }
    }

    // Writes `target` in the media folder: `name` played `times` over, copied without encoding again, for
    // streams that must outlast a long test; `muxer` gives ffmpeg's output options. serve() serves it too.
    bool loop(const QString& name, int times, const QString& target, const QStringList& muxer = {}) const {
        return ok_ && run(QStringList{"-v", "error", "-y", "-stream_loop", QString::number(times - 1), "-i", path(name),
                                      "-c", "copy"} +
                          muxer + QStringList{path(target)});
    }

private:
    TestMedia() {
        // libmpv refuses to start under another numeric locale (the app sets it in main).
        std::setlocale(LC_NUMERIC, "C");
        const QStringList source{"-v",
                                 "error",
                                 "-y",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "smptebars=size=640x360:rate=25:duration=10",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "sine=frequency=440:duration=10"};
        const QStringList video{"-c:v",     "libx264", "-preset", "ultrafast", "-g",       "25",
                                "-pix_fmt", "yuv420p", "-c:a",    "aac",       "-shortest"};
        ok_ = dir_.isValid() && run(source + video + QStringList{"-movflags", "+faststart", path("clip.mp4")}) &&
              run(source + video + QStringList{"-f", "mpegts", path("clip.ts")}) &&
              run(source + video +
                  QStringList{"-f", "hls", "-hls_time", "2", "-hls_list_size", "0", "-hls_segment_filename",
                              path("seg%d.ts"), path("clip.m3u8")});
    }

    static bool run(const QStringList& args) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), args);
        return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
    }

    QTemporaryDir dir_;
    bool ok_ = false;
};
