#include "subtitle_style_model.h"

#include "core/di/service_locator.h"
#include "core/player/player_manager.h"
#include "core/player/subtitle_style.h"
#include "platform/preferences_store.h"

namespace {

std::shared_ptr<PreferencesStore> sharedPreferences() {
    auto& locator = serviceLocator();
    return locator.isRegistered<PreferencesStore>() ? locator.get<PreferencesStore>()
                                                    : std::make_shared<PreferencesStore>();
}

} // namespace

SubtitleStyleModel::SubtitleStyleModel(QObject* parent) : SubtitleStyleModel(sharedPreferences(), parent) {}

SubtitleStyleModel::SubtitleStyleModel(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : QObject(parent), preferences_(std::move(preferences)) {
    fontSize_ = static_cast<int>(SubtitleStylePreference::loadFontSize(*preferences_));
    color_ = static_cast<int>(SubtitleStylePreference::loadColor(*preferences_));
    background_ = static_cast<int>(SubtitleStylePreference::loadBackground(*preferences_));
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
    if (index < 0 || index >= int(values.size())) return;
    field = index;
    Q_EMIT changed();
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
    auto& locator = serviceLocator();
    if (!locator.isBuilt<PlayerManager>()) return;
    locator.get<PlayerManager>()->applySubtitleStyle(SubtitleStylePreference::buildConfiguration(*preferences_));
}
