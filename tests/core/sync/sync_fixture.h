/*
 * Sets up the sync tests signed out and with no rows added, and offers helpers that put in a
 * token, a viewer, films and watch history. Requests go from SyncService through ApiClient to the
 * local server, while the rows to upload come from the database. Server, client, database and sync
 * share one clock, so time moves when a test advances it.
 */
#pragma once

#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/database/viewer_queries.h"
#include "core/errors/exceptions.h"
#include "core/network/account_tokens.h"
#include "core/network/api_client.h"
#include "core/security/secure_storage.h"
#include "core/sync/sync_service.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The account service as a local HTTPS server, a real database file, a fake clock and the sync over them.
class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        // Listening comes before makeClient, which needs the port. A failed ASSERT in SetUp also
        // keeps the test body from running.
        ASSERT_TRUE(server.listenTls(TestTls::material()));
        server.setClock(clock);
        db = std::make_shared<AppDatabase>(clock);
        api = makeClient();
        sync = std::make_shared<SyncService>(api, preferences, db, clock);
    }
    void TearDown() override {
        // Pending events run while their objects still exist. Then sync is released before the
        // client and database it was given, and the database before dir removes its folder.
        drainEvents();
        sync.reset();
        api.reset();
        db.reset();
        Folders::setRoot({});
    }

    std::shared_ptr<ApiClient> makeClient() {
        DeploymentConfig config;
        config.accountHost = "127.0.0.1:" + QString::number(server.port());
        HttpClientOptions transport;
        transport.clock = clock;
        transport.extraCaCertificates = {TestTls::material().caCertificate};
        // The client reads the same store that signIn writes to, so a test can sign in after the
        // client was made.
        return std::make_shared<ApiClient>(std::make_shared<SecureStorage>(store), config, transport);
    }

    // Puts the token straight into the store without a login request, so the server's request
    // counts start at zero.
    void signIn() { runTask(store->write(AccountTokens::kAccessToken, kToken)); }
    void sql(const QByteArray& statement) { runTask(db->customStatement(statement)); }

    // An active provider profile with an active sub-profile named `name`; returns the sub-profile id.
    qint64 activeSubProfile(const QString& name) {
        const qint64 profile =
            runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert("P", "http://h", "u", "pw")));
        runTask(db->providerProfiles().setActiveProfile(profile));
        const qint64 sub = runTask(db->insertRow(SubProfilesCompanion::insert(profile, name, "a1")));
        EXPECT_TRUE(runTask(db->viewers().setActiveSubProfile(profile, sub)));
        return sub;
    }
    void movie(const QString& id, qint64 position, std::optional<qint64> duration, bool favorite = false) {
        // The two-text arg fills %1 and %2 together, then favorite takes %3 and position %4, which
        // is not the order of the parameters. A missing duration becomes SQL NULL, not 0.
        sql(QStringLiteral(
                "INSERT INTO vod_items(id, name, stream_url, category_id, container_extension, "
                "duration_secs, is_favorite, last_position) VALUES ('%1', 'M', 'http://h/m', 'c', 'mkv', %2, "
                "%3, %4)")
                .arg(id, duration ? QString::number(*duration) : QStringLiteral("NULL"))
                .arg(favorite ? 1 : 0)
                .arg(position)
                .toUtf8());
    }
    void history(qint64 sub, const QString& type, const QString& id, qint64 position, qint64 watched,
                 const QDateTime& when) {
        // After sub has taken %1, the two-text arg fills %2 with the id and %3 with the type, so
        // type and id swap places against the signature. The time is stored in whole seconds.
        sql(QStringLiteral("INSERT INTO sub_profile_history(sub_profile_id, content_id, content_type, last_position, "
                           "total_watched_seconds, last_watched) VALUES (%1, '%2', '%3', %4, %5, %6)")
                .arg(sub)
                .arg(id, type)
                .arg(position)
                .arg(watched)
                .arg(when.toSecsSinceEpoch())
                .toUtf8());
    }

    static constexpr const char* kToken = "tok-SECRET-123";
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 1, 5), QTime(12, 0)));
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    TestHttpServer server;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<SyncService> sync;
};
