#pragma once

#include "core/friends/friend_entities.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>

class ApiClient;
class AppDatabase;
class Clock;
class PreferencesStore;
class SubProfileService;
class ViewerIdentity;

// The three weekly rankings. Each asks the account service first while signed in; when that fails or
// gives an empty board, the friends board is built from the stored friend statistics and the regional and
// world boards are generated around the user's own week. Generated boards depend only on the ISO week and
// the user's minutes, so every installation draws the same board. Only errors of the local fallback
// (database, preferences) reach the caller.
class LeaderboardService {
public:
    struct Generated {
        int players;
        const QStringList& names;
        quint32 seed;
        double spread;
    };

    LeaderboardService(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                       std::shared_ptr<ApiClient> api, std::shared_ptr<Clock> clock);

    // The user's own row then shows the name and avatar shown everywhere else for the one watching.
    void setIdentity(std::shared_ptr<ViewerIdentity> identity) { identity_ = std::move(identity); }
    // The friends board is the friends of the viewer watching, as the friends screen lists them (none chosen: the
    // friends kept without a viewer).
    void setViewers(std::shared_ptr<SubProfileService> viewers) { viewers_ = std::move(viewers); }

    QCoro::Task<QList<LeaderboardEntry>> getWorldLeaderboard();
    QCoro::Task<QList<LeaderboardEntry>> getRegionalLeaderboard();
    QCoro::Task<QList<LeaderboardEntry>> getFriendLeaderboard();

    static const QStringList& worldNames();
    static const QStringList& regionalNames();
    static const QStringList& avatarIds();
    static int isoWeek(QDate date);
    // The entries of a server answer; throws std::runtime_error when a field has the wrong JSON type.
    static QList<LeaderboardEntry> parseBoard(const QJsonObject& answer);
    // The generated players of one board around `userMinutes`, unranked, in draw order.
    static QList<LeaderboardEntry> generatePlayers(const Generated& board, qint64 userMinutes);
    // Sorted by week minutes, most first (ties keep their order), and numbered from 1.
    static QList<LeaderboardEntry> ranked(QList<LeaderboardEntry> entries);
    static int levelFor(qint64 weekMinutes);

    qint64 userWeekMinutes() const;
    LeaderboardEntry currentUserEntry(qint64 weekMinutes) const;
    QList<LeaderboardEntry> generatedBoard(bool world) const;
    QCoro::Task<QList<LeaderboardEntry>> localFriendsBoard();

private:
    QCoro::Task<std::optional<QList<LeaderboardEntry>>> fromServer(bool friendsOnly, int limit, QString failureLine);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ApiClient> api_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<ViewerIdentity> identity_;
    std::shared_ptr<SubProfileService> viewers_;
};
