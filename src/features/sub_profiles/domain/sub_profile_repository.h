#pragma once

#include "core/sub_profile/sub_profile.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <optional>

class SubProfileRepository {
public:
    virtual ~SubProfileRepository() = default;

    // Oldest first.
    virtual QCoro::Task<QList<SubProfile>> getSubProfiles(qint64 profileId) = 0;
    virtual QCoro::Task<SubProfile> createSubProfile(qint64 profileId, QString name, QString avatarId,
                                                     bool isChild = false,
                                                     std::optional<quint32> accentColorValue = std::nullopt,
                                                     QStringList genrePreferences = {}) = 0;
    // Keeps the owner, the active flag and the creation time; no colour clears the stored one.
    virtual QCoro::Task<> updateSubProfile(SubProfile profile) = 0;
    virtual QCoro::Task<> deleteSubProfile(qint64 subProfileId) = 0;
    virtual QCoro::Task<> switchSubProfile(qint64 profileId, qint64 subProfileId) = 0;
};
