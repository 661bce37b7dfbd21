#include "features/live/data/live_local_datasource.h"

#include "core/catalogue/refresh_progress.h"
#include "core/database/app_database.h"
#include "core/database/live_queries.h"
#include "core/database/search_index.h"
#include "core/database/unfinished_load.h"
#include "core/providers/stream_url_builder.h"
#include "platform/freed_memory.h"
#include "platform/log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <span>
#include <atomic>

namespace {

// Rows written between two reports to a screen that follows the refresh.
constexpr qsizetype kStoredStep = 5000;

// Where a long list waits before it goes into `channels` (see saveStaged).
constexpr char kStagingTable[] = "CREATE TEMP TABLE IF NOT EXISTS incoming_channels (staging INTEGER NOT NULL, "
                                 "id TEXT NOT NULL, name TEXT NOT NULL, stream_url TEXT NOT NULL, logo_url TEXT, "
                                 "category_id TEXT NOT NULL, epg_channel_id TEXT)";

// How a long write begins: in place into an empty table (with its index set aside or not), else staged.
struct FirstWrite {
    bool inPlace = false;
    // The table's indexes set aside for the load, made again with its last chunk.
    search_index::SetAside aside;
    // The channels' write count when the stored rows were read (see StoredRows).
    quint64 generation = 0;
    // The profile whose catalogue the list fills.
    qint64 profile = 0;
};

// What a user marked on a channel, which a whole list that no longer names it does not take away.
constexpr char kUnmarked[] = "is_favorite = 0 AND last_watched IS NULL AND last_position = 0";

// What the stored channels hold, read once before a staged refresh: a record that would leave its row as it is
// is not staged, so a refresh that renamed a few channels writes those few instead of the whole list. Keyed by a
// number made from the id; the value folds the row's columns into one number. Both sides are folded as UTF-16:
// the stored texts are decoded into one reused buffer, the records' texts are taken as they are, so comparing
// two hundred thousand records makes no text at all.
class StoredRows {
public:
    // The profile's rows are read in the table's own order, through the index of the profile alone: one that goes
    // on with the category or the name hands them over in that order, one lookup far into the table each, which
    // made the read two and a half times as long; a scan of the whole table read every other profile's rows too,
    // so each profile's refresh grew with the whole file.
    void read(DatabaseConnection& c, qint64 profile) {
        c.scan("SELECT id, rowid, name, stream_url, logo_url, category_id, epg_channel_id FROM channels "
               "WHERE profile_id = ? ORDER BY rowid",
               {profile}, [this](std::span<const QByteArrayView> row) {
                   const quint64 id = key(utf16(row[0]));
                   const qint64 rowid = row[1].toLongLong();
                   size_t h = kSeed;
                   for (const QByteArrayView v : row.subspan(2)) h = v.isNull() ? mixNull(h) : mix(h, utf16(v));
                   rows_.insert(id, {folded(h), rowid});
               });
    }
    // The stored rows no record of the answer named, as a bound JSON list of row numbers.
    QString unlisted() const {
        QByteArray list = "[";
        for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
            if (it->fold == kMet || it->rowid == 0) continue;
            if (list.size() > 1) list += ',';
            list += QByteArray::number(it->rowid);
        }
        return QString::fromLatin1(list + ']');
    }
    // Whether the row made from a record must be written. Asked once for each record in the answer's order:
    // an id met a second time is always written, so the last of its records is the one that stays.
    bool mustWrite(const ChannelsCompanion& row) {
        const auto found = rows_.find(key(row.id.value()));
        if (found == rows_.end()) {
            rows_.insert(key(row.id.value()), {kMet, 0});
            return true;
        }
        size_t h = kSeed;
        h = mix(h, row.name.value());
        h = mix(h, row.streamUrl.value());
        h = mixOptional(h, row.logoUrl.value());
        h = mix(h, row.categoryId.value());
        h = mixOptional(h, row.epgChannelId.value());
        const bool same = found->fold == folded(h);
        found->fold = kMet;
        return !same;
    }

private:
    // Never a fold: the id was met in this answer already.
    static constexpr quint64 kMet = 0;
    static constexpr size_t kSeed = 0x9e3779b97f4a7c15u;

    static quint64 key(QStringView id) { return qHashBits(id.data(), size_t(id.size()) * sizeof(QChar), 0x51ed27u); }
    // A null and an empty text fold apart.
    static size_t mix(size_t h, QStringView v) { return qHashBits(v.data(), size_t(v.size()) * sizeof(QChar), h); }
    static size_t mixOptional(size_t h, const std::optional<QString>& v) { return v ? mix(h, *v) : mixNull(h); }
    static size_t mixNull(size_t h) { return qHashMulti(h, 0x6e756c6cu); }
    static quint64 folded(size_t h) { return h == kMet ? 1 : quint64(h); }

    // A stored text as UTF-16, valid until the next call.
    QStringView utf16(QByteArrayView utf8) {
        const qsizetype room = decoder_.requiredSpace(utf8.size());
        if (qsizetype(buffer_.size()) < room) buffer_.resize(std::size_t(room));
        const QChar* end = decoder_.appendToBuffer(buffer_.data(), utf8);
        return QStringView(buffer_.data(), end - buffer_.data());
    }

    struct Entry {
        quint64 fold;
        qint64 rowid; // 0: not stored
    };
    QHash<quint64, Entry> rows_;
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    std::vector<QChar> buffer_;
};

// The answer's ids as one bound JSON list: any number of them, one statement.
QString listedIds(const QList<ChannelModel>& channels) {
    QJsonArray listed;
    for (const ChannelModel& model : channels) listed.append(model.streamId);
    return QString::fromUtf8(QJsonDocument(listed).toJson(QJsonDocument::Compact));
}

// A category's stored channels that are not among the records of its whole list.
void dropUnlisted(DatabaseConnection& c, qint64 profile, const QString& category, const QList<ChannelModel>& channels) {
    c.execute("DELETE FROM channels WHERE profile_id = ? AND category_id = ? AND "
              "id NOT IN (SELECT value FROM json_each(?))",
              {profile, category, listedIds(channels)}, tableBit(tables::channels));
}

// After a whole list: the profile's channels it no longer names go, but for those the user marked. After a long
// one the profile's rows are read in the table's order, as StoredRows::read does.
void dropUnlistedOfAll(DatabaseConnection& c, qint64 profile, const QList<ChannelModel>& channels,
                       bool longList = false) {
    const QByteArray rows = longList ? "DELETE FROM channels WHERE rowid IN (SELECT rowid FROM channels WHERE "
                                       "profile_id = ?) AND "
                                     : "DELETE FROM channels WHERE profile_id = ? AND ";
    c.execute(rows + kUnmarked + " AND id NOT IN (SELECT value FROM json_each(?))", {profile, listedIds(channels)},
              tableBit(tables::channels));
}

ChannelsCompanion ofProfile(ChannelsCompanion row, qint64 profile) {
    row.profileId = profile;
    return row;
}

void stage(DatabaseConnection& c, qint64 staging, const ChannelsCompanion& row) {
    c.execute("INSERT INTO temp.incoming_channels (staging, id, name, stream_url, logo_url, category_id, "
              "epg_channel_id) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {staging, row.id.value(), row.name.value(), row.streamUrl.value(), toSql(row.logoUrl.value()),
               row.categoryId.value(), toSql(row.epgChannelId.value())});
}

QCoro::Task<> logWithheld(QCoro::Task<qsizetype> write) {
    const qsizetype withheld = co_await std::move(write);
    if (withheld > 0)
        klog::line(QStringLiteral("[SECURITY] %1 channel(s) not stored: their address holds the account's credentials "
                                  "where they cannot be put back")
                       .arg(withheld));
}

} // namespace

LiveLocalDatasource::LiveLocalDatasource(std::shared_ptr<AppDatabase> database, qsizetype stageChunk)
    : database_(std::move(database)), stageChunk_(std::max<qsizetype>(stageChunk, 1)) {}

QueryStream<QList<ChannelData>> LiveLocalDatasource::watchChannels() { return database_->live().watchChannels(); }

std::optional<ChannelsCompanion> LiveLocalDatasource::rowFor(const ChannelModel& model, const QString& serverAddress,
                                                             const QString& username, const QString& password) {
    std::optional<QString> address;
    if (model.streamUrl)
        address = StreamUrlBuilder::stripOwnCredentials(*model.streamUrl, serverAddress, username, password);
    else address = StreamUrlBuilder::storedLive(serverAddress, model.streamId);
    if (!address) return std::nullopt;
    return ChannelsCompanion::insert(model.streamId, model.name, *address, model.categoryId,
                                     Value<std::optional<QString>>(model.streamIcon),
                                     Value<std::optional<QString>>(model.epgChannelId));
}

QCoro::Task<> LiveLocalDatasource::saveChannels(QList<ChannelModel> channels, QString serverAddress, QString username,
                                                QString password, catalogue_digest::Stamp stamp,
                                                std::shared_ptr<RefreshProgress> progress,
                                                std::optional<QString> replacedCategory, bool wholeList) {
    return saveChannels(std::make_shared<RecordChunks<ChannelModel>>(std::move(channels)), std::move(serverAddress),
                        std::move(username), std::move(password), std::move(stamp), std::move(progress),
                        std::move(replacedCategory), wholeList);
}

QCoro::Task<> LiveLocalDatasource::saveChannels(std::shared_ptr<RecordChunks<ChannelModel>> channels,
                                                QString serverAddress, QString username, QString password,
                                                catalogue_digest::Stamp stamp,
                                                std::shared_ptr<RefreshProgress> progress,
                                                std::optional<QString> replacedCategory, bool wholeList) {
    // An empty answer replaces nothing: a whole list drops what it no longer names only when it names some.
    wholeList = wholeList && !replacedCategory && channels->size() > 0;
    if (channels->size() > stageChunk_)
        return logWithheld(saveStaged(database_, stageChunk_, std::move(channels), std::move(serverAddress),
                                      std::move(username), std::move(password), std::move(stamp), std::move(progress),
                                      std::move(replacedCategory), wholeList));
    // Each record and row is made on the worker as it is written: a large catalogue never waits on the UI
    // thread and never sits in memory a second time as rows. (Not a coroutine: its arguments go straight
    // into the job.)
    return logWithheld(database_->batch(
        [records = std::move(channels), serverAddress = std::move(serverAddress), username = std::move(username),
         password = std::move(password), stamp = std::move(stamp), progress = std::move(progress),
         replacedCategory = std::move(replacedCategory), wholeList](DatabaseConnection& c) {
            const QList<ChannelModel> channels = records->read(0, records->size());
            records->finish();
            const qint64 profile = catalogue_digest::profileOf(c, stamp);
            // What a first load left unfinished is no list of the provider's: a whole list starts over it.
            if (wholeList) unfinished_load::takeBack(c, "channels", profile);
            qsizetype withheld = 0;
            qsizetype done = 0;
            search_index::bulkWrite(c, "channels", channels.size(), [&] {
                if (replacedCategory) dropUnlisted(c, profile, *replacedCategory, channels);
                if (wholeList) dropUnlistedOfAll(c, profile, channels);
                for (const ChannelModel& model : channels) {
                    if (const auto row = rowFor(model, serverAddress, username, password))
                        c.insert(ofProfile(*row, profile), DatabaseConnection::InsertMode::Upsert);
                    else ++withheld;
                    if (++done % kStoredStep == 0) RefreshProgress::storedFromWorker(progress, done - withheld);
                }
            });
            RefreshProgress::storedFromWorker(progress, done - withheld);
            catalogue_digest::afterWrite(c, "channels", channels.size(), stamp);
            return withheld;
        }));
}

// A long list goes in one chunk of rows a transaction, so the writer serves the other catalogues' writes (a
// movie refresh) between two chunks instead of waiting for the whole list; it stays one refresh:
// - into an empty table (a first load, the long one: the search index set aside and rebuilt once), the rows
//   are written in place, the load marked unfinished until the digest is stored after the last chunk; a
//   refresh that fails on the way takes its rows back, then or at the next opening (see unfinished_load).
// - over stored channels, the rows are staged in a table of the writing connection's own (temporary: gone with
//   the connection) and moved into `channels` in one last transaction, so a refresh that fails before it
//   leaves them as they were. Each refresh stages under a number of its own: two at once never mix their rows.
// Each chunk's records are read in its job, on the writer's thread, and are gone with it.
QCoro::Task<qsizetype> LiveLocalDatasource::saveStaged(std::shared_ptr<AppDatabase> database, qsizetype chunk,
                                                       std::shared_ptr<RecordChunks<ChannelModel>> list,
                                                       QString serverAddress, QString username, QString password,
                                                       catalogue_digest::Stamp stamp,
                                                       std::shared_ptr<RefreshProgress> progress,
                                                       std::optional<QString> replacedCategory, bool wholeList) {
    static std::atomic<qint64> stagings{0};
    const qint64 staging = ++stagings;
    const qsizetype count = list->size();
    auto withheld = std::make_shared<qsizetype>(0);
    // Records read, of the list's elements (a bad record is left out).
    auto records = std::make_shared<qsizetype>(0);
    // Only the worker's jobs touch it, one after the other; the last one lets it go there.
    auto stored = std::make_shared<StoredRows>();
    // Rows staged, of those records that would change a row.
    auto staged = std::make_shared<qsizetype>(0);
    AppDatabase* const db = database.get();
    std::optional<FirstWrite> first;
    std::exception_ptr error;
    try {
        auto opening =
            database->transaction([db, stored, count, stamp, whole = !replacedCategory](DatabaseConnection& c) {
                FirstWrite out;
                out.profile = catalogue_digest::profileOf(c, stamp);
                // What a first load left unfinished is no list of the provider's: a whole list starts over it.
                if (whole) unfinished_load::takeBack(c, "channels", out.profile);
                const auto rows =
                    c.select("SELECT EXISTS (SELECT 1 FROM channels WHERE profile_id = ?) AS n", {out.profile});
                out.inPlace = whole && !rows.empty() && rows.front().readInt("n") == 0;
                if (out.inPlace) {
                    catalogue_digest::forget(c, "channels", out.profile);
                    unfinished_load::begin(c, "channels", out.profile);
                    out.aside = search_index::setAside(c, "channels", count);
                } else {
                    out.generation = db->writeGeneration(tables::channels);
                    stored->read(c, out.profile);
                }
                return out;
            });
        first = co_await opening;
        for (qsizetype from = 0; from < count; from += chunk) {
            const qsizetype to = std::min(from + chunk, count);
            auto write = database->batch([staging, list, from, to, count, serverAddress, username, password, withheld,
                                          records, stored, staged, inPlace = first->inPlace,
                                          profile = first->profile](DatabaseConnection& c) {
                catalogue_digest::checkStillActive(c, profile);
                if (!inPlace) c.executeRaw(kStagingTable);
                const QList<ChannelModel> models = list->read(from, to);
                if (to == count) list->finish();
                *records += models.size();
                for (const ChannelModel& model : models) {
                    const auto row = rowFor(model, serverAddress, username, password);
                    if (!row) {
                        ++*withheld;
                    } else if (inPlace) {
                        c.insert(ofProfile(*row, profile), DatabaseConnection::InsertMode::Upsert);
                    } else if (stored->mustWrite(*row)) {
                        stage(c, staging, *row);
                        ++*staged;
                    }
                }
            });
            // The answer goes with the job that writes its last records.
            if (first->inPlace && to == count) list.reset();
            co_await write;
            if (progress) progress->setStored(*records - *withheld);
        }
        if (first->inPlace) {
            // The records are gone: their memory goes back before the indexes take more.
            freed_memory::release();
            // The indexes one at a time, each a job of its own: a movie refresh waits for one, not for all.
            for (auto& step : search_index::restoreSteps("channels", first->aside)) {
                auto restoring = database->batch(std::move(step));
                co_await restoring;
            }
            auto stamping = database->batch([records, stamp, profile = first->profile](DatabaseConnection& c) {
                catalogue_digest::afterWrite(c, "channels", *records, stamp);
                unfinished_load::end(c, "channels", profile);
            });
            co_await stamping;
            freed_memory::release();
            co_return *withheld;
        }
        auto move = database->batch([db, staging, list, count, records, stamp, replacedCategory, serverAddress,
                                     username, password, staged, stored, wholeList, generation = first->generation,
                                     profile = first->profile](DatabaseConnection& c) {
            catalogue_digest::checkStillActive(c, profile);
            const bool restaged = db->writeGeneration(tables::channels) != generation;
            if (restaged) {
                // The channels were written since they were read: what was left out as unchanged may have
                // changed since, so every record is staged as a row-by-row refresh would write it.
                c.execute("DELETE FROM temp.incoming_channels WHERE staging = ?", {staging});
                *staged = 0;
                for (const ChannelModel& model : list->read(0, count))
                    if (const auto row = rowFor(model, serverAddress, username, password)) {
                        stage(c, staging, *row);
                        ++*staged;
                    }
            }
            search_index::bulkWrite(c, "channels", *staged, [&] {
                if (replacedCategory) dropUnlisted(c, profile, *replacedCategory, list->read(0, count));
                if (wholeList && restaged) dropUnlistedOfAll(c, profile, list->read(0, count), true);
                else if (wholeList)
                    c.execute(QByteArray("DELETE FROM channels WHERE ") + kUnmarked +
                                  " AND rowid IN (SELECT value FROM json_each(?))",
                              {stored->unlisted()}, tableBit(tables::channels));
                // In the answer's order, so a repeated id ends as its last record, as row by row.
                c.execute(
                    "INSERT INTO channels (id, name, stream_url, logo_url, category_id, epg_channel_id, "
                    "profile_id) "
                    "SELECT id, name, stream_url, logo_url, category_id, epg_channel_id, ? "
                    "FROM temp.incoming_channels WHERE staging = ? ORDER BY rowid "
                    "ON CONFLICT(id, profile_id) DO UPDATE SET name = excluded.name, stream_url = excluded.stream_url, "
                    "logo_url = excluded.logo_url, category_id = excluded.category_id, "
                    "epg_channel_id = excluded.epg_channel_id "
                    // Unchanged channels are not written again: no page, index entry or trigger for them.
                    "WHERE name IS NOT excluded.name OR stream_url IS NOT excluded.stream_url OR "
                    "logo_url IS NOT excluded.logo_url OR category_id IS NOT excluded.category_id OR "
                    "epg_channel_id IS NOT excluded.epg_channel_id",
                    {profile, staging}, tableBit(tables::channels));
            });
            catalogue_digest::afterWrite(c, "channels", *records, stamp);
            c.execute("DELETE FROM temp.incoming_channels WHERE staging = ?", {staging});
        });
        list.reset();
        stored.reset();
        co_await move;
        freed_memory::release();
        co_return *withheld;
    } catch (...) { error = std::current_exception(); }
    // A first load that failed leaves the profile's channels as it found them, none (its indexes made again); a
    // refresh over stored channels only drops what it staged.
    const bool inPlace = first && first->inPlace;
    const qint64 profile = first ? first->profile : 0;
    const search_index::SetAside aside = first ? first->aside : search_index::SetAside();
    auto undo = database->run([staging, inPlace, aside, profile](DatabaseConnection& c) {
        if (inPlace) {
            // The rows go first, in a transaction of their own: it writes a few pages where the indexes need room
            // a full disk may not have, and indexes not made here are made at the next opening.
            unfinished_load::takeBackOrWithhold(c, "channels", profile);
            c.transaction([&] {
                // Made again only where the failure came before the step that makes it.
                for (QByteArray statement : aside.indexes) {
                    statement.replace("CREATE INDEX ", "CREATE INDEX IF NOT EXISTS ");
                    c.executeRaw(statement);
                }
                if (aside.search) search_index::rebuild(c, "channels");
            });
            return;
        }
        c.transaction([&] {
            c.executeRaw(kStagingTable);
            c.execute("DELETE FROM temp.incoming_channels WHERE staging = ?", {staging});
        });
    });
    try {
        co_await undo;
    } catch (...) {
        // Nothing more to do here: staged rows go with the connection, and the rows of a first load that could
        // not be taken back keep its mark, so the next opening (or the profile's next whole list) takes them back;
        // until then no screen shows them.
    }
    std::rethrow_exception(error);
}

QCoro::Task<QList<ChannelData>> LiveLocalDatasource::getChannelsPaginated(std::optional<QString> categoryId,
                                                                          qint64 offset, QSet<QString> excluded) {
    return database_->live().getChannelsPaginated(std::move(categoryId), offset, std::move(excluded));
}

QCoro::Task<QList<ChannelData>> LiveLocalDatasource::searchChannels(QString query, QSet<QString> excluded) {
    return database_->live().searchChannels(std::move(query), std::move(excluded));
}

QCoro::Task<QStringList> LiveLocalDatasource::getChannelCategoryIds(QSet<QString> excluded) {
    return database_->live().getChannelCategoryIds(std::move(excluded));
}

QCoro::Task<QList<ChannelData>> LiveLocalDatasource::getFirstChannels(std::optional<QString> categoryId, qint64 limit,
                                                                      QSet<QString> excluded) {
    return database_->live().getFirstChannels(std::move(categoryId), limit, std::move(excluded));
}

QCoro::Task<> LiveLocalDatasource::toggleFavorite(QString channelId) {
    co_await database_->live().invertChannelFavorite(std::move(channelId));
}

QCoro::Task<std::optional<QString>> LiveLocalDatasource::getChannelCategoryId(QString channelId) {
    return database_->live().getChannelCategoryId(std::move(channelId));
}

QCoro::Task<std::optional<QString>> LiveLocalDatasource::getChannelName(QString channelId) {
    return database_->live().getChannelNameById(std::move(channelId));
}
