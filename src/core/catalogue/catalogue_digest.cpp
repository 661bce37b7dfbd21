#include "core/catalogue/catalogue_digest.h"

#include "core/database/app_database.h"
#include "core/database/database_connection.h"

#include <QCryptographicHash>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue_digest {

namespace {

void ensureTable(DatabaseConnection& c) {
    c.executeRaw("CREATE TABLE IF NOT EXISTS catalogue_digests (kind TEXT NOT NULL PRIMARY KEY, "
                 "profile_id INTEGER NOT NULL, digest TEXT NOT NULL)");
}

bool known(const char* kind) {
    return qstrcmp(kind, "channels") == 0 || qstrcmp(kind, "vod_items") == 0 || qstrcmp(kind, "series_items") == 0;
}

// Only tells one answer from the next of the same server: BLAKE2b takes a 40 MB answer in under half
// SHA-256's time. A digest stored under another algorithm matches nothing, so that answer is written once.
constexpr auto kAlgorithm = QCryptographicHash::Blake2b_256;

} // namespace

QByteArray of(QByteArrayView body, const QStringList& context) {
    QCryptographicHash hash(kAlgorithm);
    for (const QString& part : context) {
        const QByteArray bytes = part.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    hash.addData(body);
    return hash.result().toHex();
}

Builder::Builder(const QStringList& context) : hash_(std::make_unique<QCryptographicHash>(kAlgorithm)) {
    hash_->addData("records\n");
    for (const QString& part : context) add(part);
}

Builder::~Builder() = default;

void Builder::add(const QString& field) { addBytes(field.toUtf8()); }

void Builder::addBytes(QByteArrayView field) {
    hash_->addData(QByteArray::number(field.size()) + ':');
    hash_->addData(field);
}

void Builder::add(const std::optional<QString>& field) {
    if (field) add(*field);
    else hash_->addData("-");
}

void Builder::add(qint64 field) { add(QString::number(field)); }

QByteArray Builder::result() { return hash_->result().toHex(); }

bool matches(DatabaseConnection& c, const char* kind, qint64 profileId, const QByteArray& digest) {
    if (!known(kind) || digest.isEmpty()) return false;
    // Only reads: it runs on the reading connection, which cannot make the table (none yet: nothing stored).
    const auto table = c.select("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'catalogue_digests'");
    if (table.empty()) return false;
    const auto rows = c.select("SELECT digest FROM catalogue_digests WHERE kind = ? AND profile_id = ?",
                               {QString::fromLatin1(kind), profileId});
    if (rows.empty() || rows.front().readString("digest") != QString::fromLatin1(digest)) return false;
    // A table emptied some other way is filled again whatever the digest says.
    const auto any = c.select(QByteArray("SELECT EXISTS (SELECT 1 FROM ") + kind + ") AS n");
    return !any.empty() && any.front().readInt("n") == 1;
}

void store(DatabaseConnection& c, const char* kind, qint64 profileId, const QByteArray& digest) {
    if (!known(kind)) return;
    ensureTable(c);
    c.execute("INSERT OR REPLACE INTO catalogue_digests (kind, profile_id, digest) VALUES (?, ?, ?)",
              {QString::fromLatin1(kind), profileId, QString::fromLatin1(digest)});
}

void forget(DatabaseConnection& c, const char* kind) {
    if (!known(kind)) return;
    ensureTable(c);
    c.execute("DELETE FROM catalogue_digests WHERE kind = ?", {QString::fromLatin1(kind)});
}

QStringList context(const ProfileData& profile, const QString& action, const std::optional<QString>& categoryId) {
    return {QString::number(profile.id), profile.url,    profile.username,
            profile.password,            action,         categoryId.value_or(QString())};
}

QCoro::Task<QByteArray> ofOffThread(QByteArray body, QStringList context) {
    auto future = QtConcurrent::run([body = std::move(body), context = std::move(context)] { return of(body, context); });
    const QByteArray digest = co_await future;
    co_return digest;
}

QCoro::Task<bool> isStored(std::shared_ptr<AppDatabase> database, const char* kind, qint64 profileId, QByteArray digest) {
    // On the reading connection: a refresh of one catalogue never waits here behind another's long write.
    auto task = database->read(
        [kind, profileId, digest = std::move(digest)](DatabaseConnection& c) { return matches(c, kind, profileId, digest); });
    const bool stored = co_await task;
    co_return stored;
}

void afterWrite(DatabaseConnection& c, const char* kind, qsizetype rows, const Stamp& stamp) {
    if (rows == 0) return;
    if (stamp.digest.isEmpty()) forget(c, kind);
    else store(c, kind, stamp.profileId, stamp.digest);
}

} // namespace catalogue_digest
