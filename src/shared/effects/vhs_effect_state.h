#pragma once

#include "shared/effects/effect_state.h"

// The VHS screen: the picture jitters sideways and now and then a magenta tracking line crosses it, every
// 150 ms; it fades in over 400 ms and closes itself after 4 s.
class VhsEffectState : public EffectState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double jitterX READ jitterX NOTIFY ticked FINAL)
    Q_PROPERTY(bool trackingLine READ trackingLine NOTIFY ticked FINAL)
    // Height in px and top as a fraction of the screen height.
    Q_PROPERTY(double trackingHeight READ trackingHeight NOTIFY ticked FINAL)
    Q_PROPERTY(double trackingY READ trackingY NOTIFY ticked FINAL)
    Q_PROPERTY(int fadeIn READ fadeIn CONSTANT FINAL)
public:
    static constexpr std::chrono::milliseconds kLifetime{4000};
    static constexpr std::chrono::milliseconds kTick{150};
    static constexpr std::chrono::milliseconds kFadeIn{400};

    using EffectState::EffectState;

    double jitterX() const { return jitterX_; }
    bool trackingLine() const { return trackingLine_; }
    double trackingHeight() const { return trackingHeight_; }
    double trackingY() const { return trackingY_; }
    int fadeIn() const { return static_cast<int>(kFadeIn.count()); }

    void tick();

protected:
    void begin() override;

private:
    double jitterX_ = 0.0;
    bool trackingLine_ = false;
    double trackingHeight_ = 0.0;
    double trackingY_ = 0.0;
};
