#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/catalogue_digest.h"
#include "core/catalogue/joined_refreshes.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;
class DemoCheck;
class PreferencesStore;
class RefreshProgress;

// What the movie and series repositories do alike: the demo's built-in list for the demo profile, else the
// provider for categories and refreshes and the database for pages, searches and favourites. `Kind` names
// the repository interface, the data sources, the table and the demo's lists; the detail and the writing of
// a refresh's rows stay with each kind. Nothing is caught here.
template <class Kind>
class CatalogueRepositoryBase : public Kind::Repository {
public:
    using Item = typename Kind::Item;
    using Model = typename Kind::Model;
    using Remote = typename Kind::Remote;
    using Local = typename Kind::Local;

    static constexpr int kWriteChunk = 2000;

    QCoro::Task<QList<Category>> getCategories() override;
    std::shared_ptr<RefreshProgress> refreshProgress() override { return progress_; }
    QCoro::Task<QList<Item>> search(QString query, QSet<QString> excluded = {}) override;
    QCoro::Task<> toggleFavorite(QString id) override;

    // Tests lower it to show the refusal on a small answer.
    void setEntryCeiling(qsizetype ceiling) { entryCeiling_ = ceiling; }

protected:
    // A refresh's answer to write, with the stamp its rows are stored with.
    struct FreshRecords {
        QList<Model> models;
        catalogue_digest::Stamp stamp;
    };

    // `entryCeiling`: the most records one answer may bring; an answer past it is refused before anything
    // is written.
    CatalogueRepositoryBase(std::shared_ptr<Remote> remote, std::shared_ptr<Local> local,
                            std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences,
                            qsizetype entryCeiling);

    // The page size is 50 whatever a caller's limit says.
    QCoro::Task<QList<Item>> page(std::optional<QString> categoryId, int offset, QSet<QString> excluded);
    // Starts the refresh's progress and reads the provider's list: none for the demo profile and for an
    // answer the same as the last one written (an Xtream answer is compared before it is read, on a pool
    // thread; the other kinds' records once read).
    QCoro::Task<std::optional<FreshRecords>> changedRecords(std::optional<QString> categoryId);

    std::shared_ptr<Remote> remote_;
    std::shared_ptr<Local> local_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<DemoCheck> demo_;
    qsizetype entryCeiling_;
    std::shared_ptr<RefreshProgress> progress_;
    JoinedRefreshes refreshes_;
};
