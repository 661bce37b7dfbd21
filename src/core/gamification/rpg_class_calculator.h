#pragma once

#include "core/gamification/rpg_class_result.h"

#include <QCoro/QCoroTask>

#include <memory>

class StatsTracker;

// Works out the viewer class from the viewing tracker's minutes per category name.
class RpgClassCalculator {
public:
    explicit RpgClassCalculator(std::shared_ptr<StatsTracker> stats);

    QCoro::Task<RpgClassResult> calculate();

private:
    std::shared_ptr<StatsTracker> stats_;
};
