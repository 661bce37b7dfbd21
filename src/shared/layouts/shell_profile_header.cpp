/*
 * Fills the header's values along two separate paths: the identity is read at once, while the
 * level data is awaited in a coroutine. Completion obtains the dependencies if none were given,
 * then starts both paths. Later the identity's change signal repeats the first and the level
 * watcher repeats the second. Each path emits its own signal, so a change in one leaves the
 * other's bindings alone.
 */
#include "shared/layouts/shell_profile_header.h"

#include "core/gamification/avatar_catalog.h"
#include "core/profile/player_level_source.h"
#include "core/profile/profile_manager.h"
#include "core/profile/viewer_identity.h"

#include <QColor>
#include <QPointer>

namespace {

// Unlike fromRgb, fromRgba keeps the alpha byte: 0x80FF0000 stays a half-transparent red.
QList<QColor> toColors(const QList<quint32>& argb) {
    QList<QColor> list;
    for (quint32 c : argb) list.append(QColor::fromRgba(c));
    return list;
}

} // namespace

ShellProfileHeader::ShellProfileHeader(QObject* parent) : QObject(parent) {}

void ShellProfileHeader::setDependencies(Dependencies dependencies) {
    // Without this, a replaced identity that someone else still holds would go on triggering
    // reload.
    if (services_.identity) disconnect(services_.identity.get(), nullptr, this, nullptr);
    services_ = std::move(dependencies);
    wired_ = true;
    // With neither profiles nor viewers the identity stays null, and reload then shows a default
    // UserProfile.
    if (!services_.identity && (services_.profiles || services_.viewers))
        services_.identity = std::make_shared<ViewerIdentity>(services_.profiles, services_.viewers);
    if (services_.identity)
        connect(services_.identity.get(), &ViewerIdentity::changed, this, &ShellProfileHeader::reload);
    if (services_.watchLevels) services_.watchLevels(this, [this] { loadLevel(); });
}

ShellProfileHeader::~ShellProfileHeader() { *alive_ = false; }

void ShellProfileHeader::componentComplete() {
    if (!wired_) setDependencies(wiredDependencies<ShellProfileHeader>());
    reload();
    loadLevel();
}

void ShellProfileHeader::reload() {
    const UserProfile profile = services_.identity ? services_.identity->shown() : UserProfile{};
    const AvatarPreset& avatar = AvatarCatalog::getAvatar(profile.avatarId);
    // A cosmetic frame id is no level frame: the plain disc shows then.
    const ProfileFrame& frame = AvatarCatalog::getFrame(profile.frameId);
    displayName_ = profile.displayName;
    avatarEmoji_ = avatar.emoji;
    // A single colour is doubled, {c} becoming {c, c}; a list of any other length passes
    // unchanged.
    avatarColors_ =
        toColors(avatar.colors.size() == 1 ? QList<quint32>{avatar.colors[0], avatar.colors[0]} : avatar.colors);
    frameId_ = frame.id;
    frameColors_ = toColors(frame.colors);
    frameGlow_ = frame.glow;
    emit profileChanged();
}

void ShellProfileHeader::loadLevel() {
    auto levels = services_.levels;
    if (!levels) return;
    // The lambda captures nothing because the temporary closure dies at the end of this statement;
    // parameters are copied into the coroutine frame and last until it ends, which also keeps the
    // source alive.
    [](QPointer<ShellProfileHeader> self, std::shared_ptr<bool> alive,
       std::shared_ptr<PlayerLevelSource> source) -> QCoro::Task<> {
        try {
            const int level = co_await source->getLevel();
            const QString title = co_await source->getTitle();
            const double progress = co_await source->getLevelProgress();
            // The header may be destroyed during any of the awaits, so this test must come before
            // self is used. Assigning only after all three reads means a failure in the last one
            // leaves no half-updated level.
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
