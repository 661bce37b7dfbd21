/*
 * Draws dated challenge sets, advances them from recorded sessions and new favourites, and hands
 * out rewards. Public operations and the favourite count take a turn from turns_ before reading
 * rows, because progress is written as an absolute value computed from the row just read.
 * Favourites arrive separately through three database watches: each list's first delivery becomes
 * a baseline, and later unseen ids advance "favorite_3". Bulk changes are bracketed by a hold,
 * after whose release the lists are read again to separate bulk ids from the user's own.
 */
#include "core/gamification/challenge_service.h"

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/game_queries.h"
#include "core/database/live_queries.h"
#include "core/errors/exceptions.h"
#include "core/gamification/challenge_catalog.h"
#include "core/utils/seeded_shuffle.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

namespace {

// Expiry times are built from a date and this time, so a set runs to the end of its last day in
// local time.
const QTime kLastSecondOfDay(23, 59, 59);
constexpr qsizetype kDailyCount = 3;
constexpr qsizetype kWeeklyCount = 2;
const QStringList kContentTypes{QStringLiteral("live"), QStringLiteral("vod"), QStringLiteral("series")};

bool isKey(const ChallengeData& row, const char* key) { return row.challengeKey == QLatin1String(key); }

// By calendar date, never by 24-hour steps, so a clock change cannot move a day.
std::uint32_t dailySeed(QDate today) { return std::uint32_t(today.year() * 10000 + today.month() * 100 + today.day()); }

// Weeks are counted in blocks of seven days from 1 January, not as calendar weeks. For 8 January
// 2025, seven whole days have passed, 7 / 7 is 1, and the seed is 202501. The index is at most 52,
// so seeds of different years cannot collide.
std::uint32_t weeklySeed(QDate today) {
    const qint64 wholeDays = QDate(today.year(), 1, 1).daysTo(today);
    return std::uint32_t(today.year() * 100 + wholeDays / 7);
}

// Gives the coming Sunday: from a Wednesday (day 3) it is four days ahead. On a Sunday the
// difference is 0 and becomes 7, so a set drawn that day lasts until the next Sunday instead of
// ending the same night.
QDate weeklyExpiryDate(QDate today) {
    const int daysToSunday = 7 - today.dayOfWeek();
    return today.addDays(daysToSunday == 0 ? 7 : daysToSunday);
}

} // namespace

ChallengeService::ChallengeService(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                                   std::shared_ptr<Clock> clock)
    : database_(std::move(database)), preferences_(std::move(preferences)), clock_(std::move(clock)) {
    // The favourite lists are followed for as long as the service lives: their first delivery tells what
    // was already a favourite, and only ids never seen before count as added.
    auto ids = [](const auto& rows) {
        QSet<QString> out;
        for (const auto& row : rows) out.insert(row.id);
        return out;
    };
    // The callbacks capture a plain this. The first delivery only stores a baseline and never
    // reaches shared_from_this, which would throw while the constructor is still running. The
    // subscriptions are the last member, so they are destroyed before the state the callbacks use.
    favoriteWatches_.push_back(database_->live().watchFavoriteChannels().listen(
        nullptr, [this, ids](const QList<ChannelData>& rows) { onFavorites(channels, ids(rows)); }));
    favoriteWatches_.push_back(database_->catalogue().watchFavoriteVodItems().listen(
        nullptr, [this, ids](const QList<VodItemData>& rows) { onFavorites(vod, ids(rows)); }));
    favoriteWatches_.push_back(database_->catalogue().watchFavoriteSeriesItems().listen(
        nullptr, [this, ids](const QList<SeriesItemData>& rows) { onFavorites(series, ids(rows)); }));
}

ChallengeService::~ChallengeService() = default;

// ---- drawing ----

QCoro::Task<> ChallengeService::ensureChallengesGenerated() {
    // Kept in the coroutine frame so that the members used after each co_await still exist if the
    // last outside owner lets go meanwhile.
    auto self = shared_from_this();
    // Held until the coroutine ends. The draw helper takes no turn itself, since it already runs
    // inside this one.
    const auto turn = co_await turns_.next();
    // Read once and only after the wait, so both draws use the same date even if midnight passes
    // between them.
    const QDate today = clock_->now().date();
    co_await drawIfNoneActive(ChallengeType::daily, today);
    co_await drawIfNoneActive(ChallengeType::weekly, today);
    co_await database_->game().deleteExpiredChallenges();
}

// The set is drawn and its rows built before it is known whether they are needed; the insert at
// the end decides that.
QCoro::Task<> ChallengeService::drawIfNoneActive(ChallengeType type, QDate today) {
    const bool daily = type == ChallengeType::daily;
    // Shuffling the whole catalogue and taking its front gives distinct definitions. first()
    // requires at least that many entries, so a catalogue must never become shorter than its
    // count.
    const QList<ChallengeDef> drawn = seeded::shuffled(daily ? ChallengeCatalog::daily() : ChallengeCatalog::weekly(),
                                                       daily ? dailySeed(today) : weeklySeed(today))
                                          .first(daily ? kDailyCount : kWeeklyCount);
    const QDateTime expiresAt(daily ? today : weeklyExpiryDate(today), kLastSecondOfDay);
    const QString typeName = challengeTypeName(type);
    QList<ChallengesCompanion> rows;
    for (const ChallengeDef& def : drawn)
        rows.append(ChallengesCompanion::insert(typeName, def.key, def.target, def.rewardType, def.rewardId, expiresAt,
                                                def.rewardAmount));
    co_await database_->game().insertChallengeSetIfNoneActive(typeName, std::move(rows));
}

QueryStream<QList<Challenge>> ChallengeService::watchDailyChallenges() {
    return database_->game()
        .watchActiveChallenges(challengeTypeName(ChallengeType::daily))
        .map(&Challenge::listFromRows);
}

QueryStream<QList<Challenge>> ChallengeService::watchWeeklyChallenges() {
    return database_->game()
        .watchActiveChallenges(challengeTypeName(ChallengeType::weekly))
        .map(&Challenge::listFromRows);
}

// ---- progress ----

QCoro::Task<QList<ChallengeData>> ChallengeService::activeRows() {
    // Dailies come first, then weeklies. The callers already hold a turn, so no other turn-taking
    // operation of the service changes the rows between this read and their writes.
    QList<ChallengeData> rows = co_await database_->game().getActiveChallenges(challengeTypeName(ChallengeType::daily));
    rows.append(co_await database_->game().getActiveChallenges(challengeTypeName(ChallengeType::weekly)));
    co_return rows;
}

QCoro::Task<> ChallengeService::onSessionRecorded(int categoriesCount, QString contentType, int streakDays, int hour,
                                                  bool isNewContent, qint64 minutes) {
    auto self = shared_from_this();
    const auto turn = co_await turns_.next();
    const QList<ChallengeData> rows = co_await activeRows();
    // Loaded once for the whole loop and passed by reference, so what one row records is kept when
    // another row saves.
    QJsonObject typesSeen = typesSeenRead(rows);
    for (const ChallengeData& row : rows) {
        // A completed challenge is frozen here, even before it is claimed.
        if (row.isCompleted) continue;
        // Minute and item challenges add this session's share. "explore_5_categories" and
        // "streak_5" receive a running total, so only the gap to the stored value is added: a
        // streak of 4 over a stored 3 gives 1, and a later streak of 2 gives 0, so progress never
        // falls. "favorite_3" and unknown keys stay at 0 here.
        qint64 increment = 0;
        if (isKey(row, "watch_30m") || isKey(row, "watch_1h") || isKey(row, "watch_2h") ||
            isKey(row, "watch_5h_week") || isKey(row, "watch_10h_week"))
            increment = minutes;
        else if (isKey(row, "discover_channel") || isKey(row, "discover_3_channels"))
            // A challenge about channels counts channels: a new movie or episode discovers none.
            increment = isNewContent && contentType == QLatin1String("live") ? 1 : 0;
        else if (isKey(row, "watch_live")) increment = contentType == QLatin1String("live") ? minutes : 0;
        else if (isKey(row, "watch_vod")) increment = contentType == QLatin1String("vod") ? 1 : 0;
        else if (isKey(row, "watch_series")) increment = contentType == QLatin1String("series") ? 1 : 0;
        else if (isKey(row, "night_watch")) increment = (hour >= 22 || hour < 5) ? minutes : 0;
        else if (isKey(row, "morning_watch")) increment = (hour >= 5 && hour <= 8) ? minutes : 0;
        else if (isKey(row, "explore_5_categories"))
            increment = std::max<qint64>(0, categoriesCount - row.currentValue);
        else if (isKey(row, "streak_5")) increment = std::max<qint64>(0, streakDays - row.currentValue);
        else if (isKey(row, "watch_all_types")) increment = typesIncrement(row, contentType, typesSeen);
        if (increment <= 0) continue;
        // The value is not capped: 20 of 30 plus 25 minutes is stored as 45 and marks the row
        // completed.
        const qint64 value = row.currentValue + increment;
        co_await database_->game().updateChallengeProgress(row.id, value, value >= row.targetValue);
    }
}

// "watch_all_types" counts the distinct content types recorded while the challenge is active. The types each
// such row has seen are kept in the preferences (rows no longer active are dropped from there).
QJsonObject ChallengeService::typesSeenRead(const QList<ChallengeData>& activeRows) const {
    QJsonObject seen;
    const bool anyActive = std::any_of(activeRows.begin(), activeRows.end(),
                                       [](const ChallengeData& row) { return isKey(row, "watch_all_types"); });
    // Without such a row the preferences are not even read.
    if (!anyActive) return seen;
    if (const auto text = preferences_->getString(kTypesSeenKey)) {
        const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
        if (doc.isObject()) seen = doc.object();
        else klog::line(QStringLiteral("[CHALLENGES] Stored content types unreadable, starting afresh"));
    }
    // Entries are keyed by row id as text, because JSON object keys are strings. The trimmed copy
    // reaches the preferences only when typesIncrement next saves a new type.
    QJsonObject kept;
    for (const ChallengeData& row : activeRows) {
        const QString id = QString::number(row.id);
        if (isKey(row, "watch_all_types") && seen.contains(id)) kept.insert(id, seen.value(id));
    }
    return kept;
}

qint64 ChallengeService::typesIncrement(const ChallengeData& row, const QString& contentType, QJsonObject& seen) const {
    if (!kContentTypes.contains(contentType)) return 0;
    const QString id = QString::number(row.id);
    QStringList types;
    // A row with no entry yields an empty array. Unknown or repeated stored values are skipped, so
    // they cannot inflate the count.
    for (const QJsonValue& v : seen.value(id).toArray())
        if (kContentTypes.contains(v.toString()) && !types.contains(v.toString())) types << v.toString();
    if (!types.contains(contentType)) {
        types << contentType;
        seen.insert(id, QJsonArray::fromStringList(types));
        preferences_->setString(kTypesSeenKey, QString::fromUtf8(QJsonDocument(seen).toJson(QJsonDocument::Compact)));
    }
    // Taken from the size of the set rather than as a fixed 1: with "live" and "vod" seen and a
    // stored value of 1, the result is 1. If the types were saved but the progress write failed,
    // the next recording of a known type makes up the difference.
    return std::max<qint64>(0, types.size() - row.currentValue);
}

// ---- claims ----

QCoro::Task<qint64> ChallengeService::claimReward(qint64 challengeId) {
    auto self = shared_from_this();
    const auto turn = co_await turns_.next();
    const QList<ChallengeData> rows = co_await activeRows();
    // The iterator points into the local rows list, which stays unchanged, so it remains valid
    // across the later co_await.
    const auto found =
        std::find_if(rows.begin(), rows.end(), [challengeId](const ChallengeData& r) { return r.id == challengeId; });
    if (found == rows.end()) throw std::runtime_error("Challenge not found");
    if (!found->isCompleted || found->isClaimed) co_return 0;
    std::optional<OwnedCosmeticsCompanion> cosmetic;
    // An "xp" reward, or one without an id, leaves this empty, and the claim then grants no
    // cosmetic.
    if (found->rewardType != QLatin1String("xp") && !found->rewardId.isEmpty())
        cosmetic = OwnedCosmeticsCompanion::insert(found->rewardType, found->rewardId, QStringLiteral("challenge"));
    // The mark and the cosmetic travel in one call. The amount is returned only if that call
    // reports a claim, so the caller has nothing to add otherwise.
    const bool claimed = co_await database_->game().claimChallengeReward(challengeId, std::move(cosmetic));
    co_return claimed ? found->rewardAmount : 0;
}

// ---- favourites ----

void ChallengeService::onFavorites(FavoriteKind kind, QSet<QString> ids) {
    auto& seen = favoritesSeen_[kind];
    // This comes before the hold checks, so a first delivery makes the baseline even during a bulk
    // change.
    if (!seen) {
        seen = std::move(ids);
        return;
    }
    if (holds_ == 0 && absorbing_ > 0) {
        // Whether these are the bulk change's or the user's is known once the lists read after it are back.
        unsorted_[kind].unite(ids);
        return;
    }
    // The seen set only grows, so removing a favourite and adding it again counts once. With {a,
    // b} seen, a delivery of {b, c} adds 1 and leaves {a, b, c}.
    qint64 added = 0;
    for (const QString& id : ids)
        if (!seen->contains(id)) ++added;
    seen->unite(ids);
    // The ids were merged first, so those delivered under a hold are already known when counting
    // resumes.
    if (added == 0 || holds_ > 0) return;
    // Not awaited: the count waits for its own turn and keeps the service alive by itself.
    countNewFavorites(added);
}

// Favourites added while no "favorite_3" row is active advance nothing later, since their ids are
// already marked as seen.
QCoro::Task<> ChallengeService::countNewFavorites(qint64 added) {
    auto self = shared_from_this();
    try {
        const auto turn = co_await turns_.next();
        for (const ChallengeData& row :
             co_await database_->game().getActiveChallenges(challengeTypeName(ChallengeType::weekly))) {
            if (row.isCompleted || !isKey(row, "favorite_3")) continue;
            const qint64 value = row.currentValue + added;
            co_await database_->game().updateChallengeProgress(row.id, value, value >= row.targetValue);
        }
    } catch (const std::exception& e) {
        // Nobody waits for this step: its failure is only logged.
        klog::line(QStringLiteral("[CHALLENGES] Favourite count failed: ") + errorText(e));
    }
}

// The hold keeps a plain pointer, so it must not outlive the service.
ChallengeService::FavoriteCountHold ChallengeService::holdFavoriteCounting() { return FavoriteCountHold(this); }

ChallengeService::FavoriteCountHold::FavoriteCountHold(ChallengeService* service) : service_(service) {
    ++service_->holds_;
}

// Clearing the source leaves one object responsible for the release, so holds_ goes down once per
// hold.
ChallengeService::FavoriteCountHold::FavoriteCountHold(FavoriteCountHold&& o) noexcept
    : service_(std::exchange(o.service_, nullptr)) {}

ChallengeService::FavoriteCountHold::~FavoriteCountHold() {
    if (service_) service_->releaseHold();
}

void ChallengeService::releaseHold() {
    // Holds may overlap; only the last one to end starts the new read.
    if (--holds_ > 0) return;
    // Deliveries for the writes made under the hold may still be on their way. The lists are read in one job
    // queued now on the writer, so it sees every write of the hold and none the user makes after it: what it
    // holds was set in bulk, what a delivery brings beyond it is the user's.
    ++absorbing_;
    // absorbing_ is raised before this starts, so deliveries arriving during the read are set
    // aside in unsorted_.
    absorbFavorites();
}

QCoro::Task<> ChallengeService::absorbFavorites() {
    auto self = shared_from_this();
    // Stays empty if the read fails, which below means that nothing is counted.
    std::optional<std::array<QSet<QString>, favoriteKinds>> bulk;
    try {
        bulk = co_await database_->run([](DatabaseConnection& c) {
            std::array<QSet<QString>, favoriteKinds> out;
            const auto ids = [&c](const char* sql) {
                QSet<QString> found;
                for (const SqlRow& row : c.select(sql)) found.insert(row.readString("id"));
                return found;
            };
            out[channels] = ids("SELECT id FROM channels WHERE is_favorite = 1");
            out[vod] = ids("SELECT id FROM vod_items WHERE is_favorite = 1");
            out[series] = ids("SELECT id FROM series_items WHERE is_favorite = 1");
            return out;
        });
    } catch (const std::exception& e) {
        klog::line(QStringLiteral("[CHALLENGES] Favourite lists unreadable after a bulk change: ") + errorText(e));
    }
    // A later bulk change's read decides for what came meanwhile.
    if (--absorbing_ > 0) co_return;
    qint64 added = 0;
    for (int kind = 0; kind < favoriteKinds; ++kind) {
        // Before its first delivery a list has no baseline yet: that delivery will make it.
        auto& seen = favoritesSeen_[kind];
        // Emptied even when the list has no baseline, so no ids linger for a later bulk change.
        QSet<QString> delivered = std::exchange(unsorted_[kind], {});
        if (!seen) continue;
        // Merged before the comparison so bulk ids do not count: with {a} seen, {a, b} read and
        // {a, b, c} delivered, only c is added.
        if (bulk) seen->unite((*bulk)[kind]);
        for (const QString& id : delivered)
            if (bulk && holds_ == 0 && !seen->contains(id)) ++added;
        // Runs even when counting was skipped, after a failed read or under a new hold, so these
        // ids are not taken for new ones later.
        seen->unite(delivered);
    }
    if (added > 0) countNewFavorites(added);
}
