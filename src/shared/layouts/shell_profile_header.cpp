#include "shared/layouts/shell_profile_header.h"

#include "core/gamification/avatar_catalog.h"
#include "core/profile/player_level_source.h"
#include "core/profile/profile_manager.h"
#include "core/sub_profile/sub_profile_service.h"

#include <QColor>
#include <QPointer>

namespace {

QList<QColor> toColors(const QList<quint32>& argb) {
    QList<QColor> list;
    for (quint32 c : argb) list.append(QColor::fromRgba(c));
    return list;
}

} // namespace

ShellProfileHeader::ShellProfileHeader(QObject* parent) : QObject(parent) {}

void ShellProfileHeader::setDependencies(Dependencies dependencies) {
    if (services_.viewers) disconnect(services_.viewers.get(), nullptr, this, nullptr);
    services_ = std::move(dependencies);
    wired_ = true;
    if (services_.viewers)
        connect(services_.viewers.get(), &SubProfileService::changed, this, &ShellProfileHeader::reload);
    if (services_.watchLevels) services_.watchLevels(this, [this] { loadLevel(); });
}

ShellProfileHeader::~ShellProfileHeader() { *alive_ = false; }

void ShellProfileHeader::componentComplete() {
    if (!wired_) setDependencies(wiredDependencies<ShellProfileHeader>());
    reload();
    loadLevel();
}

void ShellProfileHeader::reload() {
    const UserProfile profile = services_.profiles ? services_.profiles->getProfile() : UserProfile{};
    static const std::optional<SubProfile> kNoViewer;
    const std::optional<SubProfile>& viewer = services_.viewers ? services_.viewers->activeSubProfile() : kNoViewer;
    // A chosen viewer shows as themselves; the frame is the user profile's own, so a viewer shows none.
    const AvatarPreset& avatar = AvatarCatalog::getAvatar(viewer ? viewer->avatarId : profile.avatarId);
    const ProfileFrame& frame = AvatarCatalog::getFrame(viewer ? QStringLiteral("none") : profile.frameId);
    displayName_ = viewer && !viewer->name.isEmpty() ? viewer->name : profile.displayName;
    avatarEmoji_ = avatar.emoji;
    avatarColors_ =
        toColors(avatar.colors.size() == 1 ? QList<quint32>{avatar.colors[0], avatar.colors[0]} : avatar.colors);
    // A cosmetic frame id is not a level frame: the sidebar then shows the plain disc.
    frameId_ = frame.id;
    frameColors_ = toColors(frame.colors);
    frameGlow_ = frame.glow;
    emit profileChanged();
}

void ShellProfileHeader::loadLevel() {
    auto levels = services_.levels;
    if (!levels) return;
    [](QPointer<ShellProfileHeader> self, std::shared_ptr<bool> alive,
       std::shared_ptr<PlayerLevelSource> source) -> QCoro::Task<> {
        try {
            const int level = co_await source->getLevel();
            const QString title = co_await source->getTitle();
            const double progress = co_await source->getLevelProgress();
            if (!*alive || !self) co_return;
            self->level_ = level;
            self->title_ = title;
            self->levelProgress_ = progress;
            emit self->levelChanged();
        } catch (...) {
            // The header keeps level 1, "Novice" and no progress.
        }
    }(this, alive_, std::move(levels));
}
