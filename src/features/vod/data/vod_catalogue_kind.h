#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/vod_item.h"
#include "core/database/tables.h"
#include "core/providers/streaming_provider.h"
#include "features/vod/data/vod_item_model.h"
#include "features/vod/domain/vod_repository.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AppDatabase;
class DemoFavorites;
class VodLocalDatasource;
class VodRemoteDatasource;
struct ProfileData;

// The movies' names for the catalogue data shared with the series.
struct VodCatalogueKind {
    using Repository = VodRepository;
    using Remote = VodRemoteDatasource;
    using Local = VodLocalDatasource;
    using Model = VodItemModel;
    using Item = VodItem;
    using Row = VodItemData;

    static constexpr const char* kTag = "[VOD]";
    static constexpr const char* kCategoriesAction = "get_vod_categories";
    static constexpr const char* kListAction = "get_vod_streams";
    static constexpr const char* kStampedList = "vod_streams";
    static constexpr auto kProviderCategories = &StreamingProvider::getVodCategories;
    static constexpr auto kProviderList = &StreamingProvider::getVodStreams;
    static constexpr const char* kTable = "vod_items";
    static constexpr const char* kEntries = "films";

    // A portal names its movies' fields its own way; every other kind uses the Xtream Codes keys.
    static Model (*readerFor(const ProfileData& profile))(const RecordFields&);
    static const QString& categoryNamesKey();
    static QList<Category> demoCategories();
    static QList<Item> demoPage(const std::optional<QString>& categoryId, qint64 offset, const QSet<QString>& excluded);
    static QList<Item> demoSearch(const QString& query, const QSet<QString>& excluded);
    static void toggleDemoFavorite(DemoFavorites& favorites, const QString& id);
    static QCoro::Task<QList<Row>> storedPage(AppDatabase& database, std::optional<QString> categoryId, qint64 offset,
                                              QSet<QString> excluded);
    static QList<Item> fromRows(const QList<Row>& rows);
};
