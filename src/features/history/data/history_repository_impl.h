/*
 * Declares the history repository that works on the application's database, sharing its ownership
 * and holding a demo check built from it.
 */
#pragma once

#include "core/catalogue/demo_check.h"
#include "features/history/domain/history_repository.h"

#include <memory>

class AppDatabase;
class PreferencesStore;

class HistoryRepositoryImpl final : public HistoryRepository {
public:
    HistoryRepositoryImpl(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    QueryStream<QList<ChannelData>> watchRecentChannels(qint64 limit, QSet<QString> excluded) override;
    QueryStream<QList<VodItemData>> watchRecentVod(QSet<QString> excluded) override;
    QueryStream<QList<SeriesItemData>> watchRecentSeries(QSet<QString> excluded) override;
    QCoro::Task<QList<ActivityLogEntry>> getActivityLog(QSet<QString> excluded) override;
    QCoro::Task<qint64> clearChannelHistory() override;
    QCoro::Task<qint64> clearVodHistory() override;
    QCoro::Task<qint64> clearSeriesHistory() override;
    QCoro::Task<bool> isDemo() override;

private:
    /* Keep this above demo_: members are initialised in the order of declaration, and the
       constructor passes database_ to demo_, which would otherwise receive a pointer not yet
       constructed. */
    std::shared_ptr<AppDatabase> database_;
    DemoCheck demo_;
};
