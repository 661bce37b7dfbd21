/*
 * Fills a grid of channels from a LiveBloc that it starts itself and closes when destroyed. New
 * states and changes of the filter text both go through apply(), which rebuilds the model from the
 * bloc's current channels, so filtering sends the bloc no event. open() hands the chosen channel
 * to the playback, if there is one, and returns the same arguments to the page.
 */
#include "features/live/presentation/mosaic_controller.h"

#include "core/state/playback_state.h"
#include "core/state/player_args.h"
#include "core/theme/responsive.h"
#include "features/live/domain/channel_player_args.h"
#include "features/live/presentation/channel_list_model.h"
#include "features/live/presentation/live_bloc.h"

MosaicController::MosaicController(QObject* parent) : QObject(parent), model_(new ChannelListModel(this)) {}

MosaicController::~MosaicController() {
    if (bloc_) bloc_->close();
}

void MosaicController::setDependencies(Dependencies dependencies) {
    // Later calls are ignored as a whole, so the opening is reported once per page and a running
    // bloc is not replaced without being closed.
    if (started_) return;
    started_ = true;
    model_->setFlagsEnabled(dependencies.flagsEnabled);
    playback_ = std::move(dependencies.playback);
    if (dependencies.reportEvent) dependencies.reportEvent(QStringLiteral("mosaic_mode"));
    bloc_ = std::move(dependencies.bloc);
    if (!bloc_) return;
    connect(bloc_.get(), &LiveBloc::stateChanged, this, &MosaicController::onState);
    onState(bloc_->state());
    // Sent last, once the signal is connected, so that no state the start leads to is missed.
    bloc_->add(LiveStarted{});
}

void MosaicController::componentComplete() {
    if (!started_) setDependencies(wiredDependencies<MosaicController>());
}

// Matches the text anywhere in the name, ignoring case and keeping the order: "NEWS" finds "Daily
// News". The text is not trimmed, so a space typed at its end must match too.
QList<Channel> MosaicController::filtered(const QList<Channel>& channels, const QString& text) {
    if (text.isEmpty()) return channels;
    const QString needle = text.toLower();
    QList<Channel> out;
    for (const Channel& c : channels)
        if (c.name.toLower().contains(needle)) out << c;
    return out;
}

LoadStatus::Value MosaicController::status() const {
    return loadStatus(bloc_ ? bloc_->state().kind() : LiveState::Kind::initial);
}

QString MosaicController::errorMessage() const { return bloc_ ? bloc_->state().message() : QString(); }

void MosaicController::onState(const LiveState&) {
    apply();
    Q_EMIT stateChanged();
}

void MosaicController::apply() {
    const bool ready = bloc_ && bloc_->state().isSuccess();
    model_->setChannels(ready ? filtered(bloc_->state().fields().channels, filter_) : QList<Channel>{});
    model_->setHealth(ready ? bloc_->state().fields().healthMap : HealthMap{});
}

void MosaicController::setFilterText(const QString& text) {
    if (filter_ == text) return;
    filter_ = text;
    // No new state arrives when the text changes, so the model has to be rebuilt here.
    apply();
    Q_EMIT filterTextChanged();
}

void MosaicController::setWindowWidth(double width) {
    if (width_ == width) return;
    width_ = width;
    Q_EMIT layoutChanged();
}

int MosaicController::columns() const { return Responsive::posterGridColumns(width_); }

void MosaicController::retry() {
    if (bloc_) bloc_->add(LiveStarted{});
}

QVariant MosaicController::open(int row) {
    const Channel* c = model_->at(row);
    if (!c) return {};
    const PlayerArgs args = channelPlayerArgs(*c);
    if (playback_) playback_->startStream(args);
    return args.toVariant();
}
