#pragma once

#include <QString>

#include <optional>

// This week's watch time, the most watched content of all recorded time and the current streak.
struct WeeklySummary {
    int hours = 0;
    int minutes = 0; // 0 to 59
    std::optional<QString> topChannel;
    int streak = 0;

    friend bool operator==(const WeeklySummary&, const WeeklySummary&) = default;
};
