#pragma once

#include "core/profile/user_profile.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class ProfileManager;
class SubProfileService;
struct SubProfile;

// Who the screens show as the person watching. With a viewer chosen, their own name and avatar stand in
// for the user profile's; the cosmetics (frame, effect, pet) stay the installation's, as the game level
// they are unlocked by does. Every screen that shows the viewer's name or avatar (the side bar, the
// profile and its card, the user's own leaderboard row) reads it here, and a change made on one of them
// goes to the viewer it shows.
class ViewerIdentity : public QObject {
    Q_OBJECT
public:
    // Stores a viewer's changed name or avatar (the sub-profile store).
    using SaveViewer = std::function<QCoro::Task<>(SubProfile)>;

    ViewerIdentity(std::shared_ptr<ProfileManager> profiles, std::shared_ptr<SubProfileService> viewers,
                   SaveViewer saveViewer = {}, QObject* parent = nullptr);
    ~ViewerIdentity() override;

    // The user profile as shown for the active viewer.
    UserProfile shown() const;
    // Whether a viewer is chosen (their name and avatar are shown).
    bool showsViewer() const;

    // The shown name or avatar changes at once (`changed` is emitted); the store is written after.
    QCoro::Task<> setDisplayName(QString name);
    QCoro::Task<> setAvatar(QString avatarId);

Q_SIGNALS:
    // Another viewer was chosen, or the shown one was renamed or given another avatar.
    void changed();

private:
    // One change of what is shown: to the chosen viewer, or else to the user profile.
    QCoro::Task<> change(std::function<void(SubProfile&)> toViewer,
                         std::function<QCoro::Task<>(ProfileManager&)> toProfile);

    std::shared_ptr<ProfileManager> profiles_;
    std::shared_ptr<SubProfileService> viewers_;
    SaveViewer saveViewer_;
};
