/*
 * Gives the friends tests a fresh world for each case: a temporary data root, a clock that stands
 * still until moved, and the data source over a real database. The row helpers write and read the
 * tables directly, past the data source's checks. The free functions build an account client for
 * the local test server and sign it in by storing a token.
 */
#pragma once

#include "core/database/app_database.h"
#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/security/secure_storage.h"
#include "features/friends/data/friend_local_datasource.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/secure_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in QString's namespace;
// failures then print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A real database file in an empty data root, a fake clock and the friends data source over them.
class FriendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The root is set before the database is created, so that its file lands in the temporary
        // directory.
        Folders::setRoot(dir.path());
        clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
        db = std::make_shared<AppDatabase>(clock);
        local = std::make_shared<FriendLocalDatasource>(db, clock);
    }
    void TearDown() override {
        // Pending events may still refer to the data source or the database, so they run before
        // either is released.
        drainEvents();
        local.reset();
        db.reset();
        Folders::setRoot({});
    }

    qint64 addRow(qint64 subProfileId, const QString& code, const QString& status, bool demo = false) {
        // The name is derived from the code, as in "Ami KRV-ABCD-2345"; the insert returns the new
        // row's id.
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
    // Empty when no row has the id, which is how the tests see a removal.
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

// The account client of these tests: it talks to `server` over HTTPS, trusting the test's own CA, and keeps
// its tokens in `store`.
inline std::shared_ptr<ApiClient> accountClientFor(const TestHttpServer& server, std::shared_ptr<Clock> clock,
                                                   std::shared_ptr<SecureStore> store) {
    DeploymentConfig config;
    // The port is read here, so the server must already be listening.
    config.accountHost = "127.0.0.1:" + QString::number(server.port());
    HttpClientOptions transport;
    transport.clock = std::move(clock);
    transport.extraCaCertificates = {TestTls::material().caCertificate};
    return std::make_shared<ApiClient>(std::make_shared<SecureStorage>(std::move(store)), config, transport);
}

inline void signInTo(SecureStore& store) { runTask(store.write(AccountTokens::kAccessToken, "token")); }
