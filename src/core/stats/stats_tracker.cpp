#include "core/stats/stats_tracker.h"

#include "core/gamification/challenge_service.h"
#include "core/gamification/season_service.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

constexpr int kStreakDaysWalked = 365;
constexpr int kDaysPerShield = 7;
constexpr int kMaxShields = 3;

// An entry of a stored object: an integer, or null for 0; anything else also counts 0.
qint64 countOf(const QJsonValue& value) {
    if (!value.isDouble()) return 0;
    const double d = value.toDouble();
    return d == std::floor(d) && std::abs(d) < 9e15 ? qint64(d) : 0;
}

bool onlyDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString normalisedType(const QString& contentType) {
    if (contentType == QLatin1String("live") || contentType == QLatin1String("series")) return contentType;
    return QStringLiteral("vod");
}

} // namespace

QString StatsTracker::dailyKey(QDate date) {
    return kDailyPrefix + QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

StatsTracker::StatsTracker(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<ChallengeService> challenges,
                           std::shared_ptr<SeasonService> season, std::shared_ptr<Clock> clock)
    : preferences_(std::move(preferences)),
      challenges_(std::move(challenges)),
      season_(std::move(season)),
      clock_(std::move(clock)) {}

// ---- stored values ----
// Each read-modify-write of one key happens without a wait in between, so interleaved recordings never lose
// an addition.

qint64 StatsTracker::readInt(const QString& key) const {
    if (const auto v = preferences_->getInt(key)) return *v;
    if (const auto d = preferences_->getDouble(key)) return qint64(*d);
    return 0;
}

void StatsTracker::addToInt(const QString& key, qint64 minutes) {
    preferences_->setInt(key, int(std::clamp<qint64>(readInt(key) + minutes, INT_MIN, INT_MAX)));
}

// A stored value that does not decode reads as empty (and is logged): the next write of its key replaces it,
// so one bad value never stops later recordings.
QJsonObject StatsTracker::readObject(const QString& key) const {
    if (!preferences_->contains(key)) return {};
    if (const auto text = preferences_->getString(key)) {
        const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
        if (doc.isObject()) return doc.object();
    }
    klog::line(QStringLiteral("[STATS] Stored value of ") + key + QStringLiteral(" does not decode; read as empty"));
    return {};
}

void StatsTracker::writeObject(const QString& key, const QJsonObject& object) {
    preferences_->setString(key, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void StatsTracker::addToObject(const QString& key, const QString& entry, qint64 minutes) {
    QJsonObject object = readObject(key);
    object.insert(entry, countOf(object.value(entry)) + minutes);
    writeObject(key, object);
}

QMap<QString, qint64> StatsTracker::readCounts(const QString& key) const {
    QMap<QString, qint64> counts;
    const QJsonObject object = readObject(key);
    for (auto it = object.begin(); it != object.end(); ++it) counts.insert(it.key(), countOf(it.value()));
    return counts;
}

// ---- recording ----

QCoro::Task<> StatsTracker::recordSession(QString contentId, QString title, qint64 durationSecs, QString contentType) {
    if (durationSecs <= 0) co_return;
    const qint64 minutes = (durationSecs + 59) / 60;

    addToInt(kTotalMinutes, minutes);
    const QDateTime now = clock_->now(); // one instant gives both the date and the hour
    addToInt(dailyKey(now.date()), minutes);
    const int hour = now.time().hour();
    addToObject(kHourlyMinutes, QString::number(hour), minutes);
    addToObject(kChannelsWatched, contentId, minutes);
    if (!title.isEmpty()) {
        QJsonObject names = readObject(kChannelNames);
        names.insert(contentId, title);
        writeObject(kChannelNames, names);
    }
    const bool isNewContent = countOf(readObject(kChannelsWatched).value(contentId)) == minutes;

    // What follows never fails the recording: the minutes above stay recorded, and a failing challenge update
    // also skips the season experience of this session.
    try {
        const int streak = currentStreak();
        const auto categories = readCounts(kCategoryMinutes);
        const auto challenges = challenges_;
        co_await challenges->onSessionRecorded(int(categories.size()), normalisedType(contentType), streak, hour,
                                               isNewContent, minutes);
        const qint64 xp = minutes / 10;
        if (xp > 0) {
            const auto season = season_;
            co_await season->addXp(xp);
        }
    } catch (...) {}
}

QCoro::Task<> StatsTracker::recordCategoryMinutes(QString category, qint64 minutes) {
    if (minutes > 0 && !category.isEmpty()) addToObject(kCategoryMinutes, category, minutes);
    co_return;
}

// ---- readings ----

QCoro::Task<qint64> StatsTracker::getTotalMinutes() { co_return readInt(kTotalMinutes); }

QCoro::Task<qint64> StatsTracker::getTodayMinutes() { co_return readInt(dailyKey(clock_->now().date())); }

// The seven dates of the current week by the calendar, Monday first, so a clock change never shifts a day.
QList<qint64> StatsTracker::weekDays() const {
    const QDate today = clock_->now().date();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    QList<qint64> days;
    for (int i = 0; i < 7; ++i) days.append(readInt(dailyKey(monday.addDays(i))));
    return days;
}

QCoro::Task<qint64> StatsTracker::getWeekMinutes() {
    const QList<qint64> days = weekDays();
    co_return std::accumulate(days.begin(), days.end(), qint64(0));
}

QCoro::Task<QList<qint64>> StatsTracker::getWeeklyChart() { co_return weekDays(); }

QCoro::Task<QList<qint64>> StatsTracker::getHourlyChart() {
    const QJsonObject hourly = readObject(kHourlyMinutes);
    QList<qint64> chart;
    for (int hour = 0; hour < 24; ++hour) chart.append(countOf(hourly.value(QString::number(hour))));
    co_return chart;
}

QCoro::Task<QList<QPair<QString, qint64>>> StatsTracker::getTopChannels(int limit, NameResolver resolveNameById) {
    const QMap<QString, qint64> watched = readCounts(kChannelsWatched);
    const QJsonObject names = readObject(kChannelNames);
    QList<QPair<QString, qint64>> ranked;
    for (auto it = watched.cbegin(); it != watched.cend(); ++it) ranked.append({it.key(), it.value()});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // The limit is applied before names are looked up: an entry dropped below is not replaced.
    ranked = ranked.first(std::clamp<qsizetype>(limit, 0, ranked.size()));

    QList<QPair<QString, qint64>> result;
    for (const auto& [id, minutes] : ranked) {
        QString name = names.value(id).toString();
        if (name.isEmpty() && resolveNameById) {
            name = (co_await resolveNameById(id)).value_or(QString());
            if (!name.isEmpty()) {
                QJsonObject latest = readObject(kChannelNames); // read again: the wait let others write
                latest.insert(id, name);
                writeObject(kChannelNames, latest);
            }
        }
        if (name.isEmpty()) {
            if (onlyDigits(id)) continue;
            name = id;
        }
        const auto same = std::find_if(result.begin(), result.end(), [&](const auto& e) { return e.first == name; });
        if (same != result.end()) same->second = minutes;
        else result.append({name, minutes});
    }
    co_return result;
}

QCoro::Task<QMap<QString, qint64>> StatsTracker::getCategoryMinutes() { co_return readCounts(kCategoryMinutes); }

QCoro::Task<int> StatsTracker::getCurrentStreak() { co_return currentStreak(); }

QCoro::Task<int> StatsTracker::getStreakShields() { co_return int(readInt(kStreakShields)); }

QCoro::Task<int> StatsTracker::getLongestStreak() {
    const int streak = currentStreak();
    co_return int(std::max<qint64>(streak, readInt(kLongestStreak)));
}

// Walks back day by day through calendar dates (never steps of 24 hours, which skip or repeat a date
// around a clock change). An empty today neither counts nor breaks the streak; a missed earlier day counts
// when an earlier walk already bridged it, else a shield bridges it while shields last, else the walk stops.
// A day bridged by a shield is recorded at once, so every later walk meets it as bridged: the streak stays
// the same however often it is read, and each missed day costs one shield only once.
int StatsTracker::currentStreak() {
    const int shields = int(readInt(kStreakShields));
    const QDate today = clock_->now().date();
    QStringList bridged;
    if (preferences_->contains(kStreakShieldUsed)) {
        const auto text = preferences_->getString(kStreakShieldUsed);
        const QJsonDocument doc = QJsonDocument::fromJson(text.value_or(QString()).toUtf8());
        if (doc.isArray()) {
            for (const QJsonValue& v : doc.array()) bridged << v.toString();
        } else {
            klog::line(QStringLiteral("[STATS] Stored value of ") + kStreakShieldUsed +
                       QStringLiteral(" does not decode; read as empty"));
        }
    }

    // Earlier walks already went past the days before the newest bridged one: they either bridged a missed day
    // there or stopped at it. A shield earned since is not spent back there, else every walk would reach one
    // missed day further into the past.
    const QString newestBridged = bridged.isEmpty() ? QString() : *std::max_element(bridged.begin(), bridged.end());
    int count = 0;
    int used = 0;
    QStringList newlyBridged;
    for (int i = 0; i < kStreakDaysWalked; ++i) {
        const QDate date = today.addDays(-i);
        const QString iso = date.toString(Qt::ISODate);
        if (readInt(dailyKey(date)) >= 1) {
            ++count;
        } else if (i == 0) {
            continue;
        } else if (bridged.contains(iso)) {
            ++count;
        } else if (used < shields && (newestBridged.isEmpty() || iso > newestBridged)) {
            ++used;
            ++count;
            newlyBridged << iso;
        } else {
            break;
        }
    }
    if (used > 0) {
        // Dates beyond the walk can never count again; dropping them keeps the list as short as a year.
        const QString oldest = today.addDays(-(kStreakDaysWalked - 1)).toString(Qt::ISODate);
        QJsonArray list;
        for (const QString& d : bridged + newlyBridged) {
            if (d >= oldest) list.append(d);
        }
        preferences_->setString(kStreakShieldUsed,
                                QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        preferences_->setInt(kStreakShields, std::clamp(shields - used, 0, kMaxShields));
    }
    const int earned = std::clamp(count / kDaysPerShield, 0, kMaxShields);
    if (readInt(kStreakShields) < earned) preferences_->setInt(kStreakShields, earned);
    if (readInt(kLongestStreak) < count) preferences_->setInt(kLongestStreak, count);
    return count;
}
