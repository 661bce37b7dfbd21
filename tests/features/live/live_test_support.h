#pragma once

#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/active_profile_source.h"
#include "core/providers/provider_service.h"
#include "core/security/secure_storage.h"
#include "features/live/data/live_local_datasource.h"
#include "features/live/data/live_remote_datasource.h"
#include "features/live/data/live_repository_impl.h"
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

// The live data stack over a real database file, a fake provider server and an in-memory secure store.
class LiveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Folders::setRoot(dir.path());
        ASSERT_TRUE(server.listen());
        database = std::make_shared<AppDatabase>(clock);
        profiles = std::make_shared<ActiveProfileProvider>(database, prefs, secure);
        HttpClientOptions options;
        options.clock = clock;
        http = NetworkModule::buildHttpClient(DeploymentConfig{}, options);
        providers = std::make_shared<ProviderService>(http, std::make_shared<ActiveProfileSource>(profiles), prefs);
        remote = std::make_shared<LiveRemoteDatasource>(http, profiles, providers);
        local = std::make_shared<LiveLocalDatasource>(database);
        repository = std::make_shared<LiveRepositoryImpl>(remote, local, profiles, database);
    }
    void TearDown() override {
        repository.reset();
        remote.reset();
        local.reset();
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
        const qint64 id = runTask(database->insertProfile(row));
        prefs->setInt("active_profile_id", int(id));
        providers->invalidate();
        return id;
    }
    qint64 useXtream() { return useProfile("xtream", server.baseUrl()); }

    QList<ChannelData> rows() { return runTask(database->watchChannels().first()); }
    void addChannel(const QString& id, const QString& name, const QString& category) {
        runTask(database->upsertChannels({ChannelsCompanion::insert(id, name, "http://h/live/{cred}/{cred}/" + id + ".m3u8",
                                                                    category)}));
    }
    static QStringList ids(const QList<Channel>& channels) {
        QStringList out;
        for (const Channel& c : channels) out << c.id;
        return out;
    }
    static QStringList names(const QList<Channel>& channels) {
        QStringList out;
        for (const Channel& c : channels) out << c.name;
        return out;
    }

    QTemporaryDir dir;
    FakeProviderServer server;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<SecureStorage> secure = std::make_shared<SecureStorage>(std::make_shared<MemorySecureStore>());
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ActiveProfileProvider> profiles;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<ProviderService> providers;
    std::shared_ptr<LiveRemoteDatasource> remote;
    std::shared_ptr<LiveLocalDatasource> local;
    std::shared_ptr<LiveRepositoryImpl> repository;
};
