#pragma once

#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/demo/demo_data.h"
#include "core/errors/exceptions.h"
#include "core/network/http_failure.h"
#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "core/providers/active_profile_source.h"
#include "core/providers/provider_service.h"
#include "core/security/secure_storage.h"
#include "features/series/data/series_local_datasource.h"
#include "features/series/data/series_remote_datasource.h"
#include "features/series/data/series_repository_impl.h"
#include "features/vod/data/vod_local_datasource.h"
#include "features/vod/data/vod_remote_datasource.h"
#include "features/vod/data/vod_repository_impl.h"
#include "platform/deployment_config.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include "support/fake_clock.h"
#include "support/fake_provider_server.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The movie and series data over a real database file, a fake provider server and an in-memory secure store.
class VodDataTest : public ::testing::Test {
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
        vodRemote = std::make_shared<VodRemoteDatasource>(http, profiles, providers);
        vod = std::make_shared<VodRepositoryImpl>(vodRemote, std::make_shared<VodLocalDatasource>(database), database,
                                                  prefs);
        seriesRemote = std::make_shared<SeriesRemoteDatasource>(http, profiles, providers);
        series = std::make_shared<SeriesRepositoryImpl>(seriesRemote, std::make_shared<SeriesLocalDatasource>(database),
                                                        database, prefs);
    }
    void TearDown() override {
        vod.reset();
        series.reset();
        vodRemote.reset();
        seriesRemote.reset();
        providers.reset();
        profiles.reset();
        database.reset();
        Folders::setRoot({});
    }

    // Stores a profile and makes it the active one; returns its row id.
    qint64 useProfile(const QString& kind, const QString& url) {
        const qint64 id = runTask(database->insertProfile(ProfilesCompanion::insert("Maison", url, "korva", "s3cret", kind)));
        prefs->setInt("active_profile_id", int(id));
        providers->invalidate();
        return id;
    }
    qint64 useXtream() { return useProfile("xtream", server.baseUrl()); }
    qint64 useDemo() { return useProfile("xtream", DemoData::kProfileAddress); }

    // Answers every Xtream action with `body` (a JSON text).
    void answer(const QByteArray& body) { server.http().route("GET", "/player_api.php", TestResponse::json(body)); }

    QList<VodItemData> vodRows() { return runTask(database->watchVodItems().first()); }
    VodItemData vodRow(const QString& id) { return *runTask(database->getVodItemById(id)); }

    static QByteArray json(const QJsonArray& list) { return QJsonDocument(list).toJson(QJsonDocument::Compact); }
    template <class T>
    static QStringList ids(const QList<T>& list) {
        QStringList out;
        for (const T& e : list) out << e.id;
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
    std::shared_ptr<VodRemoteDatasource> vodRemote;
    std::shared_ptr<VodRepositoryImpl> vod;
    std::shared_ptr<SeriesRemoteDatasource> seriesRemote;
    std::shared_ptr<SeriesRepositoryImpl> series;
};

// The text of whatever a call throws, "none" when it throws nothing.
inline std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return errorText(reportedError(std::current_exception())).toStdString();
    }
    return "none";
}
