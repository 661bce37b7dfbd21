#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;
class DatabaseConnection;
struct XXH3_state_s;
struct ProfileData;

// A digest of the last provider answer written into each catalogue table, kept beside the catalogue in
// the same file: a refresh whose answer is byte for byte the last one written (for the same profile,
// account and category) has nothing to change and writes nothing. The table holds at most one digest per
// catalogue table, whatever the profile: any other write of that table (another profile's refresh, a
// detail page's own values) replaces or forgets it, so a match always means the stored rows are the ones
// that answer made.
namespace catalogue_digest {

// The digest of `body` together with what else decides the rows made from it (profile, address, user
// name and password, category): hex text, safe to store.
QByteArray of(QByteArrayView body, const QStringList& context);

// The same digest built from the records a client already decoded (the kinds whose answers do not reach
// the catalogue as bytes): every field goes in with its length, and an absent value apart from an empty one.
class Builder {
public:
    explicit Builder(const QStringList& context);
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    void add(const QString& field);
    void add(const std::optional<QString>& field);
    void add(qint64 field);
    void addBytes(QByteArrayView field);
    QByteArray result();

private:
    friend QByteArray of(QByteArrayView body, const QStringList& context);
    void feed(const void* data, qsizetype size);
    XXH3_state_s* state_;
};

// Whether `digest` is the one stored for the table (`kind`: "channels", "vod_items", "series_items")
// and profile, and the table still holds rows of that profile. Runs on a database worker; it only reads.
bool matches(DatabaseConnection& c, const char* kind, qint64 profileId, const QByteArray& digest);
// Replaces the table's digest of that profile; run in the transaction that writes the rows, so both commit
// together.
void store(DatabaseConnection& c, const char* kind, qint64 profileId, const QByteArray& digest);
// Forgets the table's digest of a profile (of the active one when not named): its next refresh writes
// whatever it receives.
void forget(DatabaseConnection& c, const char* kind, qint64 profileId);
void forget(DatabaseConnection& c, const char* kind);

// What a refresh of `action` for that profile and category stores: the parts the digest covers.
QStringList context(const ProfileData& profile, const QString& action, const std::optional<QString>& categoryId);
// of() on a pool thread: tens of megabytes are never hashed on the UI thread.
QCoro::Task<QByteArray> ofOffThread(QByteArray body, QStringList context);
// matches() on the reading connection, beside any write in progress.
QCoro::Task<bool> isStored(std::shared_ptr<AppDatabase> database, const char* kind, qint64 profileId,
                           QByteArray digest);

// What a write of refreshed rows stamps beside them: the digest of the answer they came from, or none
// (the table's digest is then forgotten).
struct Stamp {
    qint64 profileId = 0;
    QByteArray digest;
};
// In the writing transaction: a batch of `rows` rows stamps the table; an empty batch changed nothing
// and leaves the stored digest as it is.
void afterWrite(DatabaseConnection& c, const char* kind, qsizetype rows, const Stamp& stamp);
// The profile whose catalogue a write with that stamp fills: the active one, which the reads show. A stamp of
// another profile (its refresh outlived a switch) throws: nothing of it is written.
qint64 profileOf(const DatabaseConnection& c, const Stamp& stamp);
// Throws the same way when `profile`, the one a refresh began to fill, is no longer the active one.
void checkStillActive(const DatabaseConnection& c, qint64 profile);

} // namespace catalogue_digest
