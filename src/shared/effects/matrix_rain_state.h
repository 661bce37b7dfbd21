#pragma once

#include "shared/effects/effect_state.h"
#include "shared/effects/rain_column.h"

// The falling glyphs: one column every 14 px, set up once for the first size the view gets; every 60 ms each
// column falls and changes glyphs. Only a tap closes it.
class MatrixRainState : public EffectState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int columnCount READ columnCount NOTIFY ticked FINAL)
    Q_PROPERTY(bool columnsReady READ columnsReady NOTIFY ticked FINAL)
public:
    static constexpr std::chrono::milliseconds kTick{60};
    static constexpr double kColumnStep = 14;

    using EffectState::EffectState;

    const std::vector<RainColumn>& columns() const { return columns_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    bool columnsReady() const { return columnsReady_; }

    // Does something the first time only: a later change of window size keeps the first columns.
    Q_INVOKABLE void initColumns(double width, double height);
    void tick();
    void paint(QPainter& painter, QSizeF size) override;

protected:
    void begin() override;

private:
    std::vector<RainColumn> columns_;
    bool columnsReady_ = false;
};
