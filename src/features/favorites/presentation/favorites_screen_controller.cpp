/*
 * Connects the favourites bloc to QML. User actions go to the bloc as events, and its states come
 * back through onState, which fills one grid model per tab and then signals that the properties
 * should be read again. Status, message and tab are read straight from the bloc, with neutral
 * defaults while there is none.
 */
#include "features/favorites/presentation/favorites_screen_controller.h"

#include "core/state/player_args.h"
#include "features/favorites/presentation/favorites_bloc.h"
#include "features/live/domain/channel_player_args.h"

FavoritesScreenController::FavoritesScreenController(QObject* parent) : QObject(parent) {}

// Closing ends the watches and keeps a pending read from emitting another state.
FavoritesScreenController::~FavoritesScreenController() {
    if (bloc_) bloc_->close();
}

void FavoritesScreenController::setDependencies(Dependencies dependencies) {
    // A replaced bloc must no longer reach onState, or two sources would fill the same grids.
    if (bloc_) disconnect(bloc_.get(), nullptr, this, nullptr);
    bloc_ = std::move(dependencies.bloc);
    if (bloc_) connect(bloc_.get(), &FavoritesBloc::stateChanged, this, &FavoritesScreenController::onState);
}

void FavoritesScreenController::componentComplete() {
    // Only asks the wiring when no bloc was given beforehand, so one set earlier is kept.
    if (!bloc_) setDependencies(wiredDependencies<FavoritesScreenController>());
    start();
}

LoadStatus::Value FavoritesScreenController::status() const {
    // Without a bloc the screen counts as loading, not as failed.
    switch (bloc_ ? bloc_->state().kind() : FavoritesState::Kind::loading) {
    case FavoritesState::Kind::loading: return LoadStatus::Loading;
    case FavoritesState::Kind::success: return LoadStatus::Success;
    case FavoritesState::Kind::error: return LoadStatus::Error;
    }
    return LoadStatus::Loading;
}

QString FavoritesScreenController::errorMessage() const { return bloc_ ? bloc_->state().message() : QString(); }

int FavoritesScreenController::selectedTab() const { return bloc_ ? bloc_->state().selectedTab() : 0; }

void FavoritesScreenController::start() {
    if (bloc_) bloc_->add(FavoritesStarted{});
}

void FavoritesScreenController::chooseTab(int tab) {
    // Tabs run from 0 to 3; another number is dropped before it can enter the state.
    if (!bloc_ || tab < 0 || tab > 3) return;
    bloc_->add(FavoritesTabChanged{tab});
    // The ratings are read again each time their tab opens: a rating given elsewhere shows at once.
    if (tab == 3) bloc_->add(FavoritesRefreshRatings{});
}

// An empty QVariant means there is nothing to play, as for a row that disappeared before the tap
// arrived.
QVariant FavoritesScreenController::playerArgs(int row) const {
    const Channel* channel = channels_.channelAt(row);
    if (!channel) return {};
    PlayerArgs args = channelPlayerArgs(*channel);
    args.categoryId = channel->categoryId;
    return args.toVariant();
}

// Tab 0 falls to the default: channels open through playerArgs instead of a location.
QString FavoritesScreenController::location(int tab, int row) const {
    switch (tab) {
    case 1: return movies_.locationAt(row);
    case 2: return series_.locationAt(row);
    case 3: return rated_.locationAt(row);
    default: return {};
    }
}

void FavoritesScreenController::onState(const FavoritesState& state) {
    if (state.isSuccess()) {
        // Only the lists that changed are redrawn: a tab change keeps every grid's scroll and focus.
        const FavoritesSuccess& s = state.fields();
        // shown_ is empty until the first success, so that one fills all four grids; later, a
        // change to movies alone leaves the other three untouched.
        if (!shown_ || s.channels != shown_->channels) channels_.setChannels(s.channels);
        if (!shown_ || s.vodItems != shown_->vodItems) movies_.setMovies(s.vodItems);
        if (!shown_ || s.series != shown_->series) series_.setSeries(s.series);
        if (!shown_ || s.ratedContents != shown_->ratedContents) rated_.setRated(s.ratedContents);
        // Stored after the comparisons, which need the previous lists. Loading and error states
        // skip this block, so the grids and shown_ stay in step.
        shown_ = s;
    }
    // Sent last, so whoever reacts to it finds the grids already updated.
    Q_EMIT stateChanged();
}
