#include "shared/effects/matrix_rain_state.h"

#include "shared/effects/effect_random.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

void MatrixRainState::begin() {
    every(kTick, [this] { tick(); });
    if (pendingSize_) initColumns(pendingSize_->width(), pendingSize_->height());
}

void MatrixRainState::initColumns(double width, double height) {
    if (columnsReady_ || width <= 0 || height <= 0) return;
    // Sized before it started: the columns need its generator.
    if (!started()) {
        pendingSize_ = QSizeF(width, height);
        return;
    }
    columnsReady_ = true;
    auto& r = random();
    const int count = static_cast<int>(std::ceil(width / kColumnStep));
    columns_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RainColumn column;
        column.x = kColumnStep * i;
        column.speed = 2 + 4 * r.real();
        column.length = 8 + r.below(20);
        column.y = -height * r.real();
        column.screenHeight = height;
        columns_.push_back(column);
    }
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
    // Each of the 70 glyphs is laid out once: a frame draws some two thousand of them.
    auto laidOut = [this](QChar glyph) -> const QStaticText& {
        auto it = glyphCache_.find(glyph);
        if (it == glyphCache_.end()) {
            QStaticText text{QString(glyph)};
            text.setPerformanceHint(QStaticText::AggressiveCaching);
            it = glyphCache_.insert(glyph, text);
        }
        return *it;
    };
    const QColor head(0xCC, 0xFF, 0xCC);
    const QColor glow(0x00, 0xFF, 0x00, 90);
    for (const auto& column : columns_) {
        const int n = static_cast<int>(column.glyphs.size());
        for (int j = 0; j < n; ++j) {
            const double y = column.y - RainColumn::kGlyphStep * j;
            if (y < -RainColumn::kGlyphStep || y > size.height() + RainColumn::kGlyphStep) continue;
            const QPointF at(column.x, y);
            const QStaticText& glyph = laidOut(column.glyphs.at(j));
            if (j == 0) {
                // A soft green halo around the head, as a blur of 8 would give.
                painter.setPen(glow);
                for (const QPointF d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5)})
                    painter.drawStaticText(at + d, glyph);
                painter.setPen(head);
                painter.drawStaticText(at, glyph);
                continue;
            }
            const double b = std::clamp(1.0 - static_cast<double>(j) / n, 0.1, 0.8);
            QColor colour(0, static_cast<int>(255 * b) % 256, 0);
            colour.setAlphaF(b);
            painter.setPen(colour);
            painter.drawStaticText(at, glyph);
        }
    }
}
