/*
 * Reads go through shown(), which lays the active sub-profile over the user profile, and edits go
 * through change(), which makes the same showsViewer() test, so an edit lands on the identity
 * being displayed. Either manager may be null. A sub-profile change is announced by the service's
 * own signal, a user profile edit by change() itself.
 */
#include "core/profile/viewer_identity.h"

#include "core/profile/profile_manager.h"
#include "core/sub_profile/sub_profile_service.h"

ViewerIdentity::ViewerIdentity(std::shared_ptr<ProfileManager> profiles, std::shared_ptr<SubProfileService> viewers,
                               SaveViewer saveViewer, QObject* parent)
    : QObject(parent),
      profiles_(std::move(profiles)),
      viewers_(std::move(viewers)),
      saveViewer_(std::move(saveViewer)) {
    // Forwarding this signal is why the viewer branch of change() emits nothing itself.
    if (viewers_) connect(viewers_.get(), &SubProfileService::changed, this, &ViewerIdentity::changed);
}

ViewerIdentity::~ViewerIdentity() = default;

bool ViewerIdentity::showsViewer() const { return viewers_ && viewers_->activeSubProfile().has_value(); }

UserProfile ViewerIdentity::shown() const {
    UserProfile profile = profiles_ ? profiles_->getProfile() : UserProfile{};
    if (!showsViewer()) return profile;
    const SubProfile& viewer = *viewers_->activeSubProfile();
    // An empty field keeps the profile's value: a viewer with a name but no avatar id is shown
    // with the profile's avatar.
    if (!viewer.name.isEmpty()) profile.displayName = viewer.name;
    if (!viewer.avatarId.isEmpty()) profile.avatarId = viewer.avatarId;
    return profile;
}

QCoro::Task<> ViewerIdentity::setDisplayName(QString name) {
    return change([name](SubProfile& viewer) { viewer.name = name; },
                  [name](ProfileManager& profiles) { return profiles.setDisplayName(name); });
}

QCoro::Task<> ViewerIdentity::setAvatar(QString avatarId) {
    return change([avatarId](SubProfile& viewer) { viewer.avatarId = avatarId; },
                  [avatarId](ProfileManager& profiles) { return profiles.setAvatar(avatarId); });
}

QCoro::Task<> ViewerIdentity::change(std::function<void(SubProfile&)> toViewer,
                                     std::function<QCoro::Task<>(ProfileManager&)> toProfile) {
    if (showsViewer()) {
        // A copy, so the edit reaches the service only through setActive.
        SubProfile viewer = *viewers_->activeSubProfile();
        toViewer(viewer);
        // Shown at once (the service tells every screen); stored after.
        auto save = saveViewer_;
        viewers_->setActive(viewer);
        if (save) co_await save(std::move(viewer));
        co_return;
    }
    // The local pointer keeps the manager alive while the write is suspended.
    auto profiles = profiles_;
    if (!profiles) co_return;
    auto write = toProfile(*profiles);
    // QCoro tasks start eagerly, so the setter has already run to its first suspension when
    // listeners are told.
    Q_EMIT changed();
    co_await std::move(write);
}
