#pragma once

#include "core/database/app_database.h"
#include "core/gamification/challenge_service.h"
#include "core/gamification/season_service.h"
#include "core/stats/stats_tracker.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable Qt values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The three game services over a real database file in an empty data root, an in-memory preferences store
// and one fake clock. The binaries also run under TZ=Europe/Paris, where clocks change on 29 March and
// 25 October 2026.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 1, 14), QTime(12, 0)));
        db = std::make_shared<AppDatabase>(clock);
        prefs = std::make_shared<PreferencesStore>();
        challenges = std::make_shared<ChallengeService>(db, prefs, clock);
        season = std::make_shared<SeasonService>(db);
        stats = std::make_shared<StatsTracker>(prefs, challenges, season, clock);
    }
    void TearDown() override {
        drainEvents();
        stats.reset();
        season.reset();
        challenges.reset();
        db.reset();
        Folders::setRoot({});
    }

    void at(QDate date, QTime time) { clock->setNow(QDateTime(date, time)); }

    // A challenge row as a draw would store it, expiring in a day unless told otherwise.
    qint64 addChallenge(const QString& key, qint64 target, const QString& type = "daily", qint64 current = 0,
                        bool completed = false, const QString& rewardType = "xp", const QString& rewardId = "",
                        qint64 amount = 50) {
        auto row =
            ChallengesCompanion::insert(type, key, target, rewardType, rewardId, clock->now().addDays(1), amount);
        row.currentValue = current;
        row.isCompleted = completed;
        return runTask(db->insertRow(row));
    }
    ChallengeData challengeRow(qint64 id) {
        for (const auto& row : runTask(db->selectAll<ChallengeData>()))
            if (row.id == id) return row;
        ADD_FAILURE() << "no challenge " << id;
        return {};
    }
    QList<OwnedCosmeticData> owned() { return runTask(db->selectAll<OwnedCosmeticData>()); }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<PreferencesStore> prefs;
    std::shared_ptr<ChallengeService> challenges;
    std::shared_ptr<SeasonService> season;
    std::shared_ptr<StatsTracker> stats;
};
