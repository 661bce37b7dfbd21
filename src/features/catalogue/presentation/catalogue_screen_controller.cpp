/*
 * Holds what a catalogue screen shows around its list (chips, search text, sort, grid size, scroll
 * position) and turns user actions into requests. Requests leave through the send hooks, which the
 * binding forwards to the list controller; answers come back through applyFields() and
 * showPosters(). New posters and viewport reports both end in maybeLoadMore(), which asks for the
 * next page when the view nears its end.
 */
#include "features/catalogue/presentation/catalogue_screen_controller.h"

#include "core/catalogue/refresh_progress.h"
#include "core/theme/responsive.h"
#include "l10n/s.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <algorithm>
#include <climits>

namespace {

// Stored without waiting: the choice shows at once and a store that cannot write only loses it.
QCoro::Task<> storeGridSize(std::shared_ptr<PreferencesStore> store, GridSizePreference value) {
    // The caller does not await this task, so a failure has to be caught here. The store is taken
    // by value to keep it alive until the write ends.
    try {
        co_await GridSizePreferences::save(*store, value);
    } catch (...) { klog::line(QStringLiteral("[Catalogue] grid size not stored")); }
}

} // namespace

CatalogueScreenController::CatalogueScreenController(QObject* parent) : QObject(parent) {}

CatalogueScreenController::~CatalogueScreenController() = default;

void CatalogueScreenController::usePreferences(std::shared_ptr<PreferencesStore> preferences) {
    preferences_ = std::move(preferences);
    gridSize_ = preferences_ ? GridSizePreferences::load(*preferences_) : GridSizePreference::compact;
    // Set even when the store is null: it records that dependencies were handed over, which keeps
    // componentComplete() from calling wire() and replacing them.
    given_ = true;
    Q_EMIT layoutChanged();
}

void CatalogueScreenController::componentComplete() {
    if (!given_) wire();
}

// Stores without signalling: the binding emits stateChanged once the first-load figures and the
// posters are in place too, so listeners never read half an update.
void CatalogueScreenController::applyFields(QList<Category> categories, QVariant selected, bool refreshing) {
    categories_ = std::move(categories);
    selected_ = std::move(selected);
    refreshing_ = refreshing;
}

QString CatalogueScreenController::firstLoadDetail() const {
    if (!firstLoad_.on) return {};
    // Stored rows take precedence over bytes, from 0 rows on. The count is capped before
    // narrowing: 3000000000 would become 2147483647, not a negative number.
    if (firstLoad_.stored >= 0) return storedText(int(std::min<qint64>(firstLoad_.stored, INT_MAX)));
    if (firstLoad_.received <= 0) return {};
    return receivedText(firstLoad_.received, firstLoad_.total);
}

double CatalogueScreenController::firstLoadFraction() const {
    // -1 means that no fraction can be given: no first load, rows already being stored, or a
    // length not known. Otherwise 250 of 1000 bytes gives 0.25, and receiving more than announced
    // stays at 1.
    if (!firstLoad_.on || firstLoad_.stored >= 0 || firstLoad_.total <= 0) return -1;
    return std::clamp(double(firstLoad_.received) / double(firstLoad_.total), 0.0, 1.0);
}

void CatalogueScreenController::showPosters(const QList<PosterEntry>& entries, bool placeholder) {
    // The entries go in first because maybeLoadMore() below counts them. loadingMore_ remembers
    // the value last announced, so the signal goes out only when it changes.
    posters_.setEntries(entries, placeholder);
    if (loadingMore() != loadingMore_) {
        loadingMore_ = !loadingMore_;
        Q_EMIT pagingChanged();
    }
    // A grid that does not reach its view's end reads on by itself.
    maybeLoadMore();
}

void CatalogueScreenController::setSearching(bool on) {
    if (searching_ == on) return;
    searching_ = on;
    Q_EMIT searchChanged();
}

void CatalogueScreenController::setSortMode(int mode) {
    // Modes 0 to 5 are accepted; anything else, or the mode already set, is ignored without
    // sorting again.
    if (mode < 0 || mode > 5 || mode == sortMode_) return;
    sortMode_ = mode;
    // Sorted before the signal, so that listeners find the posters already in the new order.
    resort();
    Q_EMIT sortChanged();
}

QString CatalogueScreenController::gridSize() const { return GridSizePreferences::name(gridSize_); }

QString CatalogueScreenController::gridIcon() const {
    switch (gridSize_) {
    case GridSizePreference::micro: return QStringLiteral("keyboard_control");
    case GridSizePreference::tiny: return QStringLiteral("apps");
    case GridSizePreference::compact: return QStringLiteral("grid_view");
    case GridSizePreference::normal: return QStringLiteral("grid_on");
    case GridSizePreference::large: return QStringLiteral("window");
    }
    return {};
}

QString CatalogueScreenController::gridTooltip() const {
    const auto s = S::of(); // held: the texts go when the language changes
    switch (gridSize_) {
    case GridSizePreference::micro: return s->gridMicro();
    case GridSizePreference::tiny: return s->gridTiny();
    case GridSizePreference::compact: return s->gridCompact();
    case GridSizePreference::normal: return s->gridNormal();
    case GridSizePreference::large: return s->gridLarge();
    }
    return {};
}

void CatalogueScreenController::setWindowWidth(double width) {
    if (width_ == width) return;
    width_ = width;
    // Columns, spacing and padding are computed from the width on request, so this one signal
    // covers all three.
    Q_EMIT layoutChanged();
}

int CatalogueScreenController::columns() const {
    return Responsive::posterGridColumnsWithPreference(width_, gridSize_);
}

double CatalogueScreenController::spacing() const { return Responsive::gridSpacing(width_); }

double CatalogueScreenController::padding() const { return Responsive::gridPadding(width_); }

void CatalogueScreenController::selectCategory(const QVariant& id) {
    // A null from QML stands for all categories; any other value is sent as its text.
    const bool all = id.isNull() || !id.isValid();
    sendCategory(all ? std::nullopt : std::optional<QString>(id.toString()));
}

void CatalogueScreenController::search(const QString& text) {
    if (searchText_ != text) {
        searchText_ = text;
        Q_EMIT searchChanged();
    }
    // Sent even when the text is unchanged: closeSearch() relies on the empty text reaching the
    // list controller to end the search.
    sendSearch(text);
}

void CatalogueScreenController::closeSearch() {
    setSearching(false);
    search(QString());
}

void CatalogueScreenController::cycleGridSize() {
    // Wraps round the five sizes: value 3 goes to 4, and 4 back to 0.
    gridSize_ = GridSizePreference((int(gridSize_) + 1) % 5);
    Q_EMIT layoutChanged();
    if (preferences_) storeGridSize(preferences_, gridSize_);
}

void CatalogueScreenController::viewport(double viewHeight, double contentHeight, double contentY) {
    viewHeight_ = viewHeight;
    contentHeight_ = contentHeight;
    contentY_ = contentY;
    maybeLoadMore();
}

void CatalogueScreenController::maybeLoadMore() {
    // Nothing is requested before the view has a height or while there are no posters.
    // readyForMore() is false while a page is loading, which stops the repeated calls that
    // showPosters() makes.
    if (viewHeight_ <= 0 || posters_.posterCount() == 0 || !readyForMore()) return;
    // With content of 3000 and a view of 800 the furthest scroll is 2200, and the request goes out
    // kLoadMoreMargin before it. Content of 600 gives -200, so a grid shorter than its view
    // qualifies without scrolling.
    const double maxExtent = contentHeight_ - viewHeight_;
    if (contentY_ >= maxExtent - kLoadMoreMargin) sendLoadMore();
}

void CatalogueScreenController::toggleFavorite(const QString& id) {
    const PosterEntry* entry = posters_.find(id);
    // An id not among the posters, or a screen without a controller, gives neither a request nor a
    // notice.
    if (!hasController() || !entry) return;
    // Told from the flag before the toggle. A haptic impact has nothing to act on at a desktop.
    const QString text = entry->isFavorite ? S::of()->removedFromFavorites() : S::of()->addedToFavorites();
    // `entry` must not be used from here on, as the request can lead to new posters replacing the
    // one it points to. The notice does not wait for the favourite to be stored.
    sendFavorite(id);
    Q_EMIT notice(text, 1000);
}
