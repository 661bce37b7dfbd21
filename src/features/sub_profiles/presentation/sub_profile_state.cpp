/*
 * Writes the picker's events and states as one line of readable text, naming the case and then its
 * values in brackets. Events are told apart by the type held in the variant, states by their kind,
 * and sub-profiles inside a state add their own text.
 */
#include "features/sub_profiles/presentation/sub_profile_state.h"

QString toString(const SubProfileEvent& event) {
    if (const auto* e = std::get_if<SubProfileLoad>(&event))
        return QStringLiteral("SubProfileEvent.load(profileId: ") + QString::number(e->profileId) + QLatin1Char(')');
    if (const auto* e = std::get_if<SubProfileSwitch>(&event))
        return QStringLiteral("SubProfileEvent.switchProfile(profileId: ") + QString::number(e->profileId) +
               QStringLiteral(", subProfileId: ") + QString::number(e->subProfileId) + QLatin1Char(')');
    // The one alternative left after the two tests. A further event type needs its own branch
    // above, or std::get throws std::bad_variant_access here.
    const auto& d = std::get<SubProfileDelete>(event);
    return QStringLiteral("SubProfileEvent.delete(profileId: ") + QString::number(d.profileId) +
           QStringLiteral(", subProfileId: ") + QString::number(d.subProfileId) + QLatin1Char(')');
}

QString SubProfileState::toString() const {
    switch (kind_) {
    case Kind::initial: return QStringLiteral("SubProfileState.initial()");
    case Kind::loading: return QStringLiteral("SubProfileState.loading()");
    case Kind::loaded: {
        QStringList parts;
        for (const auto& p : profiles_) parts << p.toString();
        // An empty list gives "SubProfileState.loaded(profiles: [])".
        return QStringLiteral("SubProfileState.loaded(profiles: [") + parts.join(QStringLiteral(", ")) +
               QStringLiteral("])");
    }
    case Kind::switched:
        // The dereference relies on switched() being the only way to make this kind, as it always
        // fills the profile.
        return QStringLiteral("SubProfileState.switched(profile: ") + profile_->toString() + QLatin1Char(')');
    case Kind::error: return QStringLiteral("SubProfileState.error(message: ") + message_ + QLatin1Char(')');
    }
    return {};
}
