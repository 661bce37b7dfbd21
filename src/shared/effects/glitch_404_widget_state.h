#pragma once

#include "shared/effects/effect_state.h"
#include "shared/effects/noise_block.h"

#include <array>

// The "404" glitch page: every 80 ms the text flickers, shifts and gets up to five new noise blocks; it
// closes itself after 5 s.
class Glitch404WidgetState : public EffectState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool glitchVisible READ glitchVisible NOTIFY ticked FINAL)
    Q_PROPERTY(double glitchOffsetX READ glitchOffsetX NOTIFY ticked FINAL)
    Q_PROPERTY(double glitchOffsetY READ glitchOffsetY NOTIFY ticked FINAL)
    Q_PROPERTY(int blockCount READ blockCount NOTIFY ticked FINAL)
public:
    static constexpr std::chrono::milliseconds kLifetime{5000};
    static constexpr std::chrono::milliseconds kTick{80};
    static const std::array<QColor, 5> kColours;

    using EffectState::EffectState;

    bool glitchVisible() const { return glitchVisible_; }
    double glitchOffsetX() const { return glitchOffsetX_; }
    double glitchOffsetY() const { return glitchOffsetY_; }
    const std::vector<NoiseBlock>& blocks() const { return blocks_; }
    int blockCount() const { return static_cast<int>(blocks_.size()); }

    void tick();
    // The blocks, each at an opacity drawn anew for every frame.
    void paint(QPainter& painter, QSizeF size) override;

protected:
    void begin() override;

private:
    bool glitchVisible_ = true;
    double glitchOffsetX_ = 0.0;
    double glitchOffsetY_ = 0.0;
    std::vector<NoiseBlock> blocks_;
};
