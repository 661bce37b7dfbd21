#pragma once

#include "shared/effects/effect_state.h"

#include <QImage>

// The TV snow: a new frame every 50 ms (the rolling bar moves, the brightness flickers, the "NO SIGNAL"
// text blinks once a second); it closes itself after 5 s.
class TvStaticEffectState : public EffectState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double rollPosition READ rollPosition NOTIFY ticked FINAL)
    Q_PROPERTY(double brightness READ brightness NOTIFY ticked FINAL)
    Q_PROPERTY(bool showSignalText READ showSignalText NOTIFY ticked FINAL)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY ticked FINAL)
public:
    static constexpr std::chrono::milliseconds kLifetime{5000};
    static constexpr std::chrono::milliseconds kTick{50};
    static constexpr int kTextBlinkFrames = 20;

    using EffectState::EffectState;

    double rollPosition() const { return rollPosition_; }
    double brightness() const { return brightness_; }
    bool showSignalText() const { return showSignalText_; }
    int frameCount() const { return frameCount_; }

    void tick();
    // The snow of the current frame, drawn with the effect's own generator into `cells`.
    void paintNoise(QImage& cells);

protected:
    void begin() override;

private:
    double rollPosition_ = 0.0;
    double brightness_ = 0.95;
    bool showSignalText_ = true;
    int frameCount_ = 0;
};
