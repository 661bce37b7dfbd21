#pragma once

#include "core/demo/demo_favorites.h"
#include "core/catalogue/joined_refreshes.h"
#include "core/utils/shared_run.h"
#include "features/live/domain/live_repository.h"

#include <QHash>

#include <memory>

class ActiveProfileProvider;
class PreferencesStore;
class AppDatabase;
class LiveLocalDatasource;
class LiveRemoteDatasource;

// The live catalogue: the demo's built-in lists for the demo profile, else the provider for refreshes
// and the database for everything shown. getCategories and refreshChannels report a transport or sign-in
// error as a NetworkFailure or AuthFailure with its message; other errors pass unchanged.
// A refresh asked while one runs may wait for it (see JoinedRefreshes); so may the categories.
class LiveRepositoryImpl final : public LiveRepository {
public:
    LiveRepositoryImpl(std::shared_ptr<LiveRemoteDatasource> remote, std::shared_ptr<LiveLocalDatasource> local,
                       std::shared_ptr<ActiveProfileProvider> profiles, std::shared_ptr<AppDatabase> database,
                       std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<QList<Category>> getCategories() override;
    QCoro::Task<QList<Channel>> getChannelsPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                     QSet<QString> excluded = {}) override;
    QCoro::Task<> refreshChannels(std::optional<QString> categoryId) override;
    std::shared_ptr<RefreshProgress> refreshProgress() override { return progress_; }
    QCoro::Task<ChannelListStream> watchChannels(std::optional<QString> categoryId) override;
    QCoro::Task<QList<Channel>> searchChannels(QString query, QSet<QString> excluded = {}) override;
    QCoro::Task<> toggleFavorite(QString channelId) override;
    QCoro::Task<std::optional<QString>> getChannelCategoryId(QString channelId) override;
    QCoro::Task<std::optional<QString>> getChannelName(QString channelId) override;
    QCoro::Task<QStringList> getChannelCategoryIds(QSet<QString> excluded) override;
    QCoro::Task<QList<Channel>> getFirstChannels(std::optional<QString> categoryId, int limit,
                                                 QSet<QString> excluded) override;

    // The most live entries one answer may bring. The largest panels seen list about 250,000 live streams
    // (a catalogue of 226,000 rows is the size this code is measured at); ten times that leaves room for
    // any real provider, while an answer past it is filler that would bury the catalogue and fill the disk.
    static constexpr qsizetype kMaxLiveEntries = 2'500'000;
    // Tests lower it to show the refusal on a small answer.
    void setEntryCeiling(qsizetype ceiling) { entryCeiling_ = ceiling; }

private:
    QCoro::Task<QList<Category>> fetchCategories();
    QCoro::Task<> refreshNow(std::optional<QString> categoryId);

    std::shared_ptr<LiveRemoteDatasource> remote_;
    std::shared_ptr<LiveLocalDatasource> local_;
    std::shared_ptr<ActiveProfileProvider> profiles_;
    std::shared_ptr<AppDatabase> database_;
    DemoFavorites demoFavorites_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<RefreshProgress> progress_;
    qsizetype entryCeiling_ = kMaxLiveEntries;
    QHash<qint64, SharedRun<QList<Category>>> categoryLoads_; // by profile
    JoinedRefreshes refreshes_;
};
