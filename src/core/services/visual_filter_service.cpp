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
    return std::nullopt;
}

} // namespace DaltonianMatrices

namespace {

struct State {
    std::shared_ptr<PreferencesStore> preferences;
    DaltonianMode mode = DaltonianMode::none;
    bool nightVision = false;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void VisualFilterService::attach(std::shared_ptr<PreferencesStore> preferences) {
    state().preferences = std::move(preferences);
}

void VisualFilterService::init() {
    auto& s = state();
    if (!s.preferences) return;
    const bool night = s.preferences->getBool(kNightVisionKey).value_or(false);
    const int index = std::clamp(s.preferences->getInt(kDaltonianKey).value_or(0), 0, 3);
    const bool differs = night != s.nightVision || index != static_cast<int>(s.mode);
    s.nightVision = night;
    s.mode = static_cast<DaltonianMode>(index);
    if (differs) Q_EMIT notifier().changed();
}

DaltonianMode VisualFilterService::daltonianMode() { return state().mode; }
bool VisualFilterService::nightVisionEnabled() { return state().nightVision; }

QCoro::Task<bool> VisualFilterService::setDaltonianMode(DaltonianMode mode) {
    auto& s = state();
    if (s.mode != mode) {
        s.mode = mode;
        Q_EMIT notifier().changed();
    }
    co_return s.preferences&& s.preferences->setInt(kDaltonianKey, static_cast<int>(mode));
}

QCoro::Task<bool> VisualFilterService::setNightVision(bool enabled) {
    auto& s = state();
    if (s.nightVision != enabled) {
        s.nightVision = enabled;
        Q_EMIT notifier().changed();
    }
    co_return s.preferences&& s.preferences->setBool(kNightVisionKey, enabled);
}

VisualFilterNotifier& VisualFilterService::notifier() {
    static VisualFilterNotifier n;
    return n;
}

void VisualFilterService::reset() { state() = State{}; }

VisualFilterColorSource::VisualFilterColorSource(QObject* parent) : ColorFilterSource(parent) {
    connect(&VisualFilterService::notifier(), &VisualFilterNotifier::changed, this, &ColorFilterSource::filtersChanged);
}
