/*
 * Turns the injected clock into two display strings: setDependencies computes them once, then a
 * repeating timer drives updateTime, which notifies QML.
 */
#include "shared/layouts/live_clock.h"

#include "platform/clock.h"

#include <QLocale>

LiveClock::LiveClock(QObject* parent) : QObject(parent) {}

// Defined here because the unique_ptr needs the complete ClockTimer type, which the header only
// forward-declares.
LiveClock::~LiveClock() = default;

void LiveClock::componentComplete() {
    if (!clock_) setDependencies(wiredDependencies<LiveClock>());
}

void LiveClock::setDependencies(Dependencies dependencies) {
    clock_ = std::move(dependencies.clock);
    // Needs clock_ already stored; without this call the texts would stay empty until the first
    // timeout.
    updateTime();
    timer_ = clock_->createTimer();
    connect(timer_.get(), &ClockTimer::timeout, this, &LiveClock::updateTime);
    timer_->start(std::chrono::milliseconds(tickMs), true);
}

QString LiveClock::formatTime(const QDateTime& time) { return time.toString(QStringLiteral("HH:mm")); }

QString LiveClock::formatDate(const QDate& date) {
    QString text = QLocale(QLocale::French, QLocale::France).toString(date, QStringLiteral("dddd d MMMM"));
    // An invalid date formats to an empty string, which has no first character to change.
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

void LiveClock::updateTime() {
    const QDateTime now = clock_->now();
    const QString time = formatTime(now);
    const QString date = formatDate(now.date());
    if (time == timeText_ && date == dateText_) return;
    timeText_ = time;
    dateText_ = date;
    emit textsChanged();
}
