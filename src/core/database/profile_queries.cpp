#include "core/database/profile_queries.h"

#include "core/database/query_support.h"

using namespace query_support;

ProfileQueries::ProfileQueries(DatabaseExecutor& executor) : db_(executor) {}

QCoro::Task<QList<ProfileData>> ProfileQueries::getProfiles() { return watchProfiles().first(); }

QueryStream<QList<ProfileData>> ProfileQueries::watchProfiles() {
    return watchRows<ProfileData>(db_, bit(tables::profiles), "SELECT * FROM profiles ORDER BY created_at DESC");
}

QCoro::Task<std::optional<ProfileData>> ProfileQueries::getActiveProfile() {
    return db_.read(
        [](C& c) { return c.selectSingleOrNull<ProfileData>("SELECT * FROM profiles WHERE is_active = 1"); });
}

QCoro::Task<std::optional<ProfileData>> ProfileQueries::getProfileById(qint64 id) {
    return db_.read(
        [id](C& c) { return c.selectSingleOrNull<ProfileData>("SELECT * FROM profiles WHERE id = ?", {id}); });
}

QCoro::Task<qint64> ProfileQueries::insertProfile(ProfilesCompanion profile) {
    return db_.run([profile = std::move(profile)](C& c) { return c.insert(profile); });
}

QCoro::Task<> ProfileQueries::setActiveProfile(qint64 id) {
    return db_.run([id](C& c) {
        c.transaction([&] {
            c.execute("UPDATE profiles SET is_active = 0", {}, bit(tables::profiles));
            c.execute("UPDATE profiles SET is_active = 1 WHERE id = ?", {id}, bit(tables::profiles));
        });
    });
}

QCoro::Task<qint64> ProfileQueries::updateProfilePassword(qint64 id) {
    return db_.run([id](C& c) {
        ProfilesCompanion marker;
        marker.password = QStringLiteral("__SECURED__");
        return c.update(marker, "id = ?", {id});
    });
}

namespace {

// A row belongs to a provider profile by the name of its key column, so a table added later with one of them goes
// with its profile without a change here: "profile_id" names the profile itself (its catalogue, guide, digests,
// unfinished loads and viewers), "sub_profile_id" and "from_sub_profile_id" one of its viewers, "friend_id" and
// "to_friend_id" a friend of one of them.
const char* ownerOf(const QByteArray& column) {
    if (column == "friend_id" || column == "to_friend_id") return "friend";
    if (column == "sub_profile_id" || column == "from_sub_profile_id") return "viewer";
    if (column == "profile_id") return "profile";
    return nullptr;
}

struct KeyColumn {
    QByteArray table;
    QByteArray column;
    TableSet bit = 0;
};

// The tables of the file holding a column of `owner`, the change notice each write gives.
std::vector<KeyColumn> keyColumns(C& c, const char* owner) {
    std::vector<KeyColumn> out;
    for (const SqlRow& row : c.select("SELECT m.name AS t, p.name AS k FROM sqlite_master m, pragma_table_info(m.name) "
                                      "p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                      "ORDER BY m.rowid, p.cid")) {
        const QByteArray column = row.readString("k").toUtf8();
        const char* found = ownerOf(column);
        if (!found || qstrcmp(found, owner) != 0) continue;
        KeyColumn key{row.readString("t").toUtf8(), column};
        for (int t = 0; t < tables::count; ++t)
            if (key.table == tables::definition(t).sqlName) key.bit = bit(t);
        out.push_back(std::move(key));
    }
    return out;
}

// Friends first, then viewers, then the profile's own rows: each step finds what it deletes through the rows the
// next one deletes.
qint64 removeProfile(C& c, qint64 id) {
    const QByteArray viewers = "SELECT id FROM sub_profiles WHERE profile_id = ?";
    const QByteArray friends = "SELECT id FROM friends WHERE sub_profile_id IN (" + viewers + ')';
    for (const KeyColumn& key : keyColumns(c, "friend"))
        c.execute("DELETE FROM \"" + key.table + "\" WHERE \"" + key.column + "\" IN (" + friends + ')', {id}, key.bit);
    for (const KeyColumn& key : keyColumns(c, "viewer"))
        c.execute("DELETE FROM \"" + key.table + "\" WHERE \"" + key.column + "\" IN (" + viewers + ')', {id}, key.bit);
    for (const KeyColumn& key : keyColumns(c, "profile"))
        search_index::deleteProfileRows(c, key.table.constData(), id, key.bit);
    return c.deleteWhere(ProfileData::table(), "id = ?", {id});
}

} // namespace

QCoro::Task<qint64> ProfileQueries::deleteProfileById(qint64 id) {
    return db_.run([id](C& c) { return c.transaction([&] { return removeProfile(c, id); }); });
}
