#pragma once

#include "core/database/app_database.h"
#include "features/friends/data/friend_local_datasource.h"
#include "platform/folders.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A real database file in an empty data root, a fake clock and the friends data source over them.
class FriendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
        db = std::make_shared<AppDatabase>(clock);
        local = std::make_shared<FriendLocalDatasource>(db, clock);
    }
    void TearDown() override {
        drainEvents();
        local.reset();
        db.reset();
        Folders::setRoot({});
    }

    qint64 addRow(qint64 subProfileId, const QString& code, const QString& status, bool demo = false) {
        auto row = FriendsCompanion::insert(subProfileId, code, "Ami " + code, {}, status, {}, demo);
        return runTask(db->insertRow(row));
    }
    qint64 addStats(qint64 friendId, qint64 weekMinutes) {
        FriendStatsTableCompanion s;
        s.friendId = friendId;
        s.weekMinutes = weekMinutes;
        return runTask(db->insertRow(s));
    }
    QList<FriendData> friendRows() { return runTask(db->selectAll<FriendData>()); }
    std::optional<FriendData> friendRow(qint64 id) {
        for (const auto& r : friendRows())
            if (r.id == id) return r;
        return std::nullopt;
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<FriendLocalDatasource> local;
};
