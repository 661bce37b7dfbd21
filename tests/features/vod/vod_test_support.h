/*
 * Puts the real movie and series repositories on the provider fixture's HTTP client, database and
 * preferences, so only the server's answers are made up. A test picks a profile, sets the answer,
 * runs a repository call to its end and reads the stored rows back through the helpers. The
 * repositories are rebuilt for each test and must be released before the base fixture takes down
 * what they use.
 */
#pragma once

#include "core/demo/demo_data.h"
#include "core/errors/exceptions.h"
#include "core/network/http_failure.h"
#include "features/series/data/series_local_datasource.h"
#include "features/series/data/series_remote_datasource.h"
#include "features/series/data/series_repository_impl.h"
#include "features/vod/data/vod_local_datasource.h"
#include "features/vod/data/vod_remote_datasource.h"
#include "features/vod/data/vod_repository_impl.h"
#include "core/database/catalogue_queries.h"

#include "support/provider_data_fixture.h"
#include "support/run_task.h"
#include "support/signal_recorder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The movie and series data sources and repositories on the provider data fixture.
class VodDataTest : public ProviderDataTest {
protected:
    void SetUp() override {
        ProviderDataTest::SetUp();
        // A failed assertion in the base SetUp leaves only that function. Without this check the
        // repositories would be built on parts that may not exist.
        if (HasFatalFailure()) return;
        vodRemote = std::make_shared<VodRemoteDatasource>(http, profiles, providers);
        vod = std::make_shared<VodRepositoryImpl>(vodRemote, std::make_shared<VodLocalDatasource>(database), database,
                                                  prefs);
        seriesRemote = std::make_shared<SeriesRemoteDatasource>(http, profiles, providers);
        series = std::make_shared<SeriesRepositoryImpl>(seriesRemote, std::make_shared<SeriesLocalDatasource>(database),
                                                        database, prefs);
    }
    // Runs in the opposite order to SetUp: the repositories go first, then the remote sources, and
    // the base class last.
    void TearDown() override {
        vod.reset();
        series.reset();
        vodRemote.reset();
        seriesRemote.reset();
        ProviderDataTest::TearDown();
    }

    // The address makes a profile the demo one. Its type is "xtream", like that of an ordinary
    // profile.
    qint64 useDemo() { return useProfile("xtream", DemoData::kProfileAddress); }

    // Answers every Xtream action with `body` (a JSON text).
    void answer(const QByteArray& body) { server.http().route("GET", "/player_api.php", TestResponse::json(body)); }

    // Takes the first value of the watched query, which is the table's present content, and then
    // stops watching.
    QList<VodItemData> vodRows() { return runTask(database->catalogue().watchVodItems().first()); }
    // A missing row fails the test (and reads as an empty one) rather than being read from nothing.
    VodItemData vodRow(const QString& id) {
        const std::optional<VodItemData> row = runTask(database->catalogue().getVodItemById(id));
        if (!row) {
            // ADD_FAILURE is used because the ASSERT macros return without a value and do not
            // compile in a function that returns a row.
            ADD_FAILURE() << "no stored movie " << id.toStdString();
            return {};
        }
        return *row;
    }

    static QByteArray json(const QJsonArray& list) { return QJsonDocument(list).toJson(QJsonDocument::Compact); }
    // Keeps the order and any duplicates, so a comparison with the result checks the sorting as
    // well as the content.
    template <class T>
    static QStringList ids(const QList<T>& list) {
        QStringList out;
        for (const T& e : list) out << e.id;
        return out;
    }

    std::shared_ptr<VodRemoteDatasource> vodRemote;
    std::shared_ptr<VodRepositoryImpl> vod;
    std::shared_ptr<SeriesRemoteDatasource> seriesRemote;
    std::shared_ptr<SeriesRepositoryImpl> series;
};

// The text of whatever a call throws, "none" when it throws nothing.
inline std::string errorOf(const std::function<void()>& call) {
    // The error goes through reportedError before it is turned into text, so the tests compare the
    // text of the reported error and not simply what() of the caught one.
    try {
        call();
    } catch (const std::exception& e) { return errorText(reportedError(std::current_exception())).toStdString(); }
    return "none";
}
