/*
 * Gathers what is particular to movies, as types, names, function pointers and small functions, so
 * that code written once for a catalogue can take it as a template argument. It has no data of its
 * own for each object; its members are used through the type.
 */
#pragma once

#include "core/catalogue/catalogue_rows.h"
#include "core/catalogue/category_name_cache.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/providers/provider_type.h"
#include "core/providers/streaming_provider.h"
#include "features/vod/data/vod_item_model.h"
#include "features/vod/domain/vod_repository.h"

// Declarations are enough here, since the struct only gives these two classes other names. Code
// that uses their members must include their headers.
class VodLocalDatasource;
class VodRemoteDatasource;

// The movies' names for the catalogue data they share with the series.
struct VodCatalogueKind {
    using Repository = VodRepository;
    using Remote = VodRemoteDatasource;
    using Local = VodLocalDatasource;
    using Model = VodItemModel;
    using Item = VodItem;

    static constexpr const char* kTag = "[VOD]";
    static constexpr const char* kEntries = "films";
    // VodLocalDatasource::updateVodDetail writes the same table name out by hand when it forgets
    // the digest, so a change here has to be made there too.
    static constexpr const char* kTable = "vod_items";
    static constexpr const char* kCategoriesAction = "get_vod_categories";
    static constexpr const char* kListAction = "get_vod_streams";
    static constexpr const char* kStampedList = "vod_streams";
    // Pointers fixed at compile time: a renamed function, or a second overload, stops the build
    // here.
    static constexpr auto kProviderCategories = &StreamingProvider::getVodCategories;
    static constexpr auto kProviderList = &StreamingProvider::getVodStreams;
    static constexpr auto demoCategories = &DemoData::vodCategories;
    static constexpr auto demoPage = &DemoData::vodItemsPage;
    static constexpr auto demoSearch = &DemoData::searchVodItems;
    static constexpr auto toggleDemoFavorite = &DemoFavorites::toggleMovie;
    static constexpr auto fromRows = &vodItemsFromRows;
    static const QString& categoryNamesKey() { return category_name_cache::kVodKey; }

    static QCoro::Task<QList<VodItemData>> storedPage(AppDatabase& database, std::optional<QString> categoryId,
                                                      qint64 offset, QSet<QString> excluded) {
        return database.catalogue().getVodItemsPaginated(std::move(categoryId), offset, std::move(excluded));
    }
    // A portal names its movies' fields its own way; every other kind uses the Xtream Codes keys.
    static Model (*readerFor(const ProfileData& profile))(const RecordFields&) {
        // Returns the reader itself and reads nothing yet, so a caller can look at the profile
        // type once and use the result for a whole list.
        return ProviderType::fromString(profile.profileType) == ProviderType::stalker ? &VodItemModel::fromStalker
                                                                                      : &VodItemModel::fromJson;
    }
};
