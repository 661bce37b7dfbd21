#pragma once

#include "core/catalogue/category.h"
#include "core/utils/debounced_latest.h"
#include "features/catalogue/presentation/catalogue_list_signals.h"

#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class ParentalControl;
class Clock;
class PreferencesStore;
class RefreshProgress;

// The list controller of a poster catalogue (movies or series; `Traits` names the item, use cases and texts,
// and holds the kind's CatalogueListEvents). It shows the stored first page at once, refreshes from the provider, pages by 50, searches
// and marks favourites.
//
// Every first-page load starts a new generation: a next page or a search result that arrives for an older
// one is dropped, and the page of the latest load wins. Search results are kept apart from the loaded
// pages: while a search is shown no page is read, and a favourite flips in both. While parental control is
// locked the locked categories are left out of the chips, the pages and the search, and a change of the
// lock loads the chips and the first page again. While nothing is stored and a refresh runs, the state
// says so (a first load) with the refresh's progress: an empty list then is a catalogue still coming, and
// only a refresh that finished with nothing leaves it empty. Once closed (or destroyed) the controller
// emits nothing.
template <class Traits>
class CatalogueListBloc : public CatalogueListSignals {
public:
    using Item = typename Traits::Item;
    using State = typename Traits::State;
    using Fields = typename State::Fields;
    using TraitsType = Traits;
    using Event = typename Traits::Event;
    using CategoriesUseCase = typename Traits::CategoriesUseCase;
    using ItemsUseCase = typename Traits::ItemsUseCase;
    using Repository = typename Traits::Repository;

    static constexpr std::chrono::milliseconds kSearchDebounce{300};

    // `preferences` gives the locked categories (none: nothing is left out); `clock` times the search
    // debounce (none: the system clock).
    CatalogueListBloc(std::shared_ptr<CategoriesUseCase> categories, std::shared_ptr<ItemsUseCase> items,
                      std::shared_ptr<Repository> repository, std::shared_ptr<PreferencesStore> preferences = nullptr,
                      std::shared_ptr<Clock> clock = nullptr, std::shared_ptr<ParentalControl> parental = nullptr,
                      QObject* parent = nullptr);
    ~CatalogueListBloc() override;

    void add(Event event);
    void close();
    bool isClosed() const { return !*alive_; }

    const State& state() const { return state_; }
    bool hasMore() const { return hasMore_; }
    bool isLoadingMore() const { return isLoadingMore_; }
    // A search result is shown: it is whole, the pages behind it wait until it ends.
    bool searching() const { return state_.isSuccess() && state_.fields().searchQuery.has_value(); }

private:
    QCoro::Task<> run(Event event);
    QCoro::Task<> onStarted();
    QCoro::Task<> onRefreshed();
    QCoro::Task<> onCategorySelected(std::optional<QString> categoryId);
    QCoro::Task<> onLoadMore();
    QCoro::Task<> onSearched(QString query, DebouncedLatest::Latest latest);
    QCoro::Task<> onFavoriteToggled(QString id);
    QCoro::Task<> onLockChanged();

    // Reads the first page of the category selected when it is called; false when a newer load overtook it
    // or the controller closed. Throws what the read throws.
    QCoro::Task<bool> loadFirstPage();
    QSet<QString> locked() const;
    QList<Category> shownCategories() const;
    void emitState(State state);
    void fail(const QString& what, std::exception_ptr error, QString message);
    // Keeps the success state shown and says in it what the refresh failed on.
    void refreshFailed(std::exception_ptr error);
    void log(const QString& what, std::exception_ptr error) const;
    // A refresh into an empty list begins or ends: the state follows its progress meanwhile.
    void beginFirstLoad();
    void endFirstLoad();
    void showFirstLoad();
    void fillFirstLoad(Fields& fields) const;

    std::shared_ptr<CategoriesUseCase> categoriesUseCase_;
    std::shared_ptr<ItemsUseCase> items_;
    std::shared_ptr<Repository> repository_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ParentalControl> parental_; // none: nothing locked
    State state_ = State::initial();
    QList<Item> loaded_;
    QList<Item> found_; // the search result shown, apart from the loaded pages
    std::optional<QString> selected_;
    int offset_ = 0;
    bool hasMore_ = true;
    bool isLoadingMore_ = false;
    QList<Category> categories_;
    quint64 generation_ = 0; // first-page loads
    quint64 starts_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    DebouncedLatest search_;
    bool firstLoad_ = false;
    std::shared_ptr<RefreshProgress> progress_;
    QMetaObject::Connection following_;
};
