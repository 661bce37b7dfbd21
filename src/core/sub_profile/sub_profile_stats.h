#pragma once

#include <QtGlobal>

// Per-viewer totals of the family dashboard.
struct SubProfileStats {
    qint64 itemCount = 0;
    qint64 totalSeconds = 0;
    bool operator==(const SubProfileStats&) const = default;
};
