/*
 * The colour-vision mode and the night-vision flag are held in memory, and the preferences store
 * is read by init and written by the setters. Both values share one change signal, which the
 * colour source passes on as its own. A view listening there then reads both again through that
 * object.
 */
#include "core/services/visual_filter_service.h"

#include "platform/preferences_store.h"

#include <algorithm>

namespace DaltonianMatrices {

ColorMatrix deuteranopia() { return {0.625, 0.375, 0, 0, 0, 0.7, 0.3, 0, 0, 0, 0, 0.3, 0.7, 0, 0, 0, 0, 0, 1, 0}; }

ColorMatrix protanopia() {
    return {0.567, 0.433, 0, 0, 0, 0.558, 0.442, 0, 0, 0, 0, 0.242, 0.758, 0, 0, 0, 0, 0, 1, 0};
}

ColorMatrix tritanopia() { return {0.95, 0.05, 0, 0, 0, 0, 0.433, 0.567, 0, 0, 0, 0.475, 0.525, 0, 0, 0, 0, 0, 1, 0}; }

std::optional<ColorMatrix> of(DaltonianMode mode) {
    switch (mode) {
    case DaltonianMode::none: return std::nullopt;
    case DaltonianMode::deuteranopia: return deuteranopia();
    case DaltonianMode::protanopia: return protanopia();
    case DaltonianMode::tritanopia: return tritanopia();
    }
    // Reached only by a value that is no enumerator; it then filters nothing.
    return std::nullopt;
}

} // namespace DaltonianMatrices

VisualFilterService::VisualFilterService(std::shared_ptr<PreferencesStore> preferences, QObject* parent)
    : QObject(parent), preferences_(std::move(preferences)) {}

void VisualFilterService::init() {
    if (!preferences_) return;
    const bool night = preferences_->getBool(kNightVisionKey).value_or(false);
    // Clamping comes before the cast, so the mode is always a declared one: a stored 7 becomes 3
    // (tritanopia), and -1 becomes 0 (none).
    const int index = std::clamp(preferences_->getInt(kDaltonianKey).value_or(0), 0, 3);
    const bool differs = night != nightVision_ || index != static_cast<int>(mode_);
    nightVision_ = night;
    mode_ = static_cast<DaltonianMode>(index);
    // Emitted once, after both fields are set, so a listener never sees one new value beside an
    // old one.
    if (differs) Q_EMIT changed();
}

QCoro::Task<bool> VisualFilterService::setDaltonianMode(DaltonianMode mode) {
    if (mode_ != mode) {
        mode_ = mode;
        Q_EMIT changed();
    }
    // The write happens even when the mode did not change, so setting the same mode again repeats
    // a failed store. Without a store the result is false.
    co_return preferences_ && preferences_->setInt(kDaltonianKey, static_cast<int>(mode));
}

QCoro::Task<bool> VisualFilterService::setNightVision(bool enabled) {
    if (nightVision_ != enabled) {
        nightVision_ = enabled;
        Q_EMIT changed();
    }
    co_return preferences_ && preferences_->setBool(kNightVisionKey, enabled);
}

VisualFilterColorSource::VisualFilterColorSource(std::shared_ptr<VisualFilterService> filters, QObject* parent)
    : ColorFilterSource(parent), filters_(std::move(filters)) {
    connect(filters_.get(), &VisualFilterService::changed, this, &ColorFilterSource::filtersChanged);
}
