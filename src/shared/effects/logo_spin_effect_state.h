#pragma once

#include "shared/effects/effect_state.h"
#include "shared/effects/sparkle.h"

#include <QColor>

#include <array>

// The spinning logo: 3 to 5 sparkles are born around the centre every 50 ms and fade over 25 ticks; the
// logo turns once in 2 s; it closes itself after 2.5 s.
class LogoSpinEffectState : public EffectState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int sparkleCount READ sparkleCount NOTIFY ticked FINAL)
    Q_PROPERTY(int spinDuration READ spinDuration CONSTANT FINAL)
    Q_PROPERTY(int fadeIn READ fadeIn CONSTANT FINAL)
public:
    static constexpr std::chrono::milliseconds kLifetime{2500};
    static constexpr std::chrono::milliseconds kTick{50};
    static constexpr std::chrono::milliseconds kSpin{2000};
    static constexpr std::chrono::milliseconds kFadeIn{300};
    static constexpr double kLifeLostPerTick = 0.04;
    static const std::array<QColor, 7> kColours;

    using EffectState::EffectState;

    const std::vector<Sparkle>& sparkles() const { return sparkles_; }
    int sparkleCount() const { return static_cast<int>(sparkles_.size()); }
    int spinDuration() const { return static_cast<int>(kSpin.count()); }
    int fadeIn() const { return static_cast<int>(kFadeIn.count()); }

    void tick();
    void paint(QPainter& painter, QSizeF size) override;

protected:
    void begin() override;

private:
    std::vector<Sparkle> sparkles_;
};
