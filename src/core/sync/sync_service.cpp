/*
 * Exchanges watch progress and favourites with the server for a signed-in user. An upload collects
 * rows from the local database, writes them as one JSON body with an item count, sends it and
 * stores the time of success. A download passes that stored time to the server as its starting
 * point and returns the received objects without writing them to the database. A timer repeats the
 * uploads, and signing in runs both downloads before starting it. Failures are logged and kept
 * inside, so one broken source or request does not stop the others.
 */
#include "core/sync/sync_service.h"

#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/database/viewer_queries.h"
#include "core/database/database_exception.h"
#include "core/errors/exceptions.h"
#include "core/network/api_client.h"
#include "core/utils/ordered_json_writer.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QHash>
#include <QJsonArray>

namespace {

// Each mark holds milliseconds since the epoch: upload writes it after a success, download reads
// it back. Progress and favourites have separate marks, so a failure of one leaves the other's
// time alone.
const QString kProgressMark = QStringLiteral("sync_last_progress");
const QString kFavoritesMark = QStringLiteral("sync_last_favorites");

// Only the kind of a failure is logged: its message may carry an address or the server's words.
QString failureKind(std::exception_ptr error) {
    // Rethrowing lets the catch clauses sort the stored exception by type. A server error with
    // status 503 gives "server 503", one without a status gives just "server".
    try {
        std::rethrow_exception(error);
    } catch (const NetworkException&) { return QStringLiteral("network"); } catch (const ServerException& e) {
        return e.statusCode() ? QStringLiteral("server %1").arg(*e.statusCode()) : QStringLiteral("server");
    } catch (const AuthException&) { return QStringLiteral("auth"); } catch (const DatabaseException&) {
        return QStringLiteral("database");
    } catch (...) { return QStringLiteral("unexpected"); }
}

void logFailure(const QString& what, std::exception_ptr error) {
    klog::line(QStringLiteral("[SYNC] %1 failed: %2").arg(what, failureKind(error)));
}

// Only a network error counts as unreachable; a server, sign-in or any other error is reported as
// failed.
SyncFailure failureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const NetworkException&) { return SyncFailure::unreachable; } catch (...) {
        return SyncFailure::failed;
    }
}

// Built outside the coroutines: GCC 12 rejects braced array initialisers inside them.
std::vector<std::pair<const char*, QByteArray>> favoriteTables() {
    // The first member of each pair is the content type sent with every id its query returns.
    return {{"live", "SELECT id FROM channels WHERE is_favorite = 1 AND profile_id = krv_profile()"},
            {"vod", "SELECT id FROM vod_items WHERE is_favorite = 1 AND profile_id = krv_profile()"},
            {"series", "SELECT id FROM series_items WHERE is_favorite = 1 AND profile_id = krv_profile()"}};
}

struct ProgressItem {
    QString type;
    QString id;
    qint64 position = 0;
    qint64 duration = 0;
    QString lastWatched;
    QString profileName;
};

// An unknown duration is sent as 0, and the viewer name stays empty because these rows come from
// the movie table, not from a viewer's history.
ProgressItem movieItem(const SqlRow& row, const QString& lastWatched) {
    return {QStringLiteral("vod"),
            row.readString("id"),
            row.readInt("last_position"),
            row.readIntOrNull("duration_secs").value_or(0),
            lastWatched,
            QString()};
}

// The stored watch time is in whole seconds, so its text ends in ".000".
ProgressItem historyItem(const SqlRow& row, const QString& profileName) {
    return {row.readString("content_type"),
            row.readString("content_id"),
            row.readInt("last_position"),
            row.readInt("total_watched_seconds"),
            SyncService::isoLocal(QDateTime::fromSecsSinceEpoch(row.readInt("last_watched"))),
            profileName};
}

SqlArgs oneArg(qint64 value) {
    SqlArgs args;
    args.emplace_back(value);
    return args;
}

void writeProgressItem(OrderedJsonWriter& w, const ProgressItem& item) {
    w.beginObject();
    w.key(QStringLiteral("content_type")).value(item.type);
    w.key(QStringLiteral("content_id")).value(item.id);
    w.key(QStringLiteral("progress_seconds")).value(item.position);
    w.key(QStringLiteral("duration_seconds")).value(item.duration);
    w.key(QStringLiteral("last_watched")).value(item.lastWatched);
    w.key(QStringLiteral("profile_name")).value(item.profileName);
    w.endObject();
}

// The action is the same for each entry, because the collected lists hold current favourites only.
void writeFavorite(OrderedJsonWriter& w, const QString& type, const QString& id) {
    w.beginObject();
    w.key(QStringLiteral("content_type")).value(type);
    w.key(QStringLiteral("content_id")).value(id);
    w.key(QStringLiteral("action")).value(QStringLiteral("add"));
    w.endObject();
}

} // namespace

// The api object must not be null: its session events are connected here. With this object as the
// receiver, the connection ends when the service is destroyed.
SyncService::SyncService(std::shared_ptr<ApiClient> api, std::shared_ptr<PreferencesStore> preferences,
                         std::shared_ptr<AppDatabase> database, std::shared_ptr<Clock> clock)
    : api_(std::move(api)),
      preferences_(std::move(preferences)),
      database_(std::move(database)),
      clock_(std::move(clock)) {
    // Uploads belong to a signed-in user: the end of the session ends them.
    connect(api_->sessionEvents(), &AccountSessionEvents::ended, this, &SyncService::stopPeriodicSync);
}

SyncService::~SyncService() = default;

// The text is local time without a zone or offset, and milliseconds have three digits: 7 ms is
// written as ".007".
QString SyncService::isoLocal(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

void SyncService::startPeriodicSync() {
    // Dropping the earlier timer first keeps at most one running, however often this is called.
    stopPeriodicSync();
    timer_ = clock_->createTimer();
    // The returned task is not awaited; a QCoro task starts at once and runs on after its handle
    // is dropped. syncAll catches its own errors, since nobody here would see them.
    connect(timer_.get(), &ClockTimer::timeout, this, [this] { syncAll(); });
    timer_->start(kInterval, true);
}

// May be called without a timer. It stops future ticks only: an upload already under way
// continues.
void SyncService::stopPeriodicSync() {
    if (!timer_) return;
    timer_->stop();
    timer_.reset();
}

bool SyncService::isPeriodicSyncActive() const { return timer_ && timer_->isActive(); }

QCoro::Task<> SyncService::syncAll() {
    // The flag is set before the first suspension, so a call arriving while a sync waits returns
    // at once. That call is dropped, not queued.
    if (running_) co_return;
    running_ = true;
    try {
        const bool signedIn = co_await api_->isAuthenticated();
        if (signedIn) {
            // Both tasks start here, before either is awaited, so the two uploads overlap instead
            // of running one after the other.
            auto progress = uploadAllProgress();
            auto favorites = uploadAllFavorites();
            co_await progress;
            co_await favorites;
        }
    } catch (...) { logFailure(QStringLiteral("Sync"), std::current_exception()); }
    // Reached after an error too, because the catch above swallows it. If the flag stayed set,
    // every later sync would return immediately.
    running_ = false;
}

QCoro::Task<> SyncService::uploadAllProgress() {
    const Items items = co_await collectProgress();
    co_await uploadProgress(items.written, items.count);
}

QCoro::Task<> SyncService::uploadAllFavorites() {
    const Items items = co_await collectFavorites();
    co_await uploadFavorites(items.written, items.count);
}

// Builds an "items" body from two sources, first the dated movies and then the active viewer's
// history. The count travels with the bytes so that upload can skip an empty body without parsing
// it.
QCoro::Task<SyncService::Items> SyncService::collectProgress() {
    // Each source is read whole before its items count, so a failing read drops only its own items.
    std::vector<ProgressItem> items;
    // Stays empty when there is no active profile or its read fails. Then no movie can be dated
    // and no viewer is looked up, so the body has no items.
    std::optional<ProfileData> profile;
    try {
        profile = co_await database_->providerProfiles().getActiveProfile();
    } catch (...) { logFailure(QStringLiteral("Active profile read"), std::current_exception()); }

    // The movie table keeps no watch time: a movie is dated by its newest entry in the profile's history,
    // and one without any is left out rather than stamped with the time of the upload.
    try {
        const auto movies = co_await database_->customSelect("SELECT id, last_position, duration_secs FROM vod_items "
                                                             "WHERE last_position > 0 AND profile_id = krv_profile() "
                                                             "ORDER BY rowid");
        QHash<QString, QDateTime> watched;
        // Without movies there is nothing to date, so the history read is skipped.
        if (profile && !movies.empty()) {
            const auto rows = co_await database_->viewers().getAllHistoryForProfile(profile->id);
            for (const auto& row : rows) {
                if (row.contentType != QLatin1String("vod")) continue;
                const auto it = watched.constFind(row.contentId);
                // Keeps the newest time per movie whatever the row order: entries at 10:00, 12:00
                // and 11:00 leave 12:00.
                if (it == watched.cend() || *it < row.lastWatched) watched.insert(row.contentId, row.lastWatched);
            }
        }
        std::vector<ProgressItem> dated;
        int undated = 0;
        for (const auto& row : movies) {
            const QString id = row.readString("id");
            const auto when = watched.constFind(id);
            if (when == watched.cend()) {
                ++undated;
                continue;
            }
            dated.push_back(movieItem(row, isoLocal(*when)));
        }
        items.insert(items.end(), dated.begin(), dated.end());
        if (undated > 0) klog::line(QStringLiteral("[SYNC] %1 movies without a watch time not sent").arg(undated));
    } catch (...) { logFailure(QStringLiteral("Movie progress read"), std::current_exception()); }

    try {
        // No co_await inside a conditional expression or a range-for header: GCC 12 miscompiles both.
        std::optional<SubProfileData> sub;
        // No active viewer simply means no history items; the movies collected above are still
        // sent.
        if (profile) sub = co_await database_->viewers().getActiveSubProfile(profile->id);
        if (sub) {
            const auto rows = co_await database_->customSelect(
                "SELECT content_type, content_id, last_position, total_watched_seconds, last_watched "
                "FROM sub_profile_history WHERE sub_profile_id = ? AND last_position > 0 LIMIT 200",
                oneArg(sub->id));
            std::vector<ProgressItem> history;
            for (const auto& row : rows) history.push_back(historyItem(row, sub->name));
            items.insert(items.end(), history.begin(), history.end());
        }
    } catch (...) { logFailure(QStringLiteral("Profile history read"), std::current_exception()); }

    OrderedJsonWriter w;
    w.beginObject().key(QStringLiteral("items")).beginArray();
    for (const auto& item : items) writeProgressItem(w, item);
    w.endArray().endObject();
    co_return Items{w.toUtf8(), int(items.size())};
}

// Gathers the favourites of the three catalogue tables, then those of the active viewer. Each
// table has its own try block, so a failed read loses that table's entries and the loop goes on
// with the next.
QCoro::Task<SyncService::Items> SyncService::collectFavorites() {
    std::vector<std::pair<QString, QString>> favorites; // content type, content id
    // Held in a variable: GCC 12 does not keep a range-for's temporary alive across a suspension.
    const auto tables = favoriteTables();
    for (const auto& [type, sql] : tables) {
        try {
            const auto rows = co_await database_->customSelect(sql);
            std::vector<std::pair<QString, QString>> read;
            for (const auto& row : rows) read.emplace_back(QString::fromLatin1(type), row.readString("id"));
            favorites.insert(favorites.end(), read.begin(), read.end());
        } catch (...) { logFailure(QStringLiteral("Favourites read"), std::current_exception()); }
    }
    try {
        const auto profile = co_await database_->providerProfiles().getActiveProfile();
        std::optional<SubProfileData> sub;
        if (profile) sub = co_await database_->viewers().getActiveSubProfile(profile->id);
        if (sub) {
            const auto rows = co_await database_->viewers().getSubProfileFavorites(sub->id);
            // Rows can go straight into the shared list here: the read is already complete and the
            // loop does not suspend.
            for (const auto& row : rows) favorites.emplace_back(row.contentType, row.contentId);
        }
    } catch (...) { logFailure(QStringLiteral("Profile favourites read"), std::current_exception()); }

    OrderedJsonWriter w;
    w.beginObject().key(QStringLiteral("favorites")).beginArray();
    for (const auto& [type, id] : favorites) writeFavorite(w, type, id);
    w.endArray().endObject();
    co_return Items{w.toUtf8(), int(favorites.size())};
}

QCoro::Task<> SyncService::uploadProgress(QByteArray writtenBody, int count) {
    co_await upload(true, std::move(writtenBody), count);
}

QCoro::Task<> SyncService::uploadFavorites(QByteArray writtenBody, int count) {
    co_await upload(false, std::move(writtenBody), count);
}

// Common path of both uploads; the flag picks the request, the mark and the log text. An empty
// collection returns before any request and leaves the mark as it was.
QCoro::Task<> SyncService::upload(bool progress, QByteArray writtenBody, int count) {
    if (count <= 0) co_return;
    try {
        // Asked again although syncAll has checked: collecting the rows suspends, and the session
        // may end meanwhile.
        const bool signedIn = co_await api_->isAuthenticated();
        if (!signedIn) co_return;
        auto request = progress ? api_->syncProgress(writtenBody) : api_->syncFavorites(writtenBody);
        co_await request;
        // Runs only when the request finished without an exception, so a failed upload keeps the
        // previous mark. The time is taken after the answer, not when the rows were read.
        preferences_->setInt64(progress ? kProgressMark : kFavoritesMark, clock_->nowMs());
    } catch (...) {
        logFailure(progress ? QStringLiteral("Progress upload") : QStringLiteral("Favourites upload"),
                   std::current_exception());
    }
}

// Common path of both downloads. Being signed out, or an answer whose list is missing or null,
// gives an empty result without a failure; a value of another kind or an exception sets one.
QCoro::Task<SyncService::Download> SyncService::download(bool progress) {
    Download result;
    try {
        const bool signedIn = co_await api_->isAuthenticated();
        if (!signedIn) co_return result;
        const auto mark = preferences_->getInt64(progress ? kProgressMark : kFavoritesMark);
        std::optional<QDateTime> since;
        // Without a stored mark the request carries no starting time.
        if (mark) since = QDateTime::fromMSecsSinceEpoch(*mark);
        auto request = progress ? api_->getProgress(since) : api_->getFavorites(since);
        const QJsonObject answer = co_await request;
        const QJsonValue list = answer.value(progress ? QStringLiteral("items") : QStringLiteral("favorites"));
        if (list.isUndefined() || list.isNull()) co_return result;
        if (!list.isArray()) {
            klog::line(QStringLiteral("[SYNC] %1 download failed: not a list")
                           .arg(progress ? QStringLiteral("Progress") : QStringLiteral("Favourites")));
            result.failure = SyncFailure::failed;
            co_return result;
        }
        // An element that is not an object becomes an empty object, so the item count equals the
        // length of the received list.
        for (const auto& element : list.toArray()) result.items.append(element.toObject());
    } catch (...) {
        logFailure(progress ? QStringLiteral("Progress download") : QStringLiteral("Favourites download"),
                   std::current_exception());
        // A failure is never returned together with part of a list.
        result.items.clear();
        result.failure = failureOf(std::current_exception());
    }
    co_return result;
}

// Passes on the items alone: an empty list may also mean a failed download, which onLogin reports
// separately.
QCoro::Task<QList<QJsonObject>> SyncService::downloadProgress() { co_return (co_await download(true)).items; }

QCoro::Task<QList<QJsonObject>> SyncService::downloadFavorites() { co_return (co_await download(false)).items; }

QCoro::Task<SyncResult> SyncService::onLogin() {
    // Both downloads are started before the first wait and finish before the timer starts, so an
    // upload from that new timer cannot move the marks while they are being read.
    auto progressTask = download(true);
    auto favoritesTask = download(false);
    const Download progress = co_await progressTask;
    const Download favorites = co_await favoritesTask;
    // Restarted from now, but only for a signed-in user: a periodic upload never outlives the session.
    bool signedIn = false;
    try {
        // If this check throws, signedIn stays false: no timer is started, but the downloaded
        // items are still returned.
        signedIn = co_await api_->isAuthenticated();
    } catch (...) { logFailure(QStringLiteral("Sign-in check"), std::current_exception()); }
    if (signedIn) startPeriodicSync();
    SyncResult result{progress.items, favorites.items, SyncFailure::none};
    // A server that cannot be reached says more than one that failed.
    for (const SyncFailure f : {progress.failure, favorites.failure}) {
        // Failed only replaces none, while unreachable replaces anything. Failed then unreachable
        // gives unreachable, and so does the reverse order.
        if (f == SyncFailure::unreachable || (f == SyncFailure::failed && result.failure == SyncFailure::none))
            result.failure = f;
    }
    co_return result;
}
