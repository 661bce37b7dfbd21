#pragma once

#include "shared/effects/effect_state.h"
#include "shared/effects/rainbow_drop.h"

#include <QColor>
#include <QList>

#include <array>

// The rainbow: three drops fall in every 80 ms and go once below the screen; it closes itself after 6 s.
class RainbowEffectState : public EffectState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colours READ colourList CONSTANT FINAL)
    Q_PROPERTY(int colourCycle READ colourCycle CONSTANT FINAL)
    Q_PROPERTY(int dropCount READ dropCount NOTIFY ticked FINAL)
public:
    static constexpr std::chrono::milliseconds kLifetime{6000};
    static constexpr std::chrono::milliseconds kTick{80};
    static constexpr std::chrono::milliseconds kColourCycle{5000};
    static constexpr int kDropsPerTick = 3;
    // A drop is dropped once its top is this far down (in screen heights), wherever it drifted sideways.
    static constexpr double kFallenPast = 1.1;
    static const std::array<QColor, 7> kColours;

    using EffectState::EffectState;

    const std::vector<RainbowDrop>& drops() const { return drops_; }
    int dropCount() const { return static_cast<int>(drops_.size()); }
    QList<QColor> colourList() const;
    int colourCycle() const { return static_cast<int>(kColourCycle.count()); }

    void tick();
    void paint(QPainter& painter, QSizeF size) override;

protected:
    void begin() override;

private:
    std::vector<RainbowDrop> drops_;
};
