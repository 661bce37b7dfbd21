/*
 * Reads the player's tracks into two list models and passes choices back to it. Each operation
 * finds its player through target(). A choice does not update the lists: they keep the earlier
 * selection until refresh runs again.
 */
#include "track_selector_model.h"

#include "core/player/player_manager.h"
#include "core/player/track_selection.h"

QObject* TrackSelectorModel::player() const { return player_.data(); }

void TrackSelectorModel::setPlayer(QObject* player) {
    // An object of another type casts to null, which makes target() fall back to the shared
    // player.
    auto* manager = qobject_cast<PlayerManager*>(player);
    if (manager == player_) return;
    player_ = manager;
    Q_EMIT playerChanged();
}

void TrackSelectorModel::setDependencies(Dependencies dependencies) {
    dependencies_ = std::move(dependencies);
    hasDependencies_ = true;
}

PlayerManager* TrackSelectorModel::target() {
    if (player_) return player_;
    if (!hasDependencies_) setDependencies(wiredDependencies<TrackSelectorModel>());
    return dependencies_.sharedPlayer ? dependencies_.sharedPlayer() : nullptr;
}

void TrackSelectorModel::refresh() {
    // Without a player this default selection replaces the earlier lists.
    TrackSelection selection;
    PlayerManager* player = target();
    if (player && player->player()) selection = TrackSelection::read(*player->player());
    audio_.setTracks(selection.audio);
    // Always passing a value keeps the "none" row present, even with no subtitle tracks.
    subtitles_.setTracks(selection.subtitles, selection.subtitlesOff);
    subtitlesOff_ = selection.subtitlesOff;
    hasAlternativeAudio_ = selection.hasAlternativeAudio();
    Q_EMIT changed();
}

void TrackSelectorModel::chooseAudio(const QString& id) {
    if (PlayerManager* player = target(); player && player->player())
        TrackSelection::chooseAudio(*player->player(), id);
}

void TrackSelectorModel::chooseSubtitle(const QString& id) {
    if (PlayerManager* player = target(); player && player->player())
        TrackSelection::chooseSubtitle(*player->player(), id);
}
