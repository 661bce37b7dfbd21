// Times one frame of the TV snow at 1280 x 800: the cell picture drawn with the effect's generator (the
// per-frame work on the UI thread), the same picture stretched onto a full window by a software painter,
// and, for comparison, one rectangle per 4 x 4 px cell. Also one frame of the falling glyphs.
//
//   effects_bench [--benchmark_* options]

#include "platform/clock.h"
#include "shared/effects/effect_random.h"
#include "shared/effects/matrix_rain_state.h"
#include "shared/effects/static_noise.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize kWindow(1280, 800);

void snowCells(benchmark::State& state) {
    auto random = EffectRandom::unseeded();
    QImage cells(StaticNoise::cellsFor(kWindow), QImage::Format_RGB32);
    for (auto _ : state) {
        StaticNoise::fill(cells, *random);
        benchmark::DoNotOptimize(cells.constBits());
    }
    state.counters["cells"] = cells.width() * cells.height();
}
BENCHMARK(snowCells)->Unit(benchmark::kMicrosecond);

void snowFrameStretched(benchmark::State& state) {
    auto random = EffectRandom::unseeded();
    QImage cells(StaticNoise::cellsFor(kWindow), QImage::Format_RGB32);
    QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        StaticNoise::fill(cells, *random);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(0, 0, cells.width() * StaticNoise::kCell, cells.height() * StaticNoise::kCell), cells);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(snowFrameStretched)->Unit(benchmark::kMicrosecond);

void snowFrameOneRectPerCell(benchmark::State& state) {
    auto random = EffectRandom::unseeded();
    const QSize cells = StaticNoise::cellsFor(kWindow);
    const QColor shades[] = {Qt::black, QColor(0x40, 0x40, 0x40), QColor(0x80, 0x80, 0x80), Qt::white};
    QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        for (int y = 0; y < cells.height(); ++y) {
            for (int x = 0; x < cells.width(); ++x) {
                const double r = random->real();
                const int shade = r < 0.33 ? 0 : r < 0.5 ? 1 : r < 0.75 ? 2 : 3;
                painter.fillRect(x * StaticNoise::kCell, y * StaticNoise::kCell, StaticNoise::kCell, StaticNoise::kCell,
                                 shades[shade]);
            }
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(snowFrameOneRectPerCell)->Unit(benchmark::kMicrosecond);

// 92 columns of 8 to 27 glyphs, once they have all come down into view.
void glyphFrame(benchmark::State& state) {
    MatrixRainState rain;
    // Its own timer never fires here: no event loop runs; the ticks are made by hand.
    rain.setDependencies({Clock::system(), EffectRandom::unseeded()});
    rain.initColumns(kWindow.width(), kWindow.height());
    for (int i = 0; i < 400; ++i) rain.tick();
    QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        rain.tick();
        frame.fill(Qt::black);
        QPainter painter(&frame);
        rain.paint(painter, QSizeF(kWindow));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(glyphFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
