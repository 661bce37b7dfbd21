/*
 * Keeps one index for each subtitle choice, which the preview getters turn into a size and
 * colours. Loading casts the stored enum values to these indices; choosing updates the index,
 * signals, then saves. applyToPlayer builds the look from the store, not from the indices, so it
 * gives the player what was last saved.
 */
#include "subtitle_style_model.h"

#include "core/player/player_manager.h"
#include "core/player/subtitle_style.h"
#include "platform/preferences_store.h"

SubtitleStyleModel::SubtitleStyleModel(QObject* parent) : QObject(parent) {}

void SubtitleStyleModel::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    // Without a store the choices live as long as the sheet.
    if (!preferences_) preferences_ = std::make_shared<PreferencesStore>();
    sharedPlayer_ = std::move(dependencies.sharedPlayer);
    fontSize_ = static_cast<int>(SubtitleStylePreference::loadFontSize(*preferences_));
    color_ = static_cast<int>(SubtitleStylePreference::loadColor(*preferences_));
    background_ = static_cast<int>(SubtitleStylePreference::loadBackground(*preferences_));
    Q_EMIT changed();
}

void SubtitleStyleModel::componentComplete() {
    // setDependencies always leaves a store behind, so a null one means it has not run;
    // dependencies handed in earlier are kept.
    if (!preferences_) setDependencies(wiredDependencies<SubtitleStyleModel>());
}

double SubtitleStyleModel::previewSize() const {
    return kPreviewScale * pixelSizeOf(static_cast<SubtitleFontSize>(fontSize_));
}

QColor SubtitleStyleModel::previewColor() const { return QColor::fromRgba(argbOf(static_cast<SubtitleColor>(color_))); }

QColor SubtitleStyleModel::previewBackground() const {
    return QColor::fromRgba(argbOf(static_cast<SubtitleBackground>(background_)));
}

QList<QColor> SubtitleStyleModel::colorSwatches() const {
    QList<QColor> swatches;
    for (auto c : kSubtitleColors) swatches << QColor::fromRgba(argbOf(c));
    return swatches;
}

// Shows the choice at once, then stores it and says so.
template <typename Values, typename Save>
void SubtitleStyleModel::choose(int index, int& field, const Values& values, Save save) {
    // The index is both a place in `values` and the enum's number, so each list must follow its
    // enum's order, or the preview and the stored choice would differ. An index outside the list
    // changes nothing and signals nothing.
    if (index < 0 || index >= int(values.size())) return;
    field = index;
    Q_EMIT changed();
    if (!preferences_) return;
    save(*preferences_, values[index]);
    Q_EMIT saved();
}

void SubtitleStyleModel::chooseFontSize(int index) {
    choose(index, fontSize_, kSubtitleFontSizes, &SubtitleStylePreference::saveFontSize);
}

void SubtitleStyleModel::chooseColor(int index) {
    choose(index, color_, kSubtitleColors, &SubtitleStylePreference::saveColor);
}

void SubtitleStyleModel::chooseBackground(int index) {
    choose(index, background_, kSubtitleBackgrounds, &SubtitleStylePreference::saveBackground);
}

void SubtitleStyleModel::applyToPlayer() {
    // Calling an empty std::function throws, so it is tested before the call.
    PlayerManager* player = sharedPlayer_ ? sharedPlayer_() : nullptr;
    if (!player || !preferences_) return;
    player->applySubtitleStyle(SubtitleStylePreference::buildConfiguration(*preferences_));
}
