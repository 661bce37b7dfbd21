#include "core/catalogue/catalogue_digest.h"

#include "core/database/app_database.h"
#include "core/database/database_connection.h"

#include <xxhash.h>

#include <new>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue_digest {

namespace {

void ensureTable(DatabaseConnection& c) {
    c.executeRaw("CREATE TABLE IF NOT EXISTS catalogue_digests (kind TEXT NOT NULL, profile_id INTEGER NOT NULL, "
                 "digest TEXT NOT NULL, PRIMARY KEY (kind, profile_id))");
}

bool known(const char* kind) {
    return qstrcmp(kind, "channels") == 0 || qstrcmp(kind, "vod_items") == 0 || qstrcmp(kind, "series_items") == 0;
}

} // namespace

// Only tells one answer from the next of the same server, so a fast non-cryptographic hash does: XXH3's 128
// bits take a 40 MB answer in a few milliseconds, where BLAKE2b took about a hundred. It gives the same digest in
// every process and on every machine, as a digest kept beside the catalogue must; one stored under another
// algorithm matches nothing, so that answer is written once.
namespace {

QByteArray hex(XXH3_state_t* state) {
    const XXH128_hash_t h = XXH3_128bits_digest(state);
    return QByteArray::number(quint64(h.high64), 16).rightJustified(16, '0') +
           QByteArray::number(quint64(h.low64), 16).rightJustified(16, '0');
}

} // namespace

QByteArray of(QByteArrayView body, const QStringList& context) {
    Builder head(context);
    head.feed(body.data(), body.size());
    return head.result();
}

Builder::Builder(const QStringList& context) : state_(XXH3_createState()) {
    if (!state_) throw std::bad_alloc();
    XXH3_128bits_reset(state_);
    for (const QString& part : context) add(part);
}

Builder::~Builder() { XXH3_freeState(state_); }

void Builder::feed(const void* data, qsizetype size) { XXH3_128bits_update(state_, data, size_t(size)); }

// The length goes first, so one field never runs into the next; an absent one is a length no text has.
void Builder::addBytes(QByteArrayView field) {
    const quint64 length = quint64(field.size());
    feed(&length, sizeof length);
    feed(field.data(), field.size());
}

// A text by its UTF-16 code units: no conversion, and the same text always gives the same bytes.
void Builder::add(const QString& field) {
    addBytes(QByteArrayView(reinterpret_cast<const char*>(field.constData()), field.size() * qsizetype(sizeof(QChar))));
}

void Builder::add(const std::optional<QString>& field) {
    if (field) {
        add(*field);
        return;
    }
    const quint64 absent = ~quint64(0);
    feed(&absent, sizeof absent);
}

void Builder::add(qint64 field) { addBytes(QByteArrayView(reinterpret_cast<const char*>(&field), sizeof field)); }

QByteArray Builder::result() { return hex(state_); }

bool matches(DatabaseConnection& c, const char* kind, qint64 profileId, const QByteArray& digest) {
    if (!known(kind) || digest.isEmpty()) return false;
    // Kept under the profile whose catalogue the connection shows, as the writes keep it.
    const qint64 active = c.catalogueProfile();
    if (profileId > 0 && active != 0 && active != profileId) return false;
    // Only reads: it runs on the reading connection, which cannot make the table (none yet: nothing stored).
    const auto table = c.select("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'catalogue_digests'");
    if (table.empty()) return false;
    const auto rows = c.select("SELECT digest FROM catalogue_digests WHERE kind = ? AND profile_id = ?",
                               {QString::fromLatin1(kind), active});
    if (rows.empty() || rows.front().readString("digest") != QString::fromLatin1(digest)) return false;
    // A table emptied some other way is filled again whatever the digest says.
    const auto any =
        c.select(QByteArray("SELECT EXISTS (SELECT 1 FROM ") + kind + " WHERE profile_id = ?) AS n", {active});
    return !any.empty() && any.front().readInt("n") == 1;
}

void store(DatabaseConnection& c, const char* kind, qint64 profileId, const QByteArray& digest) {
    if (!known(kind)) return;
    ensureTable(c);
    c.execute("INSERT OR REPLACE INTO catalogue_digests (kind, profile_id, digest) VALUES (?, ?, ?)",
              {QString::fromLatin1(kind), profileId, QString::fromLatin1(digest)});
}

void forget(DatabaseConnection& c, const char* kind, qint64 profileId) {
    if (!known(kind)) return;
    ensureTable(c);
    c.execute("DELETE FROM catalogue_digests WHERE kind = ? AND profile_id = ?",
              {QString::fromLatin1(kind), profileId});
}

void forget(DatabaseConnection& c, const char* kind) { forget(c, kind, c.catalogueProfile()); }

qint64 profileOf(const DatabaseConnection& c, const Stamp& stamp) {
    const qint64 active = c.catalogueProfile();
    // A refresh that outlived its profile's turn (another one chosen meanwhile) writes nothing.
    if (stamp.profileId > 0 && active != 0 && active != stamp.profileId)
        throw DatabaseStateException(QStringLiteral("Another profile became active during the refresh"));
    return active;
}

void checkStillActive(const DatabaseConnection& c, qint64 profile) {
    if (c.catalogueProfile() != profile)
        throw DatabaseStateException(QStringLiteral("Another profile became active during the refresh"));
}

QStringList context(const ProfileData& profile, const QString& action, const std::optional<QString>& categoryId) {
    return {QString::number(profile.id),   profile.url, profile.username, profile.password, action,
            categoryId.value_or(QString())};
}

QCoro::Task<QByteArray> ofOffThread(QByteArray body, QStringList context) {
    auto future =
        QtConcurrent::run([body = std::move(body), context = std::move(context)] { return of(body, context); });
    const QByteArray digest = co_await future;
    co_return digest;
}

QCoro::Task<bool> isStored(std::shared_ptr<AppDatabase> database, const char* kind, qint64 profileId,
                           QByteArray digest) {
    // On the reading connection: a refresh of one catalogue never waits here behind another's long write.
    auto task = database->read([kind, profileId, digest = std::move(digest)](DatabaseConnection& c) {
        return matches(c, kind, profileId, digest);
    });
    const bool stored = co_await task;
    co_return stored;
}

void afterWrite(DatabaseConnection& c, const char* kind, qsizetype rows, const Stamp& stamp) {
    if (rows == 0) return;
    if (stamp.digest.isEmpty()) forget(c, kind, profileOf(c, stamp));
    else store(c, kind, profileOf(c, stamp), stamp.digest);
}

} // namespace catalogue_digest
