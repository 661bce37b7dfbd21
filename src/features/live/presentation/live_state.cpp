/*
 * Gives a live state its text form and holds two mappings used around it: stream health to a sort
 * rank, and the kind of state to the status a screen shows. Each is a switch over an enum with a
 * fallback after it for values outside the enum.
 */
#include "features/live/presentation/live_state.h"

#include "core/utils/debug_text.h"

#include <QStringList>

#include <algorithm>

namespace {

using DebugText::boolText;
using DebugText::listText;

// Keys in order, so that equal maps read the same.
QString mapText(const HealthMap& map) {
    QStringList keys = map.keys();
    // QHash returns its keys in no fixed order, so without the sort the text of equal maps could
    // differ.
    std::sort(keys.begin(), keys.end());
    QStringList parts;
    for (const auto& key : keys) parts << key + QStringLiteral(": ") + toString(map.value(key));
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

QString LiveState::toString() const {
    switch (kind_) {
    case Kind::initial: return QStringLiteral("LiveState.initial()");
    case Kind::loading: return QStringLiteral("LiveState.loading()");
    case Kind::error: return QStringLiteral("LiveState.error(message: ") + message_ + QLatin1Char(')');
    case Kind::success: {
        const LiveSuccess& s = success_;
        // The isFirstLoad flag and the load counters are not part of the text, so two states that
        // compare unequal can still read the same. A refresh error appears only when there is one.
        return QStringLiteral("LiveState.success(channels: ") + listText(s.channels) +
               QStringLiteral(", categories: ") + listText(s.categories) + QStringLiteral(", selectedCategoryId: ") +
               s.selectedCategoryId.value_or(QStringLiteral("null")) + QStringLiteral(", searchQuery: ") +
               s.searchQuery + QStringLiteral(", isRefreshing: ") + boolText(s.isRefreshing) +
               QStringLiteral(", isScanning: ") + boolText(s.isScanning) + QStringLiteral(", scanProgress: ") +
               QString::number(s.scanProgress) + QStringLiteral(", scanTotal: ") + QString::number(s.scanTotal) +
               QStringLiteral(", healthMap: ") + mapText(s.healthMap) + QStringLiteral(", sortByHealth: ") +
               boolText(s.sortByHealth) +
               (s.refreshError.isEmpty() ? QString() : QStringLiteral(", refreshError: ") + s.refreshError) +
               QLatin1Char(')');
    }
    }
    return {};
}

// Lower ranks come first in an ascending sort, so a channel still being checked stands before one
// without a result, and both stand before one known to be offline.
int healthRank(StreamHealthStatus status) {
    switch (status) {
    case StreamHealthStatus::online: return 0;
    case StreamHealthStatus::slow: return 1;
    case StreamHealthStatus::checking: return 2;
    case StreamHealthStatus::unknown: return 3;
    case StreamHealthStatus::offline: return 4;
    }
    return 3;
}

// Maps by name rather than by a cast, so the two enums need not share their numeric order. The
// screen controllers pass initial when they have no bloc.
LoadStatus::Value loadStatus(LiveState::Kind kind) {
    switch (kind) {
    case LiveState::Kind::initial: return LoadStatus::Initial;
    case LiveState::Kind::loading: return LoadStatus::Loading;
    case LiveState::Kind::success: return LoadStatus::Success;
    case LiveState::Kind::error: return LoadStatus::Error;
    }
    return LoadStatus::Initial;
}
