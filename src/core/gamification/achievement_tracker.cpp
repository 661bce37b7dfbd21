#include "core/gamification/achievement_tracker.h"

#include "core/database/app_database.h"
#include "core/database/game_queries.h"
#include "core/gamification/achievement_notifier.h"
#include "core/gamification/achievements_catalog.h"
#include "core/stats/stats_tracker.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QHash>
#include <QJsonDocument>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// Where the current value of an entry comes from; every id not listed reads its event counter.
enum class Rule {
    eventCounter,
    contents,
    totalMinutes,
    todayMinutes,
    streak,
    categories,
    nightHours,
    morningHours,
    lunchHours,
    nightCount,
    genreMinutes,
    favourites,
    finishedMovies,
    liveChannels,
    weekendMinutes,
    searchCount,
    daysSinceFirstUse,
    eggsFound,
};

// The seven effects whose discovery `all_eggs` counts.
const QStringList kEggs{"easter_matrix",    "easter_rainbow", "easter_static", "easter_404",
                        "easter_logo_spin", "easter_disco",   "easter_retro"};

const QHash<QString, Rule>& rules() {
    static const QHash<QString, Rule> table = [] {
        const QList<std::pair<Rule, QStringList>> groups{
            {Rule::contents, {"first_watch", "watch_10", "watch_50", "watch_100", "watch_250", "watch_500"}},
            {Rule::totalMinutes,
             {"watch_1h", "watch_5h", "watch_10h", "watch_25h", "watch_50h", "watch_100h", "watch_250h", "watch_500h"}},
            {Rule::todayMinutes, {"marathon_2h", "marathon_4h", "marathon_8h", "marathon_12h", "marathon_24h"}},
            {Rule::streak, {"streak_3", "streak_7", "streak_14", "streak_30", "streak_60", "streak_100"}},
            {Rule::categories, {"explore_3_cat", "explore_10_cat", "explore_25_cat", "explore_50_cat"}},
            {Rule::nightHours, {"night_owl"}},
            {Rule::morningHours, {"early_bird"}},
            {Rule::lunchHours, {"lunch_break"}},
            {Rule::nightCount, {"night_10"}},
            {Rule::favourites, {"fav_5", "fav_25", "fav_50", "fav_100"}},
            {Rule::finishedMovies, {"finish_movie", "finish_10_movies", "finish_50_movies"}},
            {Rule::liveChannels, {"live_50", "live_100", "live_200"}},
            {Rule::weekendMinutes, {"weekend_warrior"}},
            {Rule::searchCount, {"search_master", "search_100"}},
            {Rule::daysSinceFirstUse, {"app_1_week", "app_1_month", "app_3_months", "app_1_year"}},
            {Rule::eggsFound, {"all_eggs"}},
        };
        QHash<QString, Rule> byId;
        for (const auto& [rule, ids] : groups)
            for (const auto& id : ids) byId.insert(id, rule);
        for (const Achievement& a : AchievementsCatalog::achievements())
            if (a.id.startsWith(QLatin1String("genre_"))) byId.insert(a.id, Rule::genreMinutes);
        return byId;
    }();
    return table;
}

Rule ruleOf(const QString& id) { return rules().value(id, Rule::eventCounter); }

bool needsDatabase(const Achievement& a) {
    const Rule rule = ruleOf(a.id);
    return rule == Rule::favourites || rule == Rule::finishedMovies;
}

// "genre_horror_5h" -> "horror".
QString genreKeyOf(const QString& id) { return id.section(QLatin1Char('_'), 1, 1); }

// An integer of a stored object; null, absent or anything else counts 0.
qint64 countOf(const QJsonValue& value) {
    if (!value.isDouble()) return 0;
    const double d = value.toDouble();
    return d == std::floor(d) && std::abs(d) < 9e15 ? qint64(d) : 0;
}

std::optional<QDateTime> parseTime(const QString& text) {
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) return std::nullopt;
    return time.toLocalTime();
}

QString dateText(QDate date) { return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day()); }

// The counter a session on that local date raises, if any.
std::optional<QString> specialDayOf(QDate date) {
    if (date.month() == 1 && date.day() == 1) return QStringLiteral("new_year");
    if (date.month() == 2 && date.day() == 14) return QStringLiteral("valentine");
    if (date.month() == 10 && date.day() == 31) return QStringLiteral("halloween");
    if (date.month() == 12 && date.day() == 25) return QStringLiteral("christmas");
    return std::nullopt;
}

// The counter a viewing recorded at that local hour raises, if any.
std::optional<QString> hoursAchievementOf(int hour) {
    if (hour <= 4) return QStringLiteral("night_owl");
    if (hour == 5 || hour == 6) return QStringLiteral("early_bird");
    if (hour == 12 || hour == 13) return QStringLiteral("lunch_break");
    return std::nullopt;
}

int clampedInt(qint64 value) { return int(std::clamp<qint64>(value, INT_MIN, INT_MAX)); }

QCoro::Task<qint64> countOrZero(QCoro::Task<qint64> count, const char* what) {
    try {
        co_return co_await std::move(count);
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[ACHIEVEMENTS] %1 count failed, read as 0: %2")
                       .arg(QLatin1String(what), QString::fromUtf8(e.what())));
    } catch (...) { klog::line(QStringLiteral("[ACHIEVEMENTS] %1 count failed, read as 0").arg(QLatin1String(what))); }
    co_return 0;
}

} // namespace

// Everything the values are computed from, read once per computation: each stored map is decoded once
// and the two database counts run once, together.
struct AchievementTracker::Sources {
    QDateTime now;
    QJsonObject unlocked;
    QJsonObject counters;
    QJsonObject genreMinutes;
    qint64 contents = 0;
    qint64 categories = 0;
    qint64 liveChannels = 0;
    qint64 streak = 0;
    qint64 nightCount = 0;
    qint64 searchCount = 0;
    qint64 totalMinutes = 0;
    qint64 todayMinutes = 0;
    qint64 weekendMinutes = 0;
    qint64 daysSinceFirstUse = 0;
    qint64 favourites = 0;
    qint64 finishedMovies = 0;
};

AchievementTracker::AchievementTracker(std::shared_ptr<PreferencesStore> preferences,
                                       std::shared_ptr<AppDatabase> database, std::shared_ptr<StatsTracker> stats,
                                       std::shared_ptr<Clock> clock, NotifierSource notifier, QObject* parent)
    : QObject(parent),
      preferences_(std::move(preferences)),
      database_(std::move(database)),
      stats_(std::move(stats)),
      clock_(std::move(clock)),
      notifier_(std::move(notifier)) {}

AchievementTracker::~AchievementTracker() = default;

QString AchievementTracker::timeText(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QString AchievementTracker::titleForLevel(int level) {
    if (level >= 15) return QStringLiteral("Dieu du Stream");
    if (level >= 12) return QStringLiteral("Maître du Stream");
    if (level >= 10) return QStringLiteral("Grand Maître");
    if (level >= 8) return QStringLiteral("Expert");
    if (level >= 6) return QStringLiteral("Vétéran");
    if (level >= 4) return QStringLiteral("Passionné");
    if (level >= 2) return QStringLiteral("Initié");
    return QStringLiteral("Novice");
}

// ---- stored values ----
// A value that is not of its kind reads as empty and is logged, so a damaged key never stops the game;
// each read-modify-write happens without a wait in between.

qint64 AchievementTracker::readInt(const QString& key) const {
    if (const auto v = preferences_->getInt(key)) return *v;
    if (const auto d = preferences_->getDouble(key)) return std::isfinite(*d) ? qint64(*d) : 0;
    if (preferences_->contains(key))
        klog::line(QStringLiteral("[ACHIEVEMENTS] Stored value of ") + key +
                   QStringLiteral(" is not a number; read as 0"));
    return 0;
}

QStringList AchievementTracker::readList(const QString& key) const {
    if (const auto list = preferences_->getStringList(key)) return *list;
    if (preferences_->contains(key))
        klog::line(QStringLiteral("[ACHIEVEMENTS] Stored value of ") + key +
                   QStringLiteral(" is not a list; read as empty"));
    return {};
}

QJsonObject AchievementTracker::readObject(const QString& key) const {
    if (!preferences_->contains(key)) return {};
    if (const auto text = preferences_->getString(key)) {
        const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
        if (doc.isObject()) return doc.object();
    }
    klog::line(QStringLiteral("[ACHIEVEMENTS] Stored value of ") + key +
               QStringLiteral(" does not decode; read as empty"));
    return {};
}

void AchievementTracker::writeObject(const QString& key, const QJsonObject& object) {
    preferences_->setString(key, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void AchievementTracker::addToList(const QString& key, const QString& value) {
    QStringList list = readList(key);
    if (list.contains(value)) return;
    list.append(value);
    preferences_->setStringList(key, list);
}

bool AchievementTracker::isRecorded(const QString& id) const { return readObject(kUnlocked).contains(id); }

void AchievementTracker::incrementProgress(const QString& id) {
    QJsonObject counters = readObject(kProgress);
    counters.insert(id, countOf(counters.value(id)) + 1);
    writeObject(kProgress, counters);
}

// Every unlock is recorded, however soon after the previous one. There is no haptic engine on the
// desktop: the notice is the feedback.
void AchievementTracker::markUnlocked(const QString& id) {
    QJsonObject unlocked = readObject(kUnlocked);
    const QVariant stored = preferences_->value(kUnlocked);
    const bool readable = !stored.isValid() || (stored.typeId() == QMetaType::QString &&
                                                QJsonDocument::fromJson(stored.toString().toUtf8()).isObject());
    if (!readable) {
        // The unreadable record, of whatever kind, is kept aside as it was rather than lost under the new one.
        preferences_->setValues({{kUnlockedBackup, stored}});
        klog::line(QStringLiteral("[ACHIEVEMENTS] Unreadable record of unlocks kept under ") + kUnlockedBackup);
    }
    const QString now = timeText(clock_->now());
    unlocked.insert(id, now);
    writeObject(kUnlocked, unlocked);
    preferences_->setString(kLastUnlockTime, now);
}

void AchievementTracker::enqueue(const Achievement& achievement) {
    if (!notifier_) return;
    try {
        if (auto notifier = notifier_()) notifier->enqueue(achievement);
    } catch (...) { klog::line(QStringLiteral("[ACHIEVEMENTS] No notice for ") + achievement.id); }
}

// ---- values ----

QCoro::Task<AchievementTracker::Sources> AchievementTracker::readSources(bool withDatabase) {
    Sources s;
    s.now = clock_->now();
    // The two counts are started first so that they run while the rest is read.
    std::optional<QCoro::Task<qint64>> favourites;
    std::optional<QCoro::Task<qint64>> finished;
    auto database = database_;
    if (withDatabase && database) {
        favourites.emplace(countOrZero(database->game().countFavorites(), "Favourite"));
        finished.emplace(countOrZero(database->game().countFinishedMovies(), "Finished-movie"));
    }

    s.unlocked = readObject(kUnlocked);
    s.counters = readObject(kProgress);
    s.genreMinutes = readObject(kGenreMinutes);
    s.contents = readList(kContentIds).size();
    s.categories = readList(kCategories).size();
    s.liveChannels = readList(kLiveChannels).size();
    s.streak = readInt(kStreakDays);
    s.nightCount = readInt(kNightCount);
    s.searchCount = readInt(kSearchCount);

    // Saturday and Sunday of this weekend by the calendar, never a step of 24 hours.
    const QDate today = s.now.date();
    if (today.dayOfWeek() >= 6) {
        const QDate saturday = today.addDays(6 - today.dayOfWeek());
        for (const QDate day : {saturday, saturday.addDays(1)})
            s.weekendMinutes += readInt(StatsTracker::dailyKey(day));
    }

    if (preferences_->contains(kFirstUseDate)) {
        const auto first = parseTime(preferences_->getString(kFirstUseDate).value_or(QString()));
        if (first) s.daysSinceFirstUse = std::max<qint64>(0, first->secsTo(s.now) / 86400);
        else
            klog::line(QStringLiteral("[ACHIEVEMENTS] Stored value of ") + kFirstUseDate +
                       QStringLiteral(" is not a time; read as 0 days"));
    }

    auto stats = stats_;
    s.totalMinutes = co_await stats->getTotalMinutes();
    s.todayMinutes = co_await stats->getTodayMinutes();
    if (favourites) s.favourites = co_await std::move(*favourites);
    if (finished) s.finishedMovies = co_await std::move(*finished);
    co_return s;
}

qint64 AchievementTracker::valueOf(const Achievement& a, const Sources& s) const {
    const qint64 counter = countOf(s.counters.value(a.id));
    switch (ruleOf(a.id)) {
    case Rule::contents: return s.contents;
    case Rule::totalMinutes: return s.totalMinutes;
    case Rule::todayMinutes: return s.todayMinutes;
    case Rule::streak: return s.streak;
    case Rule::categories: return s.categories;
    // The hours of the day count a viewing recorded in them, not the hour the values are read at.
    case Rule::nightHours:
    case Rule::morningHours:
    case Rule::lunchHours: return counter;
    case Rule::nightCount: return s.nightCount;
    case Rule::genreMinutes: return countOf(s.genreMinutes.value(genreKeyOf(a.id)));
    case Rule::favourites: return s.favourites;
    case Rule::finishedMovies: return s.finishedMovies;
    case Rule::liveChannels: return s.liveChannels;
    case Rule::weekendMinutes: return s.weekendMinutes;
    case Rule::searchCount: return s.searchCount;
    case Rule::daysSinceFirstUse: return s.daysSinceFirstUse;
    case Rule::eggsFound:
        return std::count_if(kEggs.begin(), kEggs.end(),
                             [&](const QString& egg) { return countOf(s.counters.value(egg)) >= 1; });
    case Rule::eventCounter: break;
    }
    return counter;
}

AchievementProgress AchievementTracker::progressOf(const Achievement& a, const Sources& s) const {
    const QJsonValue recorded = s.unlocked.value(a.id);
    return {&a, valueOf(a, s), recorded.isString() ? parseTime(recorded.toString()) : std::nullopt};
}

// Suspends a caller of getAllProgress until the computation under way ends.
struct AchievementTracker::ComputationDone {
    AchievementTracker* tracker;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> caller) { tracker->waitingForList_.push_back(caller); }
    void await_resume() const noexcept {}
};

QCoro::Task<QList<AchievementProgress>> AchievementTracker::getAllProgress() {
    while (computing_) co_await ComputationDone{this};
    if (lastListAt_) {
        const qint64 age = lastListAt_->msecsTo(clock_->now());
        // A copy: QCoro moves from a plain lvalue given to co_return.
        if (age >= 0 && age < kReuseMs) co_return QList<AchievementProgress>(lastList_);
    }
    computing_ = true;
    // The waiting callers go on from the event loop, after this call has returned.
    const auto release = [this] {
        computing_ = false;
        for (auto caller : std::exchange(waitingForList_, {}))
            QMetaObject::invokeMethod(
                this, [caller] { caller.resume(); }, Qt::QueuedConnection);
    };
    QList<AchievementProgress> list;
    const int unlocksBefore = unlocks_;
    try {
        const Sources sources = co_await readSources(true);
        list.reserve(AchievementsCatalog::achievements().size());
        for (const Achievement& a : AchievementsCatalog::achievements()) list.append(progressOf(a, sources));
    } catch (...) {
        release(); // a waiting caller computes again
        throw;
    }
    // A list read before an unlock that came during the reading is not kept for reuse.
    if (unlocksBefore == unlocks_) {
        lastList_ = list;
        lastListAt_ = clock_->now();
    }
    release();
    co_return list;
}

QCoro::Task<int> AchievementTracker::getUnlockedCount() {
    const auto all = co_await getAllProgress();
    co_return int(std::count_if(all.begin(), all.end(), [](const AchievementProgress& p) { return p.isUnlocked(); }));
}

QCoro::Task<int> AchievementTracker::getTotalScore() { co_return co_await getUnlockedCount() * kPointsPerAchievement; }

QCoro::Task<int> AchievementTracker::getLevel() { co_return levelForScore(co_await getTotalScore()); }

QCoro::Task<double> AchievementTracker::getLevelProgress() {
    co_return double(co_await getTotalScore() % kPointsPerLevel) / kPointsPerLevel;
}

QCoro::Task<QString> AchievementTracker::getTitle() { co_return titleForLevel(co_await getLevel()); }

QCoro::Task<QList<AchievementProgress>> AchievementTracker::getUnlocked() {
    QList<AchievementProgress> unlocked;
    for (const auto& p : co_await getAllProgress())
        if (p.isUnlocked()) unlocked.append(p);
    co_return unlocked;
}

QCoro::Task<QList<AchievementProgress>> AchievementTracker::getAlmostUnlocked() {
    QList<AchievementProgress> almost;
    for (const auto& p : co_await getAllProgress())
        if (!p.isUnlocked() && p.progress() >= 0.5) almost.append(p);
    std::stable_sort(almost.begin(), almost.end(), [](const AchievementProgress& a, const AchievementProgress& b) {
        return a.progress() > b.progress();
    });
    co_return almost;
}

// ---- unlocking ----

QCoro::Task<QList<Achievement>> AchievementTracker::unlockReached(QList<const Achievement*> candidates) {
    const bool withDatabase =
        std::any_of(candidates.begin(), candidates.end(), [](const Achievement* a) { return needsDatabase(*a); });
    Sources sources = co_await readSources(withDatabase);
    // No wait from here on: the record read above is the stored one for the whole loop.
    sources.unlocked = readObject(kUnlocked);
    QList<Achievement> unlocked;
    for (const Achievement* a : candidates) {
        if (sources.unlocked.contains(a->id) || valueOf(*a, sources) < a->target) continue;
        markUnlocked(a->id);
        sources.unlocked.insert(a->id, QJsonValue(true));
        // Queued as soon as it is recorded: nothing after this can lose its notice.
        enqueue(*a);
        unlocked.append(*a);
    }
    if (!unlocked.isEmpty()) {
        // The score changed: a screen that reads it on `changed` must not get the list from before.
        lastListAt_.reset();
        ++unlocks_;
        Q_EMIT changed();
    }
    co_return unlocked;
}

QCoro::Task<bool> AchievementTracker::triggerSpecial(QString id) {
    if (isRecorded(id)) co_return false;
    incrementProgress(id);
    const Achievement* achievement = AchievementsCatalog::getById(id);
    if (!achievement) co_return false;
    // Lists made outside the awaits: GCC 12 cannot keep a braced list alive across one.
    QList<const Achievement*> candidates;
    candidates.append(achievement);
    const auto unlocked = co_await unlockReached(candidates);
    if (unlocked.isEmpty()) co_return false;
    // The last egg found completes the hunt at once.
    if (kEggs.contains(id)) {
        QList<const Achievement*> hunt;
        hunt.append(AchievementsCatalog::getById(QStringLiteral("all_eggs")));
        co_await unlockReached(hunt);
    }
    co_return true;
}

QCoro::Task<bool> AchievementTracker::recordContentType(QString contentType) {
    const QString kind = contentType == QLatin1String("live") || contentType == QLatin1String("series")
                             ? contentType
                             : QStringLiteral("vod");
    const QStringList seen = readList(kContentTypes);
    if (seen.contains(kind)) co_return false;
    addToList(kContentTypes, kind);
    // The counter of all_3_types counts the kinds seen, so it is raised once per new kind.
    co_return co_await triggerSpecial(QStringLiteral("all_3_types"));
}

QCoro::Task<bool> AchievementTracker::recordZap(QString channelId) {
    if (channelId.isEmpty() || channelId == lastZappedChannel_) co_return false;
    lastZappedChannel_ = channelId;
    const QDateTime now = clock_->now();
    // A change older than the window, or one dated after now (the clock went back), is out of the run.
    zaps_.removeIf([&](const QDateTime& t) {
        const qint64 age = t.msecsTo(now);
        return age < 0 || age >= kZapWindowMs;
    });
    zaps_.append(now);
    if (zaps_.size() < kZapsForSpeedZapper) co_return false;
    zaps_.clear();
    co_return co_await triggerSpecial(QStringLiteral("speed_zapper"));
}

QCoro::Task<QList<Achievement>> AchievementTracker::recordAndCheck(QString contentId, QString category,
                                                                   std::optional<QString> genre, qint64 minutes,
                                                                   bool isLive) {
    // One instant gives the date, the hour and the times of this recording.
    const QDateTime now = clock_->now();
    const QDate today = now.date();

    addToList(kContentIds, contentId);
    addToList(kCategories, category);

    // The streak goes on from the previous calendar date, whatever the length of the day between.
    const QString todayText = dateText(today);
    const QString last = preferences_->getString(kLastWatchDate).value_or(QString());
    if (last != todayText) {
        const qint64 streak = last == dateText(today.addDays(-1)) ? readInt(kStreakDays) + 1 : 1;
        preferences_->setInt(kStreakDays, clampedInt(streak));
        preferences_->setString(kLastWatchDate, todayText);
    }

    if (const auto day = specialDayOf(today)) incrementProgress(*day);

    if (!preferences_->contains(kFirstUseDate)) preferences_->setString(kFirstUseDate, timeText(now));

    if (genre) {
        if (const auto key = AchievementsCatalog::matchGenre(*genre)) {
            QJsonObject minutesByGenre = readObject(kGenreMinutes);
            minutesByGenre.insert(*key, countOf(minutesByGenre.value(*key)) + std::max<qint64>(0, minutes));
            writeObject(kGenreMinutes, minutesByGenre);
        }
    }

    if (isLive) addToList(kLiveChannels, contentId);

    const int hour = now.time().hour();
    if (hour <= 4) preferences_->setInt(kNightCount, clampedInt(readInt(kNightCount) + 1));
    if (const auto hours = hoursAchievementOf(hour)) incrementProgress(*hours);

    QList<const Achievement*> all;
    for (const Achievement& a : AchievementsCatalog::achievements()) all.append(&a);
    co_return co_await unlockReached(all);
}

void reportAchievementEvent(std::shared_ptr<AchievementTracker> tracker, QString id) {
    if (!tracker) return;
    [](std::shared_ptr<AchievementTracker> keep, QString event) -> QCoro::Task<> {
        try {
            co_await keep->triggerSpecial(event);
        } catch (...) { klog::line(QStringLiteral("[ACHIEVEMENTS] Event ") + event + QStringLiteral(" not recorded")); }
    }(std::move(tracker), std::move(id));
}
