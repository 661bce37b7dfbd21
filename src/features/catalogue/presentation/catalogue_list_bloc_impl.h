/*
 * Answers the events of a catalogue screen with one published state, showing stored pages first
 * and refreshing them from the provider. Events enter through add(): searches pass through a
 * debouncer, the others run as coroutines from run(), and results go out through emitState().
 * Handlers can overlap wherever they wait, so they rely on a shared alive flag and two counters:
 * starts_ marks the current start, generation_ the current list. Pages read collect in loaded_ and
 * a search result in found_, from which the state's items are filled.
 */
#pragma once

// The definitions of CatalogueListBloc, included only where a controller is instantiated.

#include "core/catalogue/catalogue_refresh_signal.h"
#include "core/catalogue/category_name_cache.h"
#include "core/catalogue/hidden_categories.h"
#include "core/catalogue/refresh_progress.h"
#include "core/errors/failure_mapping.h"
#include "core/errors/failure_text.h"
#include "core/errors/failures.h"
#include "core/errors/scrubbed_error_text.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "core/utils/category_sorter.h"
#include "features/catalogue/presentation/catalogue_list_bloc.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <type_traits>

template <class Traits>
CatalogueListBloc<Traits>::CatalogueListBloc(std::shared_ptr<CategoriesUseCase> categories,
                                             std::shared_ptr<ItemsUseCase> items,
                                             std::shared_ptr<Repository> repository,
                                             std::shared_ptr<PreferencesStore> preferences,
                                             std::shared_ptr<Clock> clock, std::shared_ptr<ParentalControl> parental,
                                             QObject* parent)
    : CatalogueListSignals(parent),
      categoriesUseCase_(std::move(categories)),
      items_(std::move(items)),
      repository_(std::move(repository)),
      preferences_(std::move(preferences)),
      parental_(std::move(parental)),
      search_(clock ? std::move(clock) : Clock::system(), kSearchDebounce) {
    // The constructor's parameter has been moved from, so it is the member that is tested; without
    // parental control no lock change is ever heard.
    if (parental_) connect(parental_.get(), &ParentalControl::lockChanged, this, [this] { onLockChanged(); });
}

template <class Traits>
CatalogueListBloc<Traits>::~CatalogueListBloc() {
    // Handlers still waiting hold their own copy of the alive flag, so clearing it here is what
    // their checks see when they resume after the object is gone.
    close();
}

template <class Traits>
void CatalogueListBloc<Traits>::close() {
    // Closing twice is normal: the screen closes its controller and the destructor closes it
    // again, which then does nothing.
    if (!*alive_) return;
    *alive_ = false;
    search_.cancel();
    QObject::disconnect(following_);
}

template <class Traits>
void CatalogueListBloc<Traits>::add(Event event) {
    if (!*alive_) return;
    if (auto* searched = std::get_if<typename Traits::Searched>(&event)) {
        // The text is copied into the callback because the event is gone by the time the debouncer
        // calls it. An empty text takes the same path, so a search typed just before cannot run
        // after the one that ends it.
        search_.add(
            [this, query = searched->query](DebouncedLatest::Latest latest) { return onSearched(query, latest); });
        return;
    }
    // The task is not awaited: the handler runs up to its first real wait before add() returns,
    // then goes on by itself, so several handlers can be under way at once.
    run(std::move(event));
}

template <class Traits>
void CatalogueListBloc<Traits>::emitState(State state) {
    // Equal states are dropped, so choosing a category again whose page, chips and other fields
    // are unchanged signals nothing.
    if (!*alive_ || state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

template <class Traits>
void CatalogueListBloc<Traits>::log(const QString& what, std::exception_ptr error) const {
    klog::line(QString::fromUtf8(Traits::kLogPrefix) + what + QStringLiteral(": ") + scrubbedErrorText(error));
}

// Replaces the whole state, list included, with the error view. Refresh, category choice, paging
// and search all need a success state and do nothing until one returns; refreshFailed() is the way
// to report an error while keeping the list.
template <class Traits>
void CatalogueListBloc<Traits>::fail(const QString& what, std::exception_ptr error, QString message) {
    log(what, error);
    emitState(State::error(std::move(message)));
}

template <class Traits>
void CatalogueListBloc<Traits>::beginFirstLoad() {
    // Drops the previous connection first, so that two first loads in a row do not leave two
    // listeners behind.
    QObject::disconnect(following_);
    firstLoad_ = true;
    progress_ = items_->progress();
    if (progress_) following_ = connect(progress_.get(), &RefreshProgress::changed, this, [this] { showFirstLoad(); });
    showFirstLoad();
}

// Shows nothing by itself: the page read next (or the failure) replaces the state, and an empty state
// in between would flash the empty text.
template <class Traits>
void CatalogueListBloc<Traits>::endFirstLoad() {
    QObject::disconnect(following_);
    firstLoad_ = false;
    progress_.reset();
}

template <class Traits>
void CatalogueListBloc<Traits>::showFirstLoad() {
    // During a start the state is still loading until the first page is read, so progress is not
    // published from here yet; loadFirstPage() picks it up through fillFirstLoad() when it builds
    // the success state.
    if (!state_.isSuccess()) return;
    emitState(state_.with([this](Fields& s) { fillFirstLoad(s); }));
}

template <class Traits>
void CatalogueListBloc<Traits>::fillFirstLoad(Fields& s) const {
    // The items must be in `s` before this is called, as both the flag and an empty list are
    // needed. With no items and 2000 of 8000 bytes received, the state gets isFirstLoad and those
    // two numbers; with 30 items the flag is false and the numbers fall back to their defaults.
    s.isFirstLoad = firstLoad_ && s.items.isEmpty();
    const RefreshProgress::Value value = s.isFirstLoad && progress_ ? progress_->value() : RefreshProgress::Value{};
    s.loadReceived = value.received;
    s.loadTotal = value.total;
    s.loadStored = value.stored;
}

template <class Traits>
QSet<QString> CatalogueListBloc<Traits>::locked() const {
    // Worked out again at each call, so a read begun after a lock change already uses the new set.
    // Without preferences nothing counts as locked.
    return preferences_ ? ExcludedCategories::current(*preferences_, parental_.get()).locked() : QSet<QString>{};
}

template <class Traits>
QList<Category> CatalogueListBloc<Traits>::shownCategories() const {
    // categories_ keeps the full list and only the copy given to the state is filtered, so
    // unlocking brings the chips back without asking the provider again.
    const QSet<QString> hidden = locked();
    if (hidden.isEmpty()) return categories_;
    QList<Category> out;
    for (const Category& c : categories_)
        if (!hidden.contains(c.id)) out << c;
    return out;
}

template <class Traits>
QCoro::Task<> CatalogueListBloc<Traits>::run(Event event) {
    // The last stop for errors the handlers let through, such as a favourite that could not be
    // stored: they are logged and the state stays as it is.
    auto alive = alive_;
    try {
        if (std::holds_alternative<typename Traits::Started>(event)) co_await onStarted();
        else if (std::holds_alternative<typename Traits::Refreshed>(event)) co_await onRefreshed();
        else if (auto* selected = std::get_if<typename Traits::CategorySelected>(&event))
            co_await onCategorySelected(selected->categoryId);
        else if (std::holds_alternative<typename Traits::LoadMore>(event)) co_await onLoadMore();
        else if (auto* favorite = std::get_if<typename Traits::FavoriteToggled>(&event))
            co_await onFavoriteToggled(favorite->id);
    } catch (...) {
        if (*alive) log(QStringLiteral("Erreur"), std::current_exception());
    }
}

template <class Traits>
QCoro::Task<bool> CatalogueListBloc<Traits>::loadFirstPage() {
    auto alive = alive_;
    auto items = items_;
    // Raising the counter makes older page reads and searches stale. If one load took 5 and a
    // second takes 6, the first finds 5 != 6 when it resumes and returns false without touching
    // the list.
    const quint64 generation = ++generation_;
    offset_ = 0;
    hasMore_ = true;
    // A load-more overtaken here returns without resetting this flag, so it has to be cleared now;
    // left set, it would make onLoadMore() refuse every later page.
    isLoadingMore_ = false;
    QList<Item> page;
    try {
        page = co_await items->paginated(selected_, 0, locked());
    } catch (...) {
        // The failure of a load that a newer one overtook is nobody's concern.
        if (!*alive || generation != generation_) co_return false;
        throw;
    }
    if (!*alive || generation != generation_) co_return false;
    offset_ = int(page.size());
    // Only a short page proves the end. A catalogue of exactly two full pages therefore takes a
    // third read, which comes back empty and clears the flag.
    hasMore_ = page.size() >= Repository::kPageSize;
    loaded_ = page;
    found_.clear();
    // Built from fresh fields and not from the old state, so the search text, the refreshing flag
    // and the last refresh error all end with this page.
    Fields fields;
    fields.items = page;
    fields.categories = shownCategories();
    fields.selectedCategoryId = selected_;
    fillFirstLoad(fields);
    emitState(State::success(std::move(fields)));
    co_return true;
}

template <class Traits>
QCoro::Task<> CatalogueListBloc<Traits>::onStarted() {
    auto alive = alive_;
    auto categoriesUseCase = categoriesUseCase_;
    auto items = items_;
    // A start overtakes whatever earlier start or load still waits.
    const quint64 start = ++starts_;
    ++generation_;
    // Leaving the success state makes the handlers that need a list ignore their events until the
    // first page is in.
    emitState(State::loading());

    QList<Category> ordered;
    std::exception_ptr categoriesError;
    // Read before the wait, so the filter setup and the cached names both use the profile that was
    // active when the start began.
    const std::optional<qint64> profile = preferences_ ? HiddenCategories::activeProfile(*preferences_) : std::nullopt;
    try {
        const QList<Category> categories = co_await categoriesUseCase->call();
        if (!*alive || start != starts_) co_return;
        if (preferences_) CategorySorter::autoInitFilter(*preferences_, categories, profile);
        ordered = CategorySorter::sort(categories);
    } catch (...) {
        if (!*alive || start != starts_) co_return;
        // The chips of the last answer stand in for the ones that did not come, and the failure is said.
        categoriesError = std::current_exception();
        log(QStringLiteral("Erreur chargement catégories"), categoriesError);
        if (preferences_) {
            const QHash<QString, QString> names =
                category_name_cache::read(*preferences_, Traits::categoryNamesKey(), profile);
            QList<Category> stored;
            for (auto it = names.cbegin(); it != names.cend(); ++it) stored.append(Category{it.key(), it.value()});
            // The hash yields its entries in no fixed order, so they need the same sort as an
            // answer from the provider. Without preferences the start goes on with no chips.
            ordered = CategorySorter::sort(stored);
        }
    }
    categories_ = ordered;
    selected_ = std::nullopt;

    // The refresh below follows the first page: an empty page is a catalogue still coming.
    beginFirstLoad();
    // The stored page is read before the provider is asked for items, so an existing list shows
    // without waiting for the refresh.
    try {
        if (!co_await loadFirstPage()) co_return;
    } catch (...) {
        // Nothing read from the database: the error view's retry starts again.
        if (!*alive || start != starts_) co_return;
        endFirstLoad();
        fail(QStringLiteral("Erreur chargement"), std::current_exception(), errorStateText(std::current_exception()));
        co_return;
    }

    // With items on screen the refresh goes on unannounced; with none, the first load stays open
    // so that the screen shows progress instead of an empty list.
    if (!loaded_.isEmpty()) endFirstLoad();
    try {
        co_await items->refresh(std::nullopt);
        // Only a newer start or close() stops this one. A category chosen meanwhile raises
        // generation_, which is deliberately not compared here, and the refreshed list is still
        // read.
        if (!*alive || start != starts_) co_return;
        CatalogueRefreshSignal::instance().report(true);
        // Must come before the page is read: with firstLoad_ still set, a catalogue that is really
        // empty would go on showing as loading.
        endFirstLoad();
        // The category selected now, which the user may have changed while the provider answered.
        co_await loadFirstPage();
        // Set after the page, whose fresh fields would have wiped the message.
        if (categoriesError && state_.isSuccess()) {
            const QString text = errorStateText(categoriesError);
            emitState(state_.with([&text](Fields& s) { s.refreshError = text; }));
        }
    } catch (...) {
        if (!*alive || start != starts_) co_return;
        endFirstLoad();
        const std::exception_ptr error = std::current_exception();
        log(QStringLiteral("Erreur refresh"), error);
        CatalogueRefreshSignal::instance().reportFailure(error);
        if (!loaded_.isEmpty()) {
            refreshFailed(error);
            co_return;
        }
        // With nothing stored, the kind of failure is the whole message (a full disk, a web page for an answer);
        // the start text already speaks of the connection.
        const FailureKind kind = failureKind(error);
        const bool own = kind != FailureKind::unknown && kind != FailureKind::network;
        emitState(State::error(own ? failureText(kind) : QString::fromUtf8(Traits::kStartFailure)));
    }
}

// Keeps the list and puts the error beside it. Callers end the first load beforehand, so that
// fillFirstLoad() clears the loading flag here instead of setting it again.
template <class Traits>
void CatalogueListBloc<Traits>::refreshFailed(std::exception_ptr error) {
    CatalogueRefreshSignal::instance().reportFailure(error);
    if (!state_.isSuccess()) return;
    const QString text = errorStateText(error);
    emitState(state_.with([this, &text](Fields& s) {
        s.isRefreshing = false;
        s.refreshError = text;
        fillFirstLoad(s);
    }));
}

template <class Traits>
QCoro::Task<> CatalogueListBloc<Traits>::onRefreshed() {
    if (!state_.isSuccess()) co_return;
    auto alive = alive_;
    auto categoriesUseCase = categoriesUseCase_;
    auto items = items_;
    // Copied, not raised: a start overtakes a waiting refresh, but a refresh does not overtake a
    // start.
    const quint64 start = starts_;
    // Fixed at the outset: this category is the one refreshed even if the user picks another
    // meanwhile, while the page read at the end follows the selection of that moment.
    const std::optional<QString> category = state_.fields().selectedCategoryId;
    if (loaded_.isEmpty() && !searching()) beginFirstLoad();
    emitState(state_.with([](Fields& s) {
        s.isRefreshing = true;
        s.refreshError.clear();
    }));
    try {
        const QList<Category> categories = co_await categoriesUseCase->call();
        if (!*alive || start != starts_) co_return;
        // Kept aside until the items came too: a failed refresh leaves the chips as they were.
        QList<Category> sorted = CategorySorter::sort(categories);
        co_await items->refresh(category);
        if (!*alive || start != starts_) co_return;
        CatalogueRefreshSignal::instance().report(true);
        // Replaced before the page is read, because loadFirstPage() takes the chips from
        // categories_. Its fresh fields are also what ends isRefreshing on success.
        categories_ = std::move(sorted);
        endFirstLoad();
        co_await loadFirstPage();
    } catch (...) {
        if (!*alive || start != starts_) co_return;
        endFirstLoad();
        // The stored list and its chips stay; the failure is said above them.
        log(QStringLiteral("Erreur refresh"), std::current_exception());
        refreshFailed(std::current_exception());
    }
}

template <class Traits>
QCoro::Task<> CatalogueListBloc<Traits>::onCategorySelected(std::optional<QString> categoryId) {
    if (!state_.isSuccess()) co_return;
    // A locked category is not shown while locked, whoever asks for it.
    if (categoryId && locked().contains(*categoryId)) co_return;
    auto alive = alive_;
    // Set before the load, which reads the member and not an argument. Ending a search also comes
    // through here, with the category already selected.
    selected_ = categoryId;
    try {
        co_await loadFirstPage();
    } catch (...) {
        if (*alive)
            fail(QStringLiteral("Erreur chargement"), std::current_exception(),
                 errorStateText(std::current_exception()));
    }
}

template <class Traits>
QCoro::Task<> CatalogueListBloc<Traits>::onLoadMore() {
    // A search shows its own result: the pages behind it wait until it ends.
    if (!state_.isSuccess() || !hasMore_ || isLoadingMore_ || searching()) co_return;
    auto alive = alive_;
    auto items = items_;
    // Copied without being raised, since a further page extends the current list and does not
    // replace it.
    const quint64 generation = generation_;
    // Set before the wait, so that further scrolling cannot request the same page twice. The state
    // itself does not change, hence the separate signal.
    isLoadingMore_ = true;
    Q_EMIT pagingChanged();
    QList<Item> page;
    try {
        page = co_await items->paginated(selected_, offset_, locked());
    } catch (...) {
        if (!*alive || generation != generation_) co_return;
        // offset_ and hasMore_ are left alone, so the next request asks for the same page again.
        isLoadingMore_ = false;
        log(QStringLiteral("Erreur load more"), std::current_exception());
        Q_EMIT pagingChanged();
        co_return;
    }
    // A first-page load since then owns the list: this page belongs to one no longer shown.
    if (!*alive || generation != generation_) co_return;
    // Advances by the rows received. If a page held 50, answers of 50 and then 20 would bring
    // offset_ to 70 and clear hasMore_.
    offset_ += int(page.size());
    hasMore_ = page.size() >= Repository::kPageSize;
    loaded_ += page;
    // Cleared before either signal, so that listeners already read the final flags. The page joins
    // loaded_ even if a search began meanwhile, but is then not put into the state.
    isLoadingMore_ = false;
    if (state_.isSuccess() && !searching()) emitState(state_.with([this](Fields& s) { s.items = loaded_; }));
    Q_EMIT pagingChanged();
}

template <class Traits>
QCoro::Task<> CatalogueListBloc<Traits>::onSearched(QString query, DebouncedLatest::Latest latest) {
    if (!state_.isSuccess()) co_return;
    if (query.isEmpty()) {
        // Goes back in as a category choice, which reads the first page afresh and thereby drops
        // the search text and result.
        add(typename Traits::CategorySelected{state_.fields().selectedCategoryId});
        co_return;
    }
    auto alive = alive_;
    auto repository = repository_;
    // Covers what the debouncer cannot know: a start, a category choice or a lock change that
    // replaced the list while the search ran makes its result stale.
    const quint64 generation = generation_;
    QList<Item> result;
    try {
        result = co_await repository->search(query, locked());
    } catch (...) {
        if (!*alive || !latest.current() || generation != generation_) co_return;
        fail(QStringLiteral("Erreur recherche"), std::current_exception(), errorStateText(std::current_exception()));
        co_return;
    }
    if (!*alive || !latest.current() || generation != generation_ || !state_.isSuccess()) co_return;
    // Kept apart from loaded_ so that a favourite toggled during the search can be flipped in the
    // result as well.
    found_ = result;
    emitState(state_.with([&](Fields& s) {
        s.items = result;
        s.searchQuery = query;
    }));
}

template <class Traits>
QCoro::Task<> CatalogueListBloc<Traits>::onFavoriteToggled(QString id) {
    auto alive = alive_;
    auto repository = repository_;
    // Stored first: if this throws, the flags below are not flipped and run() logs the error.
    co_await repository->toggleFavorite(id);
    if (!*alive || !state_.isSuccess()) co_return;
    const auto flip = [&id](QList<Item>& list) {
        for (Item& item : list)
            if (item.id == id) item.isFavorite = !item.isFavorite;
    };
    // The same item may be in both lists, so both are updated; the state is then filled from
    // whichever is being shown.
    flip(loaded_);
    flip(found_);
    const bool inSearch = searching();
    emitState(state_.with([&](Fields& s) { s.items = inSearch ? found_ : loaded_; }));
}

template <class Traits>
QCoro::Task<> CatalogueListBloc<Traits>::onLockChanged() {
    if (!*alive_ || !state_.isSuccess()) co_return;
    auto alive = alive_;
    // A category the lock now covers gives way to the first one still shown.
    if (selected_ && locked().contains(*selected_)) {
        // If the selected category is now locked and the chips left are 3 and 9, the selection
        // moves to 3; with no chips left it becomes none. The page is read again even when the
        // selection stands, because the locked set also filters the items and chips.
        const QList<Category> shown = shownCategories();
        selected_ = shown.isEmpty() ? std::nullopt : std::optional<QString>(shown.first().id);
    }
    try {
        co_await loadFirstPage();
    } catch (...) {
        if (*alive)
            fail(QStringLiteral("Erreur chargement"), std::current_exception(),
                 errorStateText(std::current_exception()));
    }
}
