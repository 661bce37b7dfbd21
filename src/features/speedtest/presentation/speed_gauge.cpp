#include "features/speedtest/presentation/speed_gauge.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

SpeedGauge::SpeedGauge(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void SpeedGauge::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    emit valueChanged();
    update();
}

void SpeedGauge::setFullScale(double scale) {
    if (scale == fullScale_) return;
    fullScale_ = scale;
    emit fullScaleChanged();
    update();
}

void SpeedGauge::setPhase(int phase) {
    if (phase == phase_) return;
    phase_ = phase;
    emit phaseChanged();
    update();
}

void SpeedGauge::setColor(QColor& field, const QColor& color) {
    if (color == field) return;
    field = color;
    emit colorsChanged();
    update();
}

void SpeedGauge::setPrimaryColor(const QColor& color) { setColor(primary_, color); }
void SpeedGauge::setTrackColor(const QColor& color) { setColor(track_, color); }
void SpeedGauge::setTickColor(const QColor& color) { setColor(tick_, color); }

void SpeedGauge::paint(QPainter* painter) {
    ++paintCount_;
    emit painted();
    const double w = width();
    const double h = height();
    const QPointF centre(w / 2, h - 10);
    const double radius = w / 2 - 20;
    if (radius <= 0) return;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter->setRenderHint(QPainter::Antialiasing);

    // Angles grow clockwise from the left end (π) over the top to the right end (2π); QPainter's arcs
    // count in sixteenths of a degree, counter-clockwise from three o'clock.
    QPen track(track_, 12, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(track);
    painter->drawArc(circle, 180 * 16, -180 * 16);

    if (value_ > 0 && fullScale_ > 0) {
        const double fraction = std::clamp(value_ / fullScale_, 0.0, 1.0);
        // The sweep runs clockwise from the left end over the top; a conical gradient turns the other way
        // from its start angle, so the upper half is its second half, read backwards (1 at the left end,
        // 0.75 at the top, 0.5 at the right end). The lower half is never drawn.
        const QColor green(0x4C, 0xAF, 0x50);
        QConicalGradient sweep(centre, 180);
        sweep.setColorAt(0.0, green);
        sweep.setColorAt(0.5, QColor(0x8B, 0x5C, 0xF6));
        sweep.setColorAt(0.75, primary_);
        sweep.setColorAt(1.0, green);
        QPen arc(QBrush(sweep), 12, Qt::SolidLine, Qt::RoundCap);
        painter->setPen(arc);
        painter->drawArc(circle, 180 * 16, -int(std::lround(fraction * 180 * 16)));

        const double angle = std::numbers::pi + fraction * std::numbers::pi;
        const QPointF end(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        painter->drawEllipse(end, 6, 6);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(primary_, 2));
        painter->drawEllipse(end, 6, 6);
    }

    painter->setPen(QPen(tick_, 1));
    for (int i = 0; i <= 10; ++i) {
        const double angle = std::numbers::pi + i * std::numbers::pi / 10;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter->drawLine(centre + direction * (radius - 2), centre + direction * (radius + 8));
    }
}
