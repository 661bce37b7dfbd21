#pragma once

#include "core/catalogue/activity_log_entry.h"
#include "core/database/tables.h"
#include "core/sub_profile/sub_profile_stats.h"

#include <QMap>
#include <QSet>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class DatabaseExecutor;

// The viewers of a provider profile (the `sub_profiles` table) with their favourites and history, and the
// activity log read across the watched channels, movies and series.
class ViewerQueries {
public:
    ViewerQueries(DatabaseExecutor& executor, std::shared_ptr<Clock> clock);

    // Stored addresses never keep provider credentials; the history's content ids pass through this.
    // Identity until set.
    void setCredentialStripper(std::function<QString(const QString&)> strip);

    QCoro::Task<QList<SubProfileData>> getSubProfiles(qint64 profileId);
    QCoro::Task<std::optional<SubProfileData>> getActiveSubProfile(qint64 profileId);
    QCoro::Task<qint64> insertSubProfile(SubProfilesCompanion subProfile);
    QCoro::Task<qint64> updateSubProfile(SubProfilesCompanion subProfile);
    // Activates a sub-profile of that provider profile only; false (and nothing changed) for any other id.
    QCoro::Task<bool> setActiveSubProfile(qint64 profileId, qint64 subProfileId);
    QCoro::Task<> deleteSubProfileData(qint64 subProfileId);
    QCoro::Task<QList<SubProfileFavoriteData>> getSubProfileFavorites(qint64 subProfileId);
    QCoro::Task<> upsertSubProfileHistory(qint64 subProfileId, QString contentId, QString contentType,
                                          qint64 watchedSeconds, std::optional<QString> contentCover,
                                          QString contentName, qint64 positionSecs);
    QCoro::Task<QList<SubProfileHistoryData>> getAllHistoryForProfile(qint64 profileId);
    QCoro::Task<QMap<qint64, SubProfileStats>> getStatsPerSubProfile(qint64 profileId);

    // ---- activity log ----
    QCoro::Task<QList<ActivityLogEntry>> getActivityLog();
    // The channels, movies and series watched, newest first, without the rows of the `excluded` categories.
    QCoro::Task<QList<ActivityLogEntry>> getActivityLog(QSet<QString> excluded);

private:
    DatabaseExecutor& db_;
    std::shared_ptr<Clock> clock_;
    std::function<QString(const QString&)> strip_;
};
