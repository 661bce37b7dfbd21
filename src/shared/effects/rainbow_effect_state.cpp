/*
 * Feeds a stream of falling drops and paints each as a disc with a glow. begin() sets the timed
 * close and the repeating tick; a tick adds drops, moves all of them and removes the fallen ones,
 * and paint() only reads the list. Positions are fractions of the area while sizes are pixels, so
 * a drop keeps its size on any screen.
 */
#include "shared/effects/rainbow_effect_state.h"

#include "shared/effects/effect_random.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

const std::array<QColor, 7> RainbowEffectState::kColours = {
    QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0x77, 0x00), QColor(0xFF, 0xFF, 0x00), QColor(0x00, 0xFF, 0x00),
    QColor(0x00, 0x77, 0xFF), QColor(0x4B, 0x00, 0x82), QColor(0x8B, 0x00, 0xFF)};

QList<QColor> RainbowEffectState::colourList() const { return QList<QColor>(kColours.begin(), kColours.end()); }

void RainbowEffectState::begin() {
    closeAfter(kLifetime);
    every(kTick, [this] { tick(); });
}

void RainbowEffectState::tick() {
    auto& r = random();
    for (int i = 0; i < kDropsPerTick; ++i) {
        RainbowDrop drop;
        drop.x = r.real();
        // Starts above the top edge; at the slowest speed, 0.005, its top needs about ten ticks to
        // reach the edge.
        drop.y = -0.05;
        drop.speed = 0.005 + 0.015 * r.real();
        drop.size = 8 + 24 * r.real();
        drop.colour = r.below(static_cast<int>(kColours.size()));
        drop.drift = (r.real() - 0.5) * 0.01;
        drops_.push_back(drop);
    }
    for (auto& drop : drops_) {
        drop.y += drop.speed;
        drop.x += drop.drift;
    }
    // Without this the list would grow by three drops on every tick until the close.
    std::erase_if(drops_, [](const RainbowDrop& drop) { return drop.y > kFallenPast; });
}

void RainbowEffectState::paint(QPainter& painter, QSizeF size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto& drop : drops_) {
        const QColor colour = kColours[static_cast<size_t>(drop.colour)];
        // The position is the disc's top-left corner: x = 0.5 on a 1000 px width with size 20 puts
        // the centre at 510.
        const QRectF disc(drop.x * size.width(), drop.y * size.height(), drop.size, drop.size);
        // The glow: the colour at half strength spread a fifth of the size past the disc, fading over the blur.
        const double reach = drop.size / 2 + 0.2 * drop.size + 0.8 * drop.size / 2;
        QRadialGradient glow(disc.center(), reach);
        QColor inner = colour;
        inner.setAlphaF(0.5);
        QColor outer = colour;
        outer.setAlphaF(0);
        glow.setColorAt(0, inner);
        // For a size of 20 the reach is 22 px: the glow holds its strength to 14 px, a stop of
        // about 0.64, then fades out.
        glow.setColorAt((drop.size / 2 + 0.2 * drop.size) / reach, inner);
        glow.setColorAt(1, outer);
        painter.setBrush(glow);
        painter.drawEllipse(disc.center(), reach, reach);
        QColor body = colour;
        body.setAlphaF(0.7);
        painter.setBrush(body);
        painter.drawEllipse(disc);
    }
}
