#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/series.h"
#include "core/database/tables.h"
#include "core/providers/streaming_provider.h"
#include "features/series/data/series_model.h"
#include "features/series/domain/series_repository.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AppDatabase;
class DemoFavorites;
class SeriesLocalDatasource;
class SeriesRemoteDatasource;
struct ProfileData;

// The series' names for the catalogue data shared with the movies.
struct SeriesCatalogueKind {
    using Repository = SeriesRepository;
    using Remote = SeriesRemoteDatasource;
    using Local = SeriesLocalDatasource;
    using Model = SeriesModel;
    using Item = Series;
    using Row = SeriesItemData;

    static constexpr const char* kTag = "[SERIES]";
    static constexpr const char* kCategoriesAction = "get_series_categories";
    static constexpr const char* kListAction = "get_series";
    static constexpr const char* kStampedList = "series";
    static constexpr auto kProviderCategories = &StreamingProvider::getSeriesCategories;
    static constexpr auto kProviderList = &StreamingProvider::getSeries;
    static constexpr const char* kTable = "series_items";
    static constexpr const char* kEntries = "séries";

    // Every kind's series are read by the Xtream Codes keys.
    static Model (*readerFor(const ProfileData&))(const RecordFields&) { return &SeriesModel::fromJson; }
    static const QString& categoryNamesKey();
    static QList<Category> demoCategories();
    static QList<Item> demoPage(const std::optional<QString>& categoryId, qint64 offset, const QSet<QString>& excluded);
    static QList<Item> demoSearch(const QString& query, const QSet<QString>& excluded);
    static void toggleDemoFavorite(DemoFavorites& favorites, const QString& id);
    static QCoro::Task<QList<Row>> storedPage(AppDatabase& database, std::optional<QString> categoryId, qint64 offset,
                                              QSet<QString> excluded);
    static QList<Item> fromRows(const QList<Row>& rows);
};
