/*
 * Renders challenge events and states as one-line text naming the variant and what it carries.
 */
#include "features/challenges/presentation/challenges_state.h"

#include "core/utils/debug_text.h"

#include <QStringList>

namespace {

using DebugText::listText;

} // namespace

QString toString(const ChallengesEvent& event) {
    // get_if gives null for the other alternative, so whatever is not a claim prints as started;
    // an alternative added to the variant would too, until it gets its own branch.
    if (const auto* claim = std::get_if<ChallengesClaimReward>(&event))
        return QStringLiteral("ChallengesEvent.claimReward(challengeId: %1)").arg(claim->challengeId);
    return QStringLiteral("ChallengesEvent.started()");
}

QString ChallengesState::toString() const {
    switch (kind_) {
    case Kind::initial: return QStringLiteral("ChallengesState.initial()");
    case Kind::loading: return QStringLiteral("ChallengesState.loading()");
    case Kind::error: return QStringLiteral("ChallengesState.error(message: ") + message_ + QLatin1Char(')');
    // Leaves the switch for the return below, which builds the longer text from both lists.
    case Kind::loaded: break;
    }
    return QStringLiteral("ChallengesState.loaded(dailies: ") + listText(dailies_) + QStringLiteral(", weeklies: ") +
           listText(weeklies_) + QLatin1Char(')');
}
