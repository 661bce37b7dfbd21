/*
 * Answers the catalogue calls from the demo's lists, the provider or the database, after asking
 * whether the demo profile is active. Pages and searches read stored rows only; the provider is
 * reached through getCategories and changedRecords. changedRecords writes nothing: it hands the
 * models and their stamp to the kind's own code. Shared pointers are copied into locals before the
 * calls made through them, so the object called stays alive until its task ends.
 */
#pragma once

// The definitions of CatalogueRepositoryBase, for the one file of each kind that instantiates it.

#include "core/catalogue/answer_ceiling.h"
#include "core/catalogue/category_name_cache.h"
#include "core/catalogue/demo_check.h"
#include "core/catalogue/refresh_progress.h"
#include "core/demo/demo_favorites.h"
#include "features/catalogue/data/catalogue_repository_base.h"

// The members are set in the order they are declared. `database` is copied first because demo_
// takes the parameter by move afterwards, and demo_ and refreshes_ use the member preferences_,
// since its parameter has been moved from by then.
template <class Kind>
CatalogueRepositoryBase<Kind>::CatalogueRepositoryBase(std::shared_ptr<Remote> remote, std::shared_ptr<Local> local,
                                                       std::shared_ptr<AppDatabase> database,
                                                       std::shared_ptr<PreferencesStore> preferences,
                                                       qsizetype entryCeiling)
    : remote_(std::move(remote)),
      local_(std::move(local)),
      database_(database),
      preferences_(std::move(preferences)),
      demo_(std::make_shared<DemoCheck>(std::move(database), preferences_)),
      entryCeiling_(entryCeiling),
      progress_(std::make_shared<RefreshProgress>()),
      refreshes_(preferences_) {}

template <class Kind>
QCoro::Task<QList<Category>> CatalogueRepositoryBase<Kind>::getCategories() {
    auto remote = remote_;
    // The lambda holds its own pointer to the remote and not `this`, so it does not depend on the
    // repository when it is called.
    return category_name_cache::fetch(
        demo_, [remote] { return remote->getCategories(); }, Kind::demoCategories(), preferences_,
        Kind::categoryNamesKey());
}

// The demo test is awaited into a named value: GCC 12 resumes a dangling frame after `if (co_await ...)`
// followed by a co_return.
template <class Kind>
QCoro::Task<QList<typename Kind::Item>> CatalogueRepositoryBase<Kind>::page(std::optional<QString> categoryId,
                                                                            int offset, QSet<QString> excluded) {
    if (const bool demo = co_await demo_->isDemo(); demo)
        co_return DemoFavorites(preferences_).applied(Kind::demoPage(categoryId, offset, excluded));
    auto database = database_;
    auto reading = Kind::storedPage(*database, std::move(categoryId), offset, std::move(excluded));
    const auto rows = co_await reading;
    co_return Kind::fromRows(rows);
}

// None means there is nothing to write: the demo profile or an unchanged answer. An empty list
// with a new stamp does come back as a value, with no models, so the two must not be confused.
template <class Kind>
QCoro::Task<std::optional<typename CatalogueRepositoryBase<Kind>::FreshRecords>>
CatalogueRepositoryBase<Kind>::changedRecords(std::optional<QString> categoryId) {
    // Started before the first await: a screen that follows it never sees the last refresh's figures.
    auto progress = progress_;
    progress->start();
    if (const bool demo = co_await demo_->isDemo(); demo) co_return std::nullopt;
    auto remote = remote_;
    auto database = database_;
    const QString tag = QString::fromLatin1(Kind::kTag);
    const QString entries = QString::fromUtf8(Kind::kEntries);
    // `categoryId` is copied here because the other kinds' branch needs it twice more; only its
    // last use moves it.
    std::optional<xtream_catalogue::FreshList> fresh = co_await remote->xtreamList(categoryId, progress);
    FreshRecords out;
    if (fresh) {
        // Named tasks: GCC 12 destroys a temporary inside a co_await expression twice.
        auto lookup = catalogue_digest::isStored(database, Kind::kTable, fresh->stamp.profileId, fresh->stamp.digest);
        // Compared before the body is decoded, so an unchanged answer costs the download but no
        // reading of records.
        if (const bool same = co_await lookup; same) co_return std::nullopt;
        out.stamp = fresh->stamp;
        auto reading = Remote::readXtreamList(std::move(fresh->body));
        out.models = co_await reading;
        // Checked before the models are returned, because the caller writes what it gets. The size
        // is known only once the list has been read.
        refuseOversizedAnswer(tag, entries, out.models.size(), entryCeiling_);
    } else {
        // The other kinds' clients hand over records, not bytes: the same records again write nothing.
        out.models = co_await remote->getItems(categoryId);
        refuseOversizedAnswer(tag, entries, out.models.size(), entryCeiling_);
        // The models are passed as a copy, since `out` still has to return them; QList shares its
        // data, so the records are not duplicated by that.
        auto stamping = remote->recordsStamp(std::move(categoryId), out.models);
        out.stamp = co_await stamping;
        auto lookup = catalogue_digest::isStored(database, Kind::kTable, out.stamp.profileId, out.stamp.digest);
        if (const bool same = co_await lookup; same) co_return std::nullopt;
    }
    co_return out;
}

template <class Kind>
QCoro::Task<QList<typename Kind::Item>> CatalogueRepositoryBase<Kind>::search(QString query, QSet<QString> excluded) {
    if (const bool demo = co_await demo_->isDemo(); demo)
        co_return DemoFavorites(preferences_).applied(Kind::demoSearch(query, excluded));
    auto local = local_;
    const auto rows = co_await local->search(std::move(query), std::move(excluded));
    co_return Kind::fromRows(rows);
}

template <class Kind>
QCoro::Task<> CatalogueRepositoryBase<Kind>::toggleFavorite(QString id) {
    // The demo's favourites are kept through the preferences, and the return leaves the database
    // untouched.
    if (const bool demo = co_await demo_->isDemo(); demo) {
        DemoFavorites favorites(preferences_);
        (favorites.*Kind::toggleDemoFavorite)(id);
        co_return;
    }
    auto local = local_;
    co_await local->toggleFavorite(std::move(id));
}
