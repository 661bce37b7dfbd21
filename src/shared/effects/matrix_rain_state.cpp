/*
 * Sets up columns of falling glyphs and paints each from its head upwards. The ticks start with
 * begin(), but they have nothing to move until initColumns() is called with a real size. Each tick
 * then passes the effect's generator to the columns, which fall and change their own glyphs.
 */
#include "shared/effects/matrix_rain_state.h"

#include "shared/effects/effect_random.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

void MatrixRainState::begin() { every(kTick, [this] { tick(); }); }

void MatrixRainState::initColumns(double width, double height) {
    // An empty size returns before the flag is set, so a call made too early does not use up the
    // only set-up.
    if (columnsReady_ || width <= 0 || height <= 0) return;
    columnsReady_ = true;
    auto& r = random();
    // Rounded up so the last column reaches the right edge: a width of 100 gives 7.14, so 8
    // columns.
    const int count = static_cast<int>(std::ceil(width / kColumnStep));
    columns_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RainColumn column;
        column.x = kColumnStep * i;
        column.speed = 2 + 4 * r.real();
        column.length = 8 + r.below(20);
        // Heads start up to one screen height above the top, so the columns come into view at
        // different moments.
        column.y = -height * r.real();
        column.screenHeight = height;
        columns_.push_back(column);
    }
    // The columns change here outside a tick, so the signal is sent by hand to refresh the
    // properties and the view.
    Q_EMIT ticked();
}

void MatrixRainState::tick() {
    for (auto& column : columns_) column.tick(random());
}

void MatrixRainState::paint(QPainter& painter, QSizeF size) {
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(14);
    painter.setFont(font);
    const double ascent = QFontMetricsF(font).ascent();
    const QColor head(0xCC, 0xFF, 0xCC);
    QColor glow(0x00, 0xFF, 0x00);
    for (const auto& column : columns_) {
        const int n = static_cast<int>(column.glyphs.size());
        for (int j = 0; j < n; ++j) {
            const double y = column.y - RainColumn::kGlyphStep * j;
            // One glyph step of slack at both edges keeps glyphs that are only partly in view.
            if (y < -RainColumn::kGlyphStep || y > size.height() + RainColumn::kGlyphStep) continue;
            // The glyph's top-left corner sits at (x, y).
            const QPointF at(column.x, y + ascent);
            const QString glyph(column.glyphs.at(j));
            if (j == 0) {
                // A soft green halo around the head, as a blur of 8 would give.
                for (const QPointF d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5)}) {
                    glow.setAlphaF(0.35);
                    painter.setPen(glow);
                    painter.drawText(at + d, glyph);
                }
                painter.setPen(head);
                painter.drawText(at, glyph);
                continue;
            }
            // Glyphs dim towards the tail, within 0.1 to 0.8: glyph 5 of 10 gets 0.5, so green 127
            // at half opacity.
            const double b = std::clamp(1.0 - static_cast<double>(j) / n, 0.1, 0.8);
            QColor colour(0, static_cast<int>(255 * b) % 256, 0);
            colour.setAlphaF(b);
            painter.setPen(colour);
            painter.drawText(at, glyph);
        }
    }
}
