/*
 * Declares the repository that stands between the sub-profile screens and the local datasource,
 * turning rows into entities and back. The genre conversions are static and public, so they can be
 * used without an instance.
 */
#pragma once

#include "features/sub_profiles/domain/sub_profile_repository.h"

#include <memory>

// Forward declarations are enough, since both classes are held only through shared pointers.
class Clock;
class SubProfileLocalDatasource;

class SubProfileRepositoryImpl final : public SubProfileRepository {
public:
    // The clock is optional: the constructor replaces a null one with the system clock. It
    // supplies the creation time of newly made entities.
    explicit SubProfileRepositoryImpl(std::shared_ptr<SubProfileLocalDatasource> local,
                                      std::shared_ptr<Clock> clock = {});

    QCoro::Task<QList<SubProfile>> getSubProfiles(qint64 profileId) override;
    QCoro::Task<SubProfile> createSubProfile(qint64 profileId, QString name, QString avatarId, bool isChild,
                                             std::optional<quint32> accentColorValue,
                                             QStringList genrePreferences) override;
    QCoro::Task<> updateSubProfile(SubProfile profile) override;
    QCoro::Task<> deleteSubProfile(qint64 subProfileId) override;
    QCoro::Task<> switchSubProfile(qint64 profileId, qint64 subProfileId) override;

    // The stored form of a genre list, and back (throws on a text that is not a JSON list of texts).
    static QString encodeGenres(const QStringList& genres);
    static QStringList decodeGenres(const QString& text);

private:
    std::shared_ptr<SubProfileLocalDatasource> local_;
    std::shared_ptr<Clock> clock_;
};
