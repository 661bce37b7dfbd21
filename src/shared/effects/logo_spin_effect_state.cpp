/*
 * Keeps a changing set of sparkles around the centre and paints them as icon-font glyphs. begin()
 * sets the timed close and the repeating tick; each tick adds sparkles, ages all of them and
 * removes the spent ones, and paint() reads what is left. Positions are stored as fractions and
 * scaled only when painted, so a resize needs no change to the state.
 */
#include "shared/effects/logo_spin_effect_state.h"

#include "shared/effects/effect_random.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

const std::array<QColor, 7> LogoSpinEffectState::kColours = {
    QColor(0x4A, 0x9E, 0xFF), QColor(0x8B, 0x5C, 0xF6), QColor(0xFF, 0xD7, 0x00), QColor(Qt::white),
    QColor(0x4C, 0xAF, 0x50), QColor(0xFF, 0x69, 0xB4), QColor(0x00, 0xFF, 0xFF)};

void LogoSpinEffectState::begin() {
    closeAfter(kLifetime);
    every(kTick, [this] { tick(); });
}

void LogoSpinEffectState::tick() {
    auto& r = random();
    // The bound is drawn again before each sparkle, so a tick adds 3, 4 or 5 of them.
    for (int added = 0; added < 3 + r.below(3); ++added) {
        const double angle = 2 * std::numbers::pi * r.real();
        // The distance runs from 0.1 to 0.5: at angle 0, a draw of 0.5 gives 0.3 and puts the
        // centre at x = 0.8.
        const double distance = 0.1 + 0.4 * r.real();
        Sparkle sparkle;
        sparkle.x = 0.5 + distance * std::cos(angle);
        sparkle.y = 0.5 + distance * std::sin(angle);
        sparkle.size = 6 + 18 * r.real();
        sparkle.baseOpacity = 0.4 + 0.6 * r.real();
        sparkle.colour = r.below(static_cast<int>(kColours.size()));
        sparkle.rotation = 2 * std::numbers::pi * r.real();
        sparkles_.push_back(sparkle);
    }
    // New sparkles age in the tick that adds them, so they leave it with a life of 0.96.
    for (auto& sparkle : sparkles_) sparkle.life -= kLifeLostPerTick;
    // Life falls in steps of 0.04 that do not add up exactly: a hair above zero after 25 steps is spent too.
    std::erase_if(sparkles_, [](const Sparkle& sparkle) { return sparkle.life <= 1e-9; });
}

void LogoSpinEffectState::paint(QPainter& painter, QSizeF size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Material Icons"));
    for (const auto& sparkle : sparkles_) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(sparkle.size))));
        painter.setFont(font);
        QColor colour = kColours[static_cast<size_t>(sparkle.colour)];
        // Opacity fades with life: a base of 0.8 at life 0.5 is painted at 0.4.
        colour.setAlphaF(std::clamp(sparkle.baseOpacity * sparkle.life, 0.0, 1.0));
        painter.setPen(colour);
        // Saved and restored around each sparkle, or its move and turn would add to the next
        // one's.
        painter.save();
        painter.translate(sparkle.x * size.width(), sparkle.y * size.height());
        painter.rotate(sparkle.rotation * 180 / std::numbers::pi);
        const QRectF box(-sparkle.size / 2, -sparkle.size / 2, sparkle.size, sparkle.size);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("auto_awesome"));
        painter.restore();
    }
}
