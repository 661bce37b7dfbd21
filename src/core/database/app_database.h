#pragma once

#include "core/database/database_executor.h"
#include "core/database/query_stream.h"
#include "core/database/table_info.h"
#include "core/database/tables.h"

#include <array>
#include <functional>
#include <memory>

class CatalogueQueries;
class Clock;
class GameQueries;
class GuideQueries;
class LiveQueries;
class PageKeys;
class ProfileQueries;
class SocialQueries;
class ViewerQueries;

// The one database of the process: the SQLite file "korvalune.db" in the documents folder, opened by the
// first statement on the background worker, created or upgraded to schema version 7 there. Every stored
// profile, catalogue, history, social and game row goes through it, by the area objects it hands out, which all
// run on its one pair of workers. Operations return at once and resume their caller on the UI thread; watched
// reads deliver again after each committed write to their tables.
class AppDatabase : public DatabaseExecutor {
public:
    static constexpr int schemaVersion = 7;
    // The most rows a name search gives per kind: the first ones by name, all a screen can show of a
    // query as short as one letter, which may match most of a catalogue of hundreds of thousands.
    static constexpr qint64 kSearchLimit = 500;

    AppDatabase();
    // `pathProvider` is asked for the file's path when the connection opens (default: the documents folder).
    explicit AppDatabase(std::shared_ptr<Clock> clock, std::function<QString()> pathProvider = {});
    ~AppDatabase() override;

    // Stored addresses never keep provider credentials; the history's content ids pass through this
    // (the providers' StreamUrlBuilder::stripCredentials) on their way to viewers(). Identity until set.
    void setCredentialStripper(std::function<QString(const QString&)> strip);

    // ---- table objects (made on first use) ----
    const $ProfilesTable& profiles() const;
    const $ChannelsTable& channels() const;
    const $VodItemsTable& vodItems() const;
    const $SeriesItemsTable& seriesItems() const;
    const $EpgProgramsTable& epgPrograms() const;
    const $SubProfilesTable& subProfiles() const;
    const $SubProfileFavoritesTableTable& subProfileFavoritesTable() const;
    const $SubProfileHistoryTableTable& subProfileHistoryTable() const;
    const $FriendsTable& friends() const;
    const $FriendCodesTable& friendCodes() const;
    const $FriendActivitiesTable& friendActivities() const;
    const $FriendRecommendationsTable& friendRecommendations() const;
    const $ChallengesTable& challenges() const;
    const $SeasonProgressTableTable& seasonProgressTable() const;
    const $OwnedCosmeticsTable& ownedCosmetics() const;
    const $FriendStatsTableTable& friendStatsTable() const;

    // ---- generic operations ----
    // Opens the file now rather than at the first statement, so start-up learns before any screen whether
    // it can be used (UnreadableDatabaseException when it cannot be read at all); a second call does nothing.
    QCoro::Task<> open();
    // Whether the opening found the disk full (see DatabaseConnection::openedShortOfRoom).
    QCoro::Task<bool> openedShortOfRoom();
    // Every row of a table (the leaderboard's read of all friends).
    template <class Row>
    QCoro::Task<QList<Row>> selectAll() {
        const QByteArray sql = QByteArray("SELECT * FROM \"") + Row::table().sqlName + '"';
        return read([sql](DatabaseConnection& c) { return c.selectRows<Row>(sql); });
    }
    // Plain insert of a partial row (or row value); returns the new row id.
    template <class V>
    QCoro::Task<qint64> insertRow(V value) {
        return run([value = std::move(value)](DatabaseConnection& c) { return c.insert(value); });
    }
    // Fixed SQL run unchanged with no change notice (the migrations' kind of statement).
    QCoro::Task<> customStatement(QByteArray sql);
    // A raw select with bound values; `readsFrom` names the tables it reads for the watched form.
    QCoro::Task<std::vector<SqlRow>> customSelect(QByteArray sql, SqlArgs args = {});
    QueryStream<std::vector<SqlRow>> watchCustomSelect(QByteArray sql, SqlArgs args, TableSet readsFrom);
    // Several statements as one unit on the worker: all or nothing, statements from outside wait, one change
    // notice after the commit. A batch is the same.
    template <class F>
    auto transaction(F fn) {
        return run(
            [fn = std::move(fn)](DatabaseConnection& c) mutable { return c.transaction([&] { return fn(c); }); });
    }
    template <class F>
    auto batch(F fn) {
        return transaction(std::move(fn));
    }
    template <class Row>
    QueryStream<QList<Row>> watchRows(TableSet tables, QByteArray sql, SqlArgs args = {}) {
        return QueryStream<QList<Row>>(this, tables,
                                       [sql = std::move(sql), args = std::move(args)](DatabaseConnection& c) {
                                           return c.selectRows<Row>(sql, args);
                                       });
    }

    // ---- the operations by area, all on this database's workers ----
    // Each area is declared in its own header (profile_queries.h, live_queries.h, ...), included by the files
    // that use it. A transaction over tables of several areas goes through transaction() above.
    ProfileQueries& providerProfiles();
    LiveQueries& live();
    CatalogueQueries& catalogue();
    GuideQueries& guide();
    ViewerQueries& viewers();
    SocialQueries& social();
    GameQueries& game();

private:
    template <class T>
    const T& tableObject(int ordinal) const;

    std::shared_ptr<Clock> clock_;
    mutable std::array<std::unique_ptr<TableInfo>, tables::count> tables_;
    std::unique_ptr<PageKeys> pageKeys_;
    std::unique_ptr<ProfileQueries> profiles_;
    std::unique_ptr<LiveQueries> live_;
    std::unique_ptr<CatalogueQueries> catalogue_;
    std::unique_ptr<GuideQueries> guide_;
    std::unique_ptr<ViewerQueries> viewers_;
    std::unique_ptr<SocialQueries> social_;
    std::unique_ptr<GameQueries> game_;
};
