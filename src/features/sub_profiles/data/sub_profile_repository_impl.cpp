/*
 * Translates between sub-profile rows and the entities the rest of the feature works with. Reads
 * go row by row through toEntity, and writes build a companion row whose colour and genre list are
 * first put in their stored forms. Both directions must stay in step, since a genre list written
 * by encodeGenres has to be readable by decodeGenres. Deleting and switching need no translation
 * and go straight to the datasource.
 */
#include "features/sub_profiles/data/sub_profile_repository_impl.h"

#include "features/sub_profiles/data/sub_profile_local_datasource.h"
#include "platform/clock.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace {

// Widens the colour without changing its value: 0xFF112233 becomes 4279312947, which a signed
// 32-bit integer could not hold as a positive number. toEntity narrows it back.
std::optional<qint64> storedColour(const std::optional<quint32>& colour) {
    if (!colour) return std::nullopt;
    return qint64(*colour);
}

SubProfile toEntity(const SubProfileData& row) {
    SubProfile p;
    p.id = row.id;
    p.profileId = row.profileId;
    p.name = row.name;
    p.avatarId = row.avatarId;
    p.isChild = row.isChild;
    if (row.accentColorValue) p.accentColorValue = quint32(*row.accentColorValue);
    p.genrePreferences = SubProfileRepositoryImpl::decodeGenres(row.genrePreferences);
    p.isActive = row.isActive;
    p.createdAt = row.createdAt;
    return p;
}

} // namespace

// A null clock falls back to the system one, so clock_ can be used without a check.
SubProfileRepositoryImpl::SubProfileRepositoryImpl(std::shared_ptr<SubProfileLocalDatasource> local,
                                                   std::shared_ptr<Clock> clock)
    : local_(std::move(local)), clock_(clock ? std::move(clock) : Clock::system()) {}

QString SubProfileRepositoryImpl::encodeGenres(const QStringList& genres) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(genres)).toJson(QJsonDocument::Compact));
}

QStringList SubProfileRepositoryImpl::decodeGenres(const QString& text) {
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Text that parses but is an object is refused like broken JSON. `["action","kids"]` gives two
    // ids, and `[]` gives an empty list.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw std::runtime_error("FormatException: genre_preferences is not a JSON list");
    QStringList out;
    for (const auto& v : doc.array()) {
        if (!v.isString())
            throw std::runtime_error("FormatException: genre_preferences holds a value that is not text");
        out << v.toString();
    }
    return out;
}

QCoro::Task<QList<SubProfile>> SubProfileRepositoryImpl::getSubProfiles(qint64 profileId) {
    const auto rows = co_await local_->getSubProfiles(profileId);
    QList<SubProfile> out;
    out.reserve(rows.size());
    // decodeGenres may throw here, so one row with an unreadable genre list fails the whole read
    // instead of being skipped.
    for (const auto& row : rows) out << toEntity(row);
    co_return out;
}

QCoro::Task<SubProfile> SubProfileRepositoryImpl::createSubProfile(qint64 profileId, QString name, QString avatarId,
                                                                   bool isChild,
                                                                   std::optional<quint32> accentColorValue,
                                                                   QStringList genrePreferences) {
    // The parameters are copied rather than moved into the row, because the returned entity is
    // built from them once the insert has finished.
    const qint64 id = co_await local_->insertSubProfile(SubProfilesCompanion::insert(
        profileId, name, avatarId, isChild, storedColour(accentColorValue), encodeGenres(genrePreferences)));
    SubProfile p;
    p.id = id;
    p.profileId = profileId;
    p.name = name;
    p.avatarId = avatarId;
    p.isChild = isChild;
    p.accentColorValue = accentColorValue;
    p.genrePreferences = genrePreferences;
    // A new viewer is reported inactive; making it the active one takes a separate
    // switchSubProfile call.
    p.isActive = false;
    // The time comes from the clock after the insert and is not read back from the row, so do not
    // rely on it matching the stored value exactly.
    p.createdAt = clock_->now();
    co_return p;
}

QCoro::Task<> SubProfileRepositoryImpl::updateSubProfile(SubProfile profile) {
    SubProfilesCompanion row;
    // The id selects the row. The owner, active flag and creation time are left unset in the
    // companion, so whatever the passed entity holds for them is ignored.
    row.id = profile.id;
    row.name = profile.name;
    row.avatarId = profile.avatarId;
    row.isChild = profile.isChild;
    row.accentColorValue = storedColour(profile.accentColorValue);
    row.genrePreferences = encodeGenres(profile.genrePreferences);
    co_await local_->updateSubProfile(std::move(row));
}

QCoro::Task<> SubProfileRepositoryImpl::deleteSubProfile(qint64 subProfileId) {
    return local_->deleteSubProfile(subProfileId);
}

QCoro::Task<> SubProfileRepositoryImpl::switchSubProfile(qint64 profileId, qint64 subProfileId) {
    return local_->setActiveSubProfile(profileId, subProfileId);
}
