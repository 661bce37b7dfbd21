#include "features/live/presentation/live_bloc.h"

#include "core/catalogue/refresh_progress.h"
#include "core/catalogue/catalogue_refresh_signal.h"
#include "core/catalogue/hidden_categories.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_mapping.h"
#include "core/errors/scrubbed_error_text.h"
#include "core/network/http_client.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "core/services/stream_health_checker.h"
#include "core/services/zapping_service.h"
#include "core/utils/category_sorter.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

void logError(const QString& what, std::exception_ptr error) {
    klog::line(QStringLiteral("[LiveBloc] ❌ ") + what + QStringLiteral(": ") + scrubbedErrorText(error));
}

// Holds the service for the whole warm-up; the controller does not wait for it.
QCoro::Task<> warmUp(std::shared_ptr<ZappingService> zapping) { co_await zapping->prepareTopChannels(); }

} // namespace

LiveBloc::LiveBloc(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      search_(deps_.clock ? deps_.clock : Clock::system(), kSearchDebounce) {
    if (deps_.parental) connect(deps_.parental.get(), &ParentalControl::lockChanged, this, [this] { onLockChanged(); });
}

LiveBloc::~LiveBloc() { close(); }

void LiveBloc::close() {
    if (!*alive_) return;
    *alive_ = false;
    // The lock signal's connection goes with this object; until then its handler sees the controller closed.
    search_.cancel();
}

void LiveBloc::add(LiveEvent event) {
    if (!*alive_) return;
    if (auto* searched = std::get_if<LiveSearched>(&event)) {
        // Called by the gate only while it (and so this controller) exists; the handler checks `alive` itself.
        search_.add(
            [this, query = searched->query](DebouncedLatest::Latest latest) { return onSearched(query, latest); });
        return;
    }
    run(std::move(event));
}

void LiveBloc::emitState(LiveState state) {
    if (!*alive_ || state == state_) return;
    state_ = std::move(state);
    Q_EMIT stateChanged(state_);
}

QCoro::Task<> LiveBloc::run(LiveEvent event) {
    auto alive = alive_;
    try {
        if (std::holds_alternative<LiveStarted>(event)) co_await onStarted();
        else if (std::holds_alternative<LiveRefreshed>(event)) co_await onRefreshed();
        else if (auto* selected = std::get_if<LiveCategorySelected>(&event)) co_await onCategorySelected(*selected);
        else if (std::holds_alternative<LiveLoadMore>(event)) co_await onLoadMore();
        else if (auto* favorite = std::get_if<LiveFavoriteToggled>(&event)) co_await onFavoriteToggled(*favorite);
        else if (std::holds_alternative<LiveHealthScanStarted>(event)) co_await onHealthScanStarted();
        else if (std::holds_alternative<LiveSortByHealthToggled>(event)) co_await onSortByHealthToggled();
    } catch (...) {
        if (*alive) logError(QStringLiteral("Erreur"), std::current_exception());
    }
}

QSet<QString> LiveBloc::pageExclusions() const {
    // Only the lock hides channels from the lists; hidden categories lose their chip, not their channels.
    return ExcludedCategories::current(*deps_.preferences, deps_.parental.get()).locked();
}

std::optional<QString> LiveBloc::firstFreeCategory() const {
    const QSet<QString> excluded = ExcludedCategories::current(*deps_.preferences, deps_.parental.get()).all();
    for (const Category& category : categories_)
        if (!excluded.contains(category.id)) return category.id;
    return std::nullopt;
}

QCoro::Task<bool> LiveBloc::loadFirstPage(std::optional<HealthMap> given) {
    auto alive = alive_;
    auto channels = deps_.channels;
    const quint64 generation = ++generation_;
    offset_ = 0;
    // No further page until this one is in: a list shown at its end asks for more meanwhile, and that
    // page, read from offset 0 too, would be appended after this one.
    hasMore_ = false;
    isLoadingMore_ = false;
    const auto page = co_await channels->paginated(selected_, 0, pageExclusions());
    if (!*alive || generation != generation_) co_return false;
    offset_ = int(page.size());
    hasMore_ = page.size() >= LiveRepository::kPageSize;
    accumulated_ = page;
    LiveSuccess fields;
    if (state_.isSuccess() && !refreshSucceeded_) {
        const LiveSuccess& now = state_.fields();
        fields.isRefreshing = now.isRefreshing;
        fields.isFirstLoad = now.isFirstLoad;
        fields.loadReceived = now.loadReceived;
        fields.loadTotal = now.loadTotal;
        fields.loadStored = now.loadStored;
        fields.refreshError = now.refreshError;
    }
    refreshSucceeded_ = false;
    fields.channels = page;
    fields.categories = categories_;
    fields.selectedCategoryId = selected_;
    fields.healthMap = given ? *given : (state_.isSuccess() ? state_.fields().healthMap : HealthMap{});
    emitState(LiveState::success(std::move(fields)));
    co_return true;
}

QCoro::Task<> LiveBloc::peekStored() {
    auto alive = alive_;
    auto channels = deps_.channels;
    const quint64 generation = generation_;
    peeking_ = true;
    QList<Channel> page;
    try {
        page = co_await channels->paginated(selected_, 0, pageExclusions());
    } catch (...) {
        // The next step of the load, or its end, reads again.
    }
    if (!*alive) co_return;
    peeking_ = false;
    if (generation != generation_ || !state_.isSuccess() || !state_.fields().isFirstLoad) co_return;
    if (page.size() <= state_.fields().channels.size()) co_return;
    // No further pages meanwhile: the end of the load reads the first page again, in its final order.
    accumulated_ = page;
    offset_ = int(page.size());
    hasMore_ = false;
    emitState(state_.with([&page](LiveSuccess& s) { s.channels = page; }));
}

QCoro::Task<> LiveBloc::onStarted() {
    auto alive = alive_;
    auto health = deps_.health;
    auto categoriesUseCase = deps_.categories;
    auto channels = deps_.channels;
    // A start overtakes whatever earlier start or load is still waiting.
    const quint64 start = ++starts_;
    ++generation_;
    emitState(LiveState::loading());
    HealthMap healthMap;
    try {
        co_await health->loadFromPrefs();
        if (!*alive || start != starts_) co_return;

        QList<Category> ordered;
        try {
            const std::optional<qint64> profile = HiddenCategories::activeProfile(*deps_.preferences);
            const auto categories = co_await categoriesUseCase->call();
            if (!*alive || start != starts_) co_return;
            CategorySorter::autoInitFilter(*deps_.preferences, categories, profile);
            ordered = CategorySorter::sort(categories);
        } catch (...) {
            if (!*alive) co_return;
            logError(QStringLiteral("Erreur chargement catégories"), std::current_exception());
        }
        if (start != starts_) co_return;
        categories_ = ordered;

        if (deps_.zapping) warmUp(deps_.zapping);

        for (auto it = health->allCached().cbegin(); it != health->allCached().cend(); ++it)
            healthMap.insert(it.key(), it->status);
        selected_ = firstFreeCategory();
        if (!co_await loadFirstPage(healthMap)) co_return;
    } catch (...) {
        // Nothing to show from the database: the error view offers a retry (which starts again).
        if (!*alive || start != starts_) co_return;
        logError(QStringLiteral("Erreur chargement chaînes"), std::current_exception());
        emitState(LiveState::error(errorStateText(std::current_exception())));
        co_return;
    }

    // An empty first page while the refresh runs is a catalogue still coming, not an empty one; what the
    // refresh receives and stores is shown meanwhile.
    const bool cold = state_.isSuccess() && state_.fields().channels.isEmpty();
    QMetaObject::Connection following;
    const auto stopFollowing = qScopeGuard([&following] { QObject::disconnect(following); });
    if (cold) {
        emitState(state_.with([](LiveSuccess& s) { s.isFirstLoad = true; }));
        if (const std::shared_ptr<RefreshProgress> progress = channels->progress()) {
            following = connect(progress.get(), &RefreshProgress::changed, this, [this, progress = progress.get()] {
                if (!*alive_ || !state_.isSuccess() || !state_.fields().isFirstLoad) return;
                const RefreshProgress::Value value = progress->value();
                emitState(state_.with([&value](LiveSuccess& s) {
                    s.loadReceived = value.received;
                    s.loadTotal = value.total;
                    s.loadStored = value.stored;
                }));
                // A catalogue of hundreds of thousands is written in steps: its first channels are shown
                // as soon as they are stored, not when the last one is.
                if (value.stored > 0 && state_.fields().channels.size() < LiveRepository::kPageSize && !peeking_)
                    peekStored();
            });
        }
    }
    try {
        co_await channels->refresh(std::nullopt);
        if (!*alive || start != starts_) co_return;
        wholeListMissing_ = false;
        CatalogueRefreshSignal::instance().report(true);
        refreshSucceeded_ = true;
        co_await loadFirstPage(healthMap);
    } catch (...) {
        if (!*alive || start != starts_) co_return;
        if (cold) wholeListMissing_ = true;
        logError(QStringLiteral("Erreur refresh channels"), std::current_exception());
        // A first load that failed leaves nothing stored: channels shown on the way go too.
        if (cold && state_.isSuccess()) {
            accumulated_.clear();
            emitState(state_.with([](LiveSuccess& s) {
                s.isFirstLoad = false;
                s.channels.clear();
            }));
        }
        // An empty first load would otherwise invite a tap on ⟳ that fails the same way (a full disk).
        refreshFailed(std::current_exception());
    }
}

void LiveBloc::refreshFailed(std::exception_ptr error) {
    CatalogueRefreshSignal::instance().reportFailure(error);
    if (!state_.isSuccess()) return;
    const QString text = errorStateText(error);
    emitState(state_.with([&text](LiveSuccess& s) {
        s.isRefreshing = false;
        s.refreshError = text;
    }));
}

QCoro::Task<> LiveBloc::onRefreshed() {
    if (!state_.isSuccess()) co_return;
    auto alive = alive_;
    auto categoriesUseCase = deps_.categories;
    auto channels = deps_.channels;
    // What the last one failed on stays said until this one has succeeded.
    emitState(state_.with([](LiveSuccess& s) { s.isRefreshing = true; }));
    try {
        const auto categories = co_await categoriesUseCase->call();
        if (!*alive) co_return;
        // Kept aside until the channels came too: a failed refresh leaves the chips as they were.
        QList<Category> sorted = CategorySorter::sort(categories);
        // A first load that failed is retried whole: one category's list would leave every other chip empty.
        const auto category = wholeListMissing_    ? std::nullopt
                              : state_.isSuccess() ? state_.fields().selectedCategoryId
                                                   : selected_;
        const bool whole = !category;
        co_await channels->refresh(category);
        if (!*alive) co_return;
        if (whole) wholeListMissing_ = false;
        CatalogueRefreshSignal::instance().report(true);
        categories_ = std::move(sorted);
        refreshSucceeded_ = true;
        co_await loadFirstPage(std::nullopt);
    } catch (...) {
        if (!*alive) co_return;
        // The stored list and its chips stay; the failure is said above them.
        logError(QStringLiteral("Erreur refresh"), std::current_exception());
        refreshFailed(std::current_exception());
    }
}

QCoro::Task<> LiveBloc::onCategorySelected(LiveCategorySelected e) {
    if (!state_.isSuccess()) co_return;
    // A locked category is not shown while locked, whoever asks for it.
    if (e.categoryId && pageExclusions().contains(*e.categoryId)) co_return;
    auto alive = alive_;
    selected_ = e.categoryId;
    try {
        co_await loadFirstPage(std::nullopt);
    } catch (...) {
        if (*alive) logError(QStringLiteral("Erreur chargement chaînes"), std::current_exception());
    }
}

QCoro::Task<> LiveBloc::onLoadMore() {
    if (!state_.isSuccess() || !hasMore_ || isLoadingMore_) co_return;
    auto alive = alive_;
    auto channels = deps_.channels;
    const quint64 generation = generation_;
    isLoadingMore_ = true;
    QList<Channel> page;
    try {
        page = co_await channels->paginated(selected_, offset_, pageExclusions());
    } catch (...) {
        if (!*alive || generation != generation_) co_return;
        isLoadingMore_ = false;
        logError(QStringLiteral("Erreur load more"), std::current_exception());
        co_return;
    }
    // A first-page load since then owns the working state: this page belongs to a list no longer shown.
    if (!*alive || generation != generation_) co_return;
    offset_ += int(page.size());
    hasMore_ = page.size() >= LiveRepository::kPageSize;
    accumulated_ += page;
    isLoadingMore_ = false;
    if (state_.isSuccess()) emitState(state_.with([this](LiveSuccess& s) { s.channels = accumulated_; }));
}

QCoro::Task<> LiveBloc::onSearched(QString query, DebouncedLatest::Latest latest) {
    if (!state_.isSuccess()) co_return;
    if (query.isEmpty()) {
        add(LiveCategorySelected{state_.fields().selectedCategoryId});
        co_return;
    }
    auto alive = alive_;
    auto search = deps_.search;
    const quint64 generation = generation_;
    QList<Channel> found;
    try {
        found = co_await search->call(query, pageExclusions());
    } catch (...) {
        if (*alive && latest.current()) logError(QStringLiteral("Erreur recherche"), std::current_exception());
        co_return;
    }
    if (!*alive || !latest.current() || generation != generation_ || !state_.isSuccess()) co_return;
    emitState(state_.with([&](LiveSuccess& s) {
        s.channels = found;
        s.searchQuery = query;
    }));
}

QCoro::Task<> LiveBloc::onFavoriteToggled(LiveFavoriteToggled e) {
    auto alive = alive_;
    auto toggle = deps_.toggleFavorite;
    co_await toggle->call(e.channelId);
    if (!*alive || !state_.isSuccess()) co_return;
    for (Channel& channel : accumulated_)
        if (channel.id == e.channelId) channel.isFavorite = !channel.isFavorite;
    // The star changes in the list on screen, which may be search results or the health order rather than the
    // category's pages: the rows stay as they are, in place.
    emitState(state_.with([&e](LiveSuccess& s) {
        for (Channel& channel : s.channels)
            if (channel.id == e.channelId) channel.isFavorite = !channel.isFavorite;
    }));
}

QCoro::Task<> LiveBloc::onHealthScanStarted() {
    if (!state_.isSuccess() || state_.fields().isScanning || state_.fields().channels.isEmpty()) co_return;
    auto alive = alive_;
    auto health = deps_.health;
    const QList<Channel> listed = state_.fields().channels;
    emitState(state_.with([&](LiveSuccess& s) {
        s.isScanning = true;
        s.scanProgress = 0;
        s.scanTotal = int(listed.size());
    }));
    // Each report changes one entry of the latest state's map.
    auto report = [this, alive](int done, int total, const QString& channelId, StreamHealthStatus status) {
        if (!*alive || !state_.isSuccess()) return;
        emitState(state_.with([&](LiveSuccess& s) {
            s.healthMap.insert(channelId, status);
            s.scanProgress = done;
            s.scanTotal = total;
            s.isScanning = done < total;
        }));
    };
    try {
        co_await health->batchCheck(listed, report);
    } catch (...) {
        if (*alive) logError(QStringLiteral("Erreur scan"), std::current_exception());
    }
    if (*alive && state_.isSuccess()) emitState(state_.with([](LiveSuccess& s) { s.isScanning = false; }));
}

QCoro::Task<> LiveBloc::onSortByHealthToggled() {
    if (!state_.isSuccess()) co_return;
    if (!state_.fields().sortByHealth) {
        const HealthMap& map = state_.fields().healthMap;
        QList<Channel> sorted = state_.fields().channels;
        std::stable_sort(sorted.begin(), sorted.end(), [&map](const Channel& a, const Channel& b) {
            return healthRank(map.value(a.id, StreamHealthStatus::unknown)) <
                   healthRank(map.value(b.id, StreamHealthStatus::unknown));
        });
        emitState(state_.with([&](LiveSuccess& s) {
            s.channels = sorted;
            s.sortByHealth = true;
        }));
        co_return;
    }
    emitState(state_.with([](LiveSuccess& s) { s.sortByHealth = false; }));
    add(LiveCategorySelected{state_.fields().selectedCategoryId});
}

QCoro::Task<> LiveBloc::onLockChanged() {
    if (!*alive_ || !state_.isSuccess()) co_return;
    auto alive = alive_;
    // A category the lock now covers gives way to the first free one.
    if (selected_ && pageExclusions().contains(*selected_)) selected_ = firstFreeCategory();
    try {
        co_await loadFirstPage(std::nullopt);
    } catch (...) {
        if (*alive) logError(QStringLiteral("Erreur chargement chaînes"), std::current_exception());
    }
}
