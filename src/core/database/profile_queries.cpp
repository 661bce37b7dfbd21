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

QCoro::Task<qint64> ProfileQueries::deleteProfileById(qint64 id) {
    return db_.run([id](C& c) { return c.deleteWhere(ProfileData::table(), "id = ?", {id}); });
}
