/*
 * Turns raw viewing minutes into the texts, numbers and rows that the QML statistics views draw.
 * The formatter half keeps no state: its calls convert QML doubles and variant lists to integers
 * and entries, leave the calculation to StatsFormat, and pack structured results into maps whose
 * keys the views read. The calendar half is loaded when its QML component completes: it reads one
 * stored total per day, scales the colours to the busiest day, fills the cell model and then
 * signals the change. Its badge and month labels are computed on demand from what that load
 * stored.
 */
#include "stats_views.h"

#include "core/stats/stats_tracker.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "stats_format.h"
#include "stats_screen_controller.h"

namespace {

// The figures' genre or category entries, as QML hands them back.
QList<StatsFormat::Entry> entriesFrom(const QVariantList& rows) {
    QList<StatsFormat::Entry> out;
    for (const QVariant& v : rows) {
        // A variant that can't be converted to StatsEntry gives a default entry, with an empty
        // name and 0 minutes, so the row count stays the same.
        const auto entry = v.value<StatsEntry>();
        out.append({entry.name, entry.minutes});
    }
    return out;
}

QList<qint64> numbersFrom(const QVariantList& values) {
    QList<qint64> out;
    // A value that isn't a number becomes 0 and keeps its place, which matters where the index
    // stands for a weekday.
    for (const QVariant& v : values) out << v.toLongLong();
    return out;
}

QVariantList slicesOf(const QList<StatsFormat::Slice>& slices) {
    QVariantList out;
    for (const auto& s : slices)
        out << QVariantMap{{"label", s.label},
                           {"color", s.color},
                           {"minutes", s.minutes},
                           {"percent", s.percent},
                           {"duration", StatsFormat::kindDuration(s.minutes)}};
    return out;
}

// Looked up at each call because the methods are static and have no member to hold a clock.
std::shared_ptr<Clock> clockOf() { return wiredDependencies<StatsFormatter>().clock; }

} // namespace

// QML passes numbers as doubles; the cast drops the fraction, so 59.9 minutes count as 59.
QString StatsFormatter::duration(double minutes) { return formatStatsDuration(qint64(minutes)); }
QString StatsFormatter::totalHours(double minutes) { return StatsFormat::totalHours(qint64(minutes)); }
QString StatsFormatter::weeklyTime(int hours, int minutes) { return StatsFormat::weeklyTime(hours, minutes); }
QVariantList StatsFormatter::weeklyStats(int hours, int minutes, const QString& topChannel, int streak) {
    // Indexed by the kind of each figure, so the order here must match the values of that
    // enumeration.
    static const char* const kinds[] = {"time", "topChannel", "streak"};
    QVariantList out;
    for (const auto& s : StatsFormat::weeklyStats(hours, minutes, topChannel, streak))
        out << QVariantMap{{"kind", QString::fromLatin1(kinds[s.kind])}, {"value", s.value}};
    return out;
}
double StatsFormatter::barHeight(double value, double max) {
    return StatsFormat::barHeight(qint64(value), qint64(max));
}
QString StatsFormatter::barLabel(double value) { return StatsFormat::barLabel(qint64(value)); }
double StatsFormatter::maxOf(const QVariantList& values) { return double(StatsFormat::bestDay(numbersFrom(values))); }
QString StatsFormatter::favouriteDayName(const QVariantList& weekly) {
    return StatsFormat::dayName(StatsFormat::favouriteDay(numbersFrom(weekly)));
}
int StatsFormatter::nightOwlPercent(double night, double total) {
    return StatsFormat::nightOwlPercent(qint64(night), qint64(total));
}
double StatsFormatter::weekDotAlpha(double value, double max) {
    return StatsFormat::weekDotAlpha(qint64(value), qint64(max));
}
double StatsFormatter::weekDotCheckAlpha(double value, double max) {
    return StatsFormat::weekDotCheckAlpha(qint64(value), qint64(max));
}
QString StatsFormatter::channelDuration(double minutes) { return StatsFormat::channelDuration(qint64(minutes)); }
QString StatsFormatter::topGenreName(const QVariantList& genres) {
    return StatsFormat::topGenreName(entriesFrom(genres));
}

QVariantList StatsFormatter::genreBars(const QVariantList& genres) {
    QVariantList out;
    for (const auto& b : StatsFormat::genreBars(entriesFrom(genres)))
        out << QVariantMap{{"label", b.label}, {"color", b.color}, {"fraction", b.fraction}, {"percent", b.percent}};
    return out;
}

QVariantList StatsFormatter::languageSlices(const QVariantList& categories) {
    return slicesOf(StatsFormat::languageSlices(entriesFrom(categories)));
}
QVariantList StatsFormatter::kindSlices(const QVariantList& categories) {
    return slicesOf(StatsFormat::kindSlices(entriesFrom(categories)));
}
QString StatsFormatter::languageHeadline(const QVariantList& categories) {
    // Built from the same slices as languageSlices, so the headline agrees with the chart.
    return StatsFormat::languageHeadline(StatsFormat::languageSlices(entriesFrom(categories)));
}

QVariantList StatsFormatter::perLanguageDetails(const QVariantList& categories) {
    QVariantList out;
    for (const auto& d : StatsFormat::perLanguageDetails(entriesFrom(categories))) {
        QVariantList kinds;
        // Dividing by 100.0 keeps the fraction: 45 percent gives 0.45, where an integer division
        // would give 0.
        for (const auto& k : d.kinds)
            kinds << QVariantMap{{"label", k.label}, {"percent", k.percent}, {"fraction", k.percent / 100.0}};
        out << QVariantMap{{"label", d.label}, {"kinds", kinds}};
    }
    return out;
}

QString StatsFormatter::nextRankTitle(int level) { return StatsFormat::nextRankTitle(level); }
// Qt counts weekdays from Monday 1 to Sunday 7, so a Wednesday gives 3 - 1 = 2.
int StatsFormatter::todayIndex() { return clockOf()->now().date().dayOfWeek() - 1; }
int StatsFormatter::currentHour() { return clockOf()->now().time().hour(); }

void ViewingCalendarModel::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    clock_ = std::move(dependencies.clock);
}

void ViewingCalendarModel::componentComplete() {
    // Only a missing clock brings in the application's services; dependencies set earlier with a
    // clock but no preferences stay, and every day then counts 0 minutes.
    if (!clock_) setDependencies(wiredDependencies<ViewingCalendarModel>());
    load();
}

void ViewingCalendarModel::load() {
    // Kept for monthLabels, so labels and cells share one date even if midnight passes after the
    // load.
    today_ = clock_->now().date();
    minutes_ = QList<qint64>(ViewingCalendarLayout::kDays, 0);
    // Starts at 1 so that the colour scale never gets a maximum of 0, even in a year without
    // viewing.
    max_ = 1;
    // Days are counted by local calendar date, so a clock change never skips or repeats a day.
    for (int n = 0; preferences_ && n < ViewingCalendarLayout::kDays; ++n) {
        // A day without a stored value reads as 0, and negative values are skipped, so minutes_
        // never holds less than 0.
        const qint64 m =
            preferences_->getInt64(StatsTracker::dailyKey(ViewingCalendarLayout::dayOf(today_, n))).value_or(0);
        if (m <= 0) continue;
        minutes_[n] = m;
        max_ = std::max(max_, m);
    }
    // Cleared before the signal, since monthLabels returns nothing while this is set and QML reads
    // it again on changed.
    loading_ = false;
    QList<CalendarCell> cells;
    // Index n means days ago, so counting down to 0 puts the oldest day first and today last.
    for (int n = ViewingCalendarLayout::kDays - 1; n >= 0; --n)
        cells.append({ViewingCalendarLayout::column(today_, n), ViewingCalendarLayout::row(today_, n),
                      ViewingCalendarLayout::colorStep(minutes_[n], max_)});
    cells_->setRows(cells);
    Q_EMIT changed();
}

QString ViewingCalendarModel::badge() const {
    // Days of 30, 0 and 45 minutes give 2 active days and a total of 75; before the first load
    // both are 0.
    int days = 0;
    qint64 total = 0;
    for (const qint64 m : minutes_) {
        if (m > 0) ++days;
        total += m;
    }
    return ViewingCalendarLayout::badge(days, total);
}

QList<CalendarMonthLabel> ViewingCalendarModel::monthLabels() const {
    QList<CalendarMonthLabel> out;
    // Until the first load today_ is an invalid date, from which no labels could be laid out.
    if (loading_) return out;
    for (const auto& l : ViewingCalendarLayout::monthLabels(today_, S::of()->localeName()))
        out.append({l.text, l.column});
    return out;
}

double ViewingCalendarModel::cellSize(double width) { return ViewingCalendarLayout::cellSize(width); }
double ViewingCalendarModel::stepAlpha(int step) { return ViewingCalendarLayout::stepAlpha(step); }
