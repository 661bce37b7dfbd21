/*
 * Builds a live remote source, a local source and the repository on top of them for each test,
 * from the HTTP client, profiles, providers, database and preferences of the provider fixture.
 * Tests store channels through addChannel and read the table back through rows, or reduce a
 * channel list to its ids or names to compare order and content in one line.
 */
#pragma once

#include "features/live/data/live_local_datasource.h"
#include "features/live/data/live_remote_datasource.h"
#include "features/live/data/live_repository_impl.h"
#include "core/database/live_queries.h"

#include "support/provider_data_fixture.h"

// The live data sources and repository on the provider data fixture.
class LiveDataTest : public ProviderDataTest {
protected:
    void SetUp() override {
        ProviderDataTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the lines below would build on members that may not be set.
        if (HasFatalFailure()) return;
        remote = std::make_shared<LiveRemoteDatasource>(http, profiles, providers);
        local = std::make_shared<LiveLocalDatasource>(database);
        repository = std::make_shared<LiveRepositoryImpl>(remote, local, profiles, database, prefs);
    }
    void TearDown() override {
        // The repository goes first because it was built from the two sources, and all three go
        // before the base fixture takes down what they were built on.
        repository.reset();
        remote.reset();
        local.reset();
        ProviderDataTest::TearDown();
    }

    QList<ChannelData> rows() { return runTask(database->live().watchChannels().first()); }
    void addChannel(const QString& id, const QString& name, const QString& category) {
        runTask(database->live().upsertChannels(
            {ChannelsCompanion::insert(id, name, "http://h/live/{cred}/{cred}/" + id + ".m3u8", category)}));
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

    std::shared_ptr<LiveRemoteDatasource> remote;
    std::shared_ptr<LiveLocalDatasource> local;
    std::shared_ptr<LiveRepositoryImpl> repository;
};
