/*
 * Holds a copy of the chosen viewer and keeps the parental child lock in step with it.
 */
#include "core/sub_profile/sub_profile_service.h"

#include "core/parental/parental_control.h"

SubProfileService::SubProfileService(std::shared_ptr<ParentalControl> parental, QObject* parent)
    : QObject(parent), parental_(std::move(parental)) {}

SubProfileService::~SubProfileService() = default;

void SubProfileService::setChildLock(bool on) {
    if (parental_) parental_->setChildLock(on);
}

void SubProfileService::setActive(const SubProfile& profile) {
    // The viewer and the lock are updated before the signal, so a directly connected slot already
    // reads the new state.
    active_ = profile;
    setChildLock(profile.isChild);
    Q_EMIT changed();
}

void SubProfileService::clear() {
    active_.reset();
    setChildLock(false);
    Q_EMIT changed();
}

std::optional<qint64> SubProfileService::activeSubProfileId() const {
    if (!active_) return std::nullopt;
    // Empty means no viewer is chosen.
    return active_->id;
}

QStringList SubProfileService::genrePreferences() const { return active_ ? active_->genrePreferences : QStringList{}; }
