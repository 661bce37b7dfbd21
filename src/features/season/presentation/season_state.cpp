/*
 * Renders season events and states as one line of text with the data each carries; an event that
 * isn't a claim is written as a start, and a loaded state leaves the switch for the last return.
 */
#include "features/season/presentation/season_state.h"

QString toString(const SeasonEvent& event) {
    if (const auto* claim = std::get_if<SeasonClaimTier>(&event))
        return QStringLiteral("SeasonEvent.claimTier(tier: %1)").arg(claim->tier);
    return QStringLiteral("SeasonEvent.started()");
}

QString SeasonState::toString() const {
    switch (kind_) {
    case Kind::initial: return QStringLiteral("SeasonState.initial()");
    case Kind::loading: return QStringLiteral("SeasonState.loading()");
    case Kind::error: return QStringLiteral("SeasonState.error(message: ") + message_ + QLatin1Char(')');
    case Kind::loaded: break;
    }
    return QStringLiteral("SeasonState.loaded(season: ") + season_.toString() + QStringLiteral(", progress: ") +
           progress_.toString() + QLatin1Char(')');
}
