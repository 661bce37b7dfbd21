/*
 * Stands between a LiveBloc that outlives the screen and the QML that draws it: states come in
 * through onState, and the screen's actions go out as events added to the bloc. onState fills the
 * list model first and then emits the change signals, while the getters read the bloc's current
 * state through fields(). Scroll reports and new states both end in maybeLoadMore, which decides
 * whether to ask for a further page. Without a bloc no event is sent and the getters give their
 * defaults.
 */
#include "features/live/presentation/live_screen_controller.h"

#include "core/catalogue/refresh_progress.h"
#include "core/state/player_args.h"
#include "core/theme/responsive.h"
#include "features/live/domain/channel_player_args.h"
#include "features/live/presentation/channel_list_model.h"
#include "features/live/presentation/live_bloc.h"
#include "l10n/s.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// One shared empty success, static so that fields() can return a reference to it after the call
// has ended. Its defaults are what the getters see outside a success state, such as loadStored -1
// and scanTotal 0.
const LiveSuccess& noFields() {
    static const LiveSuccess none;
    return none;
}

} // namespace

LiveScreenController::LiveScreenController(QObject* parent) : QObject(parent), model_(new ChannelListModel(this)) {}

LiveScreenController::~LiveScreenController() = default;

void LiveScreenController::setDependencies(Dependencies dependencies) {
    model_->setFlagsEnabled(dependencies.flagsEnabled);
    // The bloc may live on after being replaced here, so its signals are cut first. Otherwise
    // onState would keep filling the model from a bloc that fields() no longer reads.
    if (bloc_) disconnect(bloc_.get(), nullptr, this, nullptr);
    bloc_ = std::move(dependencies.bloc);
    // Set even when the given bloc is null, so that componentComplete does not put the wired
    // dependencies in its place.
    started_ = true;
    if (!bloc_) return;
    connect(bloc_.get(), &LiveBloc::stateChanged, this, &LiveScreenController::onState);
    // A kept bloc may already hold a loaded list, and connecting replays no earlier signal, so the
    // current state is applied by hand.
    onState(bloc_->state());
}

void LiveScreenController::componentComplete() {
    if (!started_) setDependencies(wiredDependencies<LiveScreenController>());
}

const LiveSuccess& LiveScreenController::fields() const {
    return bloc_ && bloc_->state().isSuccess() ? bloc_->state().fields() : noFields();
}

void LiveScreenController::onState(const LiveState& state) {
    // The model is filled before any signal goes out: contentHeight counts its rows, so a binding
    // woken by layoutChanged must find the new ones. A state other than success empties it.
    model_->setChannels(state.isSuccess() ? state.fields().channels : QList<Channel>{});
    model_->setHealth(state.isSuccess() ? state.fields().healthMap : HealthMap{});
    lastKind_ = state.kind();
    Q_EMIT stateChanged();
    Q_EMIT listChanged();
    // contentHeight and showEndPlaceholder depend on the rows and on hasMore as well as on the
    // width, but notify through layoutChanged.
    Q_EMIT layoutChanged();
    // Each state may have changed the content's height: a list still shorter than its view reads on.
    maybeLoadMore();
}

QString LiveScreenController::firstLoadDetail() const {
    const LiveSuccess& s = fields();
    if (!s.isFirstLoad) return {};
    const std::shared_ptr<const S> texts = S::of();
    // Stored rows take precedence over received bytes, and 0 rows already counts as known. The cap
    // comes before the cast because the text takes an int.
    if (s.loadStored >= 0) return texts->channelsStored(int(std::min<qint64>(s.loadStored, INT_MAX)));
    if (s.loadReceived <= 0) return {};
    return receivedText(s.loadReceived, s.loadTotal);
}

// Gives -1 outside a first load, once rows are being stored, or when no length was sent. 500 of
// 2000 bytes gives 0.25, and the clamp holds the result at 1 if more arrives than was announced.
double LiveScreenController::firstLoadFraction() const {
    const LiveSuccess& s = fields();
    if (!s.isFirstLoad || s.loadStored >= 0 || s.loadTotal <= 0) return -1;
    return std::clamp(double(s.loadReceived) / double(s.loadTotal), 0.0, 1.0);
}

LoadStatus::Value LiveScreenController::status() const {
    return loadStatus(bloc_ ? bloc_->state().kind() : LiveState::Kind::initial);
}

QString LiveScreenController::errorMessage() const { return bloc_ ? bloc_->state().message() : QString(); }

QString LiveScreenController::refreshError() const { return fields().refreshError; }

QList<Category> LiveScreenController::categories() const { return fields().categories; }

QVariant LiveScreenController::selectedCategoryId() const {
    const auto& id = fields().selectedCategoryId;
    // A variant holding nullptr reaches QML as null; a default QVariant would arrive as undefined.
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}

// Counts over the health map rather than the model's rows, so a result counts whether or not its
// channel is in the list.
int LiveScreenController::healthyCount() const {
    int n = 0;
    for (const auto status : fields().healthMap)
        if (status == StreamHealthStatus::online || status == StreamHealthStatus::slow) ++n;
    return n;
}

QString LiveScreenController::scanPercent(int progress, int total) {
    // The lower bound avoids a division by zero: 0 of 0 reads "0%". 37 of 120 is 30.83 and reads
    // "31%".
    const int held = std::clamp(total, 1, 999999);
    return QString::number(std::lround(double(progress) * 100.0 / held)) + QLatin1Char('%');
}

QString LiveScreenController::scanBadge() const {
    if (!bloc_ || !bloc_->state().isSuccess()) return {};
    if (isScanning()) return scanPercent(scanProgress(), scanTotal());
    const int healthy = healthyCount();
    return healthy > 0 ? QString::number(healthy) : QString();
}

bool LiveScreenController::hasMore() const { return bloc_ && bloc_->hasMore(); }

void LiveScreenController::setSearching(bool on) {
    if (searching_ == on) return;
    searching_ = on;
    Q_EMIT searchChanged();
}

void LiveScreenController::setWindowWidth(double width) {
    if (width_ == width) return;
    width_ = width;
    Q_EMIT layoutChanged();
}

int LiveScreenController::columns() const { return Responsive::liveListColumns(width_); }

double LiveScreenController::cellHeight() const { return Responsive::channelTileHeight(width_); }

bool LiveScreenController::showEndPlaceholder() const {
    return columns() == 1 && status() == LoadStatus::Success && hasMore();
}

double LiveScreenController::contentHeight() const {
    const int n = model_->count();
    if (columns() == 1) {
        const int rows = n + (showEndPlaceholder() ? 1 : 0);
        // Dividers lie between rows, not after the last: 3 channels and the placeholder make 4
        // rows and 3 dividers. The max keeps an empty list from counting -1 divider.
        return rows * cellHeight() + std::max(0, rows - 1) * kDividerHeight;
    }
    // Rounds up so that a partly filled last row counts: 10 channels in 4 columns give (10 + 3) /
    // 4 = 3 rows.
    const int rows = (n + columns() - 1) / columns();
    return rows * cellHeight();
}

// Both figures are kept so that onState can repeat the check for a new state without waiting for
// another scroll.
void LiveScreenController::viewport(double viewHeight, double contentY) {
    viewHeight_ = viewHeight;
    contentY_ = contentY;
    maybeLoadMore();
}

void LiveScreenController::maybeLoadMore() {
    if (!bloc_ || !bloc_->state().isSuccess() || viewHeight_ <= 0) return;
    // isLoadingMore keeps a run of scroll reports from asking again while a page is on its way.
    if (!bloc_->hasMore() || bloc_->isLoadingMore() || model_->count() == 0) return;
    const double content = contentHeight();
    // With content 2000 high and a view of 700, this holds from contentY 1100 on, since 1100 + 700
    // = 2000 - 200.
    const bool nearEnd = contentY_ + viewHeight_ >= content - kLoadMoreMargin;
    if (!nearEnd) return;
    // A list that does not fill its view reads on by itself, but only the pages of a category: a search
    // result or a sorted list would be replaced by the next page of the category behind it.
    const bool fillsView = content > viewHeight_;
    if (!fillsView && (!fields().searchQuery.isEmpty() || fields().sortByHealth)) return;
    // Each state that follows runs this check again, so a short category list goes on asking until
    // it fills the view or hasMore turns false.
    bloc_->add(LiveLoadMore{});
}

void LiveScreenController::retry() {
    if (bloc_) bloc_->add(LiveStarted{});
}

// The toolbar's ⟳ over the error view starts again: there is no list to refresh in place.
void LiveScreenController::refresh() {
    if (!bloc_) return;
    if (bloc_->state().kind() == LiveState::Kind::error) bloc_->add(LiveStarted{});
    else bloc_->add(LiveRefreshed{});
}

void LiveScreenController::selectCategory(const QVariant& id) {
    if (!bloc_) return;
    // The counterpart of selectedCategoryId: null and undefined from QML both select all
    // categories, which the event carries as nullopt.
    const bool all = id.isNull() || !id.isValid();
    bloc_->add(LiveCategorySelected{all ? std::nullopt : std::optional<QString>(id.toString())});
}

void LiveScreenController::search(const QString& text) {
    if (searchText_ != text) {
        searchText_ = text;
        Q_EMIT searchChanged();
    }
    // Sent even when the text is unchanged; only the signal above depends on a change.
    if (bloc_) bloc_->add(LiveSearched{text});
}

void LiveScreenController::closeSearch() {
    setSearching(false);
    search(QString());
}

void LiveScreenController::startScan() {
    if (bloc_) bloc_->add(LiveHealthScanStarted{});
}

void LiveScreenController::toggleHealthSort() {
    if (bloc_) bloc_->add(LiveSortByHealthToggled{});
}

void LiveScreenController::toggleFavorite(int row) {
    const Channel* c = model_->at(row);
    if (bloc_ && c) bloc_->add(LiveFavoriteToggled{c->id});
}

void LiveScreenController::holdFavorite(int row) {
    const Channel* c = model_->at(row);
    if (!bloc_ || !c) return;
    // Told from the state before the toggle. A haptic impact has nothing to act on at a desktop.
    const QString text = c->isFavorite ? QStringLiteral("Retiré des favoris") : QStringLiteral("Ajouté aux favoris");
    // The channel pointer is not used after this, because handling the event may bring a new state
    // that replaces the model's rows.
    bloc_->add(LiveFavoriteToggled{c->id});
    Q_EMIT notice(text, QStringLiteral("info"), 1000);
}

PlayerArgs LiveScreenController::argsFor(const Channel& channel) const {
    PlayerArgs args = channelPlayerArgs(channel);
    args.categoryId = channel.categoryId;
    // The name comes from the first category with the channel's id; without a match it stays as
    // channelPlayerArgs left it.
    for (const Category& c : fields().categories) {
        if (c.id != channel.categoryId) continue;
        args.categoryName = c.name;
        break;
    }
    return args;
}

QVariant LiveScreenController::playerArgs(int row) const {
    const Channel* c = model_->at(row);
    return c ? argsFor(*c).toVariant() : QVariant();
}

// Any state but success counts as an empty list and so gives the notice too. Unlike playerArgs,
// this does not go through argsFor, so no category is filled in here.
QVariant LiveScreenController::multiScreenArgs() {
    const QList<Channel>& listed = fields().channels;
    if (listed.size() < 2) {
        Q_EMIT notice(S::of()->multiScreenMinChannels(), QStringLiteral("error"), 4000);
        return {};
    }
    QList<PlayerArgs> list;
    for (int i = 0; i < 2; ++i) list << channelPlayerArgs(listed[i]);
    return PlayerArgs::listToVariant(list);
}

// Sees just the channels the state holds: a favourite on a page not yet loaded is not among them.
QList<Channel> LiveScreenController::favorites() const {
    QList<Channel> out;
    for (const Channel& c : fields().channels)
        if (c.isFavorite) out << c;
    return out;
}

QVariant LiveScreenController::favoriteChannels() const { return QVariant::fromValue(favorites()); }
