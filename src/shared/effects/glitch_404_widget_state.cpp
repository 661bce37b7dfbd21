/*
 * Keeps the flicker, shift and noise blocks of a glitch page. begin() sets the timed close and the
 * repeating tick; each tick replaces the whole state, and paint() scales the latest blocks to the
 * given size. Painting draws from the same generator as the ticks, so every block painted moves
 * the random sequence on.
 */
#include "shared/effects/glitch_404_widget_state.h"

#include "shared/effects/effect_random.h"

#include <QPainter>

const std::array<QColor, 5> Glitch404WidgetState::kColours = {QColor(0xFF, 0x5C, 0x5C), QColor(0x4A, 0x9E, 0xFF),
                                                              QColor(0x8B, 0x5C, 0xF6), QColor(0x4C, 0xAF, 0x50),
                                                              QColor(Qt::white)};

void Glitch404WidgetState::begin() {
    closeAfter(kLifetime);
    every(kTick, [this] { tick(); });
}

void Glitch404WidgetState::tick() {
    auto& r = random();
    glitchVisible_ = r.real() > 0.15;
    // The shift runs from -4 to 4 across and from -2 to 2 down: a draw of 0.75 gives 2 or 1.
    glitchOffsetX_ = (r.real() - 0.5) * 8;
    glitchOffsetY_ = (r.real() - 0.5) * 4;
    blocks_.clear();
    const int count = r.below(6);
    for (int i = 0; i < count; ++i) {
        NoiseBlock block;
        block.x = r.real();
        block.y = r.real();
        block.width = 0.05 + 0.3 * r.real();
        block.height = 0.005 + 0.03 * r.real();
        block.color = kColours[static_cast<size_t>(r.below(static_cast<int>(kColours.size())))];
        blocks_.push_back(block);
    }
}

void Glitch404WidgetState::paint(QPainter& painter, QSizeF size) {
    painter.setPen(Qt::NoPen);
    for (const auto& block : blocks_) {
        QColor colour = block.color;
        colour.setAlphaF(0.4 + 0.4 * random().real());
        painter.fillRect(QRectF(block.x * size.width(), block.y * size.height(), block.width * size.width(),
                                block.height * size.height()),
                         colour);
    }
}
