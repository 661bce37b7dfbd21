/*
 * Gives the catalogue templates what they need, at compile time, to work on series: the types, the
 * table and request names, and the provider, demo and storage functions. It holds no state.
 * CatalogueRemoteDatasource and CatalogueRepositoryBase take it as their template argument, so its
 * member names are part of their contract.
 */
#pragma once

#include "core/catalogue/catalogue_rows.h"
#include "core/catalogue/category_name_cache.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/providers/streaming_provider.h"
#include "features/series/data/series_model.h"
#include "features/series/domain/series_repository.h"

// Declared only: the aliases need no more than the names, and the remote datasource's header
// includes this one, so including it here would be circular.
class SeriesLocalDatasource;
class SeriesRemoteDatasource;

// The series' names for the catalogue data they share with the movies.
struct SeriesCatalogueKind {
    using Repository = SeriesRepository;
    using Remote = SeriesRemoteDatasource;
    using Local = SeriesLocalDatasource;
    using Model = SeriesModel;
    using Item = Series;

    static constexpr const char* kTag = "[SERIES]";
    // Holds a non-ASCII letter, so making a QString of it needs a UTF-8 decode, not Latin-1.
    static constexpr const char* kEntries = "séries";
    static constexpr const char* kTable = "series_items";
    static constexpr const char* kCategoriesAction = "get_series_categories";
    static constexpr const char* kListAction = "get_series";
    static constexpr const char* kStampedList = "series";
    static constexpr auto kProviderCategories = &StreamingProvider::getSeriesCategories;
    static constexpr auto kProviderList = &StreamingProvider::getSeries;
    static constexpr auto demoCategories = &DemoData::seriesCategories;
    static constexpr auto demoPage = &DemoData::seriesPage;
    static constexpr auto demoSearch = &DemoData::searchSeries;
    static constexpr auto toggleDemoFavorite = &DemoFavorites::toggleSeries;
    static constexpr auto fromRows = &seriesFromRows;
    static const QString& categoryNamesKey() { return category_name_cache::kSeriesKey; }

    // Not a coroutine itself: it returns the query's own task. No page size is passed, only the
    // offset.
    static QCoro::Task<QList<SeriesItemData>> storedPage(AppDatabase& database, std::optional<QString> categoryId,
                                                         qint64 offset, QSet<QString> excluded) {
        return database.catalogue().getSeriesItemsPaginated(std::move(categoryId), offset, std::move(excluded));
    }
    // Every kind's series are read by the Xtream Codes keys.
    static Model (*readerFor(const ProfileData&))(const RecordFields&) { return &SeriesModel::fromJson; }
};
