#pragma once

#include "core/frame/color_filter_source.h"
#include "core/frame/color_matrix.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class PreferencesStore;

// The colour-vision modes, stored by index.
enum class DaltonianMode { none = 0, deuteranopia = 1, protanopia = 2, tritanopia = 3 };

namespace DaltonianMatrices {
ColorMatrix deuteranopia();
ColorMatrix protanopia();
ColorMatrix tritanopia();
// None for `none`.
std::optional<ColorMatrix> of(DaltonianMode mode);
} // namespace DaltonianMatrices

// The colour-vision mode and the night-vision switch, one set for the whole app, made by the container,
// loaded at start-up and changed from the display settings. A value is set before it is stored, so the
// interface follows at once even when the store is slow; nothing is rolled back when storing fails.
class VisualFilterService : public QObject {
    Q_OBJECT
public:
    static constexpr auto kDaltonianKey = "visual_daltonian_mode";
    static constexpr auto kNightVisionKey = "visual_night_vision";

    // Without a store the values still change, and are neither read nor kept.
    explicit VisualFilterService(std::shared_ptr<PreferencesStore> preferences, QObject* parent = nullptr);

    // Reads both values; an index outside 0..3 is clamped to it.
    void init();
    DaltonianMode daltonianMode() const { return mode_; }
    bool nightVisionEnabled() const { return nightVision_; }
    // Complete when stored; false when the store could not keep the value.
    QCoro::Task<bool> setDaltonianMode(DaltonianMode mode);
    QCoro::Task<bool> setNightVision(bool enabled);
    std::optional<ColorMatrix> daltonianFilter() const { return DaltonianMatrices::of(mode_); }

Q_SIGNALS:
    // Every change of either value.
    void changed();

private:
    std::shared_ptr<PreferencesStore> preferences_;
    DaltonianMode mode_ = DaltonianMode::none;
    bool nightVision_ = false;
};

// What the root view reads: the filters above, through one object.
class VisualFilterColorSource final : public ColorFilterSource {
    Q_OBJECT
public:
    explicit VisualFilterColorSource(std::shared_ptr<VisualFilterService> filters, QObject* parent = nullptr);
    std::optional<ColorMatrix> daltonianFilter() const override { return filters_->daltonianFilter(); }
    bool nightVisionEnabled() const override { return filters_->nightVisionEnabled(); }

private:
    std::shared_ptr<VisualFilterService> filters_;
};
