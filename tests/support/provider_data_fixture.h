/*
 * Builds the provider stack afresh for each test, from the database and active profile up to the
 * ProviderService that reads them. SetUp wires the objects together and TearDown releases them in
 * the opposite direction. A test then calls useProfile or useXtream before it asks for provider
 * data, since SetUp stores no profile.
 */
#pragma once

#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/active_profile_source.h"
#include "core/providers/provider_service.h"
#include "core/security/secure_storage.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include "support/fake_clock.h"
#include "support/fake_provider_server.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A provider's data over a real database file, a fake provider server and an in-memory secure store: what the
// catalogue data tests (live, movies, series) build their data sources and repositories on.
class ProviderDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here leaves SetUp early and the test body is skipped, but TearDown
        // still runs; resetting pointers that are still null does nothing.
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        ASSERT_TRUE(server.listen());
        database = std::make_shared<AppDatabase>(clock);
        profiles = std::make_shared<ActiveProfileProvider>(database, prefs, secure);
        HttpClientOptions options;
        // The database was given the same clock, so both go by one time.
        options.clock = clock;
        http = NetworkModule::buildHttpClient(DeploymentConfig{}, options);
        providers = std::make_shared<ProviderService>(http, std::make_shared<ActiveProfileSource>(profiles), prefs);
    }
    void TearDown() override {
        // Users go before what they use: the service holds a source built on profiles, which was
        // built on the database.
        providers.reset();
        profiles.reset();
        database.reset();
        Folders::setRoot({});
    }

    // Stores a profile of that kind and makes it the active one; returns its row id.
    qint64 useProfile(const QString& kind, const QString& url, const QString& user = "korva",
                      const QString& password = "s3cret", const QString& mac = {}) {
        ProfilesCompanion row = ProfilesCompanion::insert("Maison", url, user, password, kind);
        if (!mac.isEmpty()) row.macAddress = mac;
        const qint64 id = runTask(database->providerProfiles().insertProfile(row));
        prefs->setInt("active_profile_id", int(id));
        // Comes last, so that whatever the service looks up afterwards finds the new row and
        // preference in place.
        providers->invalidate();
        return id;
    }
    qint64 useXtream() { return useProfile("xtream", server.baseUrl()); }

    // Declared first and so destroyed last: the directory is removed only after the other members
    // are gone.
    QTemporaryDir dir;
    FakeProviderServer server;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<SecureStorage> secure = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ActiveProfileProvider> profiles;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<ProviderService> providers;
};
