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

// Tells listeners of every change of the visual filters.
class VisualFilterNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};

// The colour-vision mode and the night-vision switch, for the whole app: class-level state, loaded at
// start-up and changed from the display settings. A value is set before it is stored, so the interface
// follows at once even when the store is slow; nothing is rolled back when storing fails.
class VisualFilterService {
public:
    static constexpr auto kDaltonianKey = "visual_daltonian_mode";
    static constexpr auto kNightVisionKey = "visual_night_vision";

    static void attach(std::shared_ptr<PreferencesStore> preferences);
    // Reads both values; an index outside 0..3 is clamped to it.
    static void init();
    static DaltonianMode daltonianMode();
    static bool nightVisionEnabled();
    // Complete when stored; false when the store could not keep the value.
    static QCoro::Task<bool> setDaltonianMode(DaltonianMode mode);
    static QCoro::Task<bool> setNightVision(bool enabled);
    static std::optional<ColorMatrix> daltonianFilter() { return DaltonianMatrices::of(daltonianMode()); }

    static VisualFilterNotifier& notifier();
    // Back to the first-use state (tests).
    static void reset();
};

// What the root view reads: the class-level state above, through one object.
class VisualFilterColorSource final : public ColorFilterSource {
    Q_OBJECT
public:
    explicit VisualFilterColorSource(QObject* parent = nullptr);
    std::optional<ColorMatrix> daltonianFilter() const override { return VisualFilterService::daltonianFilter(); }
    bool nightVisionEnabled() const override { return VisualFilterService::nightVisionEnabled(); }
};
