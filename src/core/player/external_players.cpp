/*
 * Hands a stream address to a program outside the application: VLC, or whatever the system opens
 * web addresses with. Each of these launchers first lets the optional resolver replace the
 * address, then checks the result, and reports what happened as an Outcome.
 */
#include "core/player/external_players.h"

#include "core/utils/playable_schemes.h"
#include "platform/external_programs.h"
#include "platform/log.h"

#include <QUrl>

ExternalPlayers::ExternalPlayers(Resolve resolve, std::shared_ptr<ProcessRunner> processes,
                                 std::shared_ptr<UrlOpener> opener)
    : resolve_(std::move(resolve)), processes_(std::move(processes)), opener_(std::move(opener)) {}

QString ExternalPlayers::mxPlayerIntent(const QString& address) {
    return QStringLiteral("intent://") + address + QStringLiteral("#Intent;package=com.mxtech.videoplayer.ad;end");
}

// The launchers run on after the sheet that started them has closed, so they keep their own references
// and never reach back to `this` after the first suspension.
QCoro::Task<ExternalPlayers::Outcome> ExternalPlayers::launchVlc(QString address) const {
    auto processes = processes_;
    QString resolved = address;
    if (resolve_) resolved = co_await resolve_(std::move(address));
    // Checked after resolving, because the resolved address is the one VLC receives.
    if (!PlayableSchemes::isAllowed(QStringView(resolved))) {
        klog::line(QStringLiteral("[Player] External player refused an address of another scheme"));
        co_return Outcome::cannotOpenStream;
    }
    const QString vlc = processes ? processes->findProgram(QStringLiteral("vlc"), vlcInstallFolders()) : QString();
    // An empty path also covers a missing process runner, so the pointer is not used when null.
    // The "--" ends the options, so an address starting with a dash is not read as one.
    if (vlc.isEmpty() || !processes->startDetached(vlc, {QStringLiteral("--"), resolved})) {
        klog::line(QStringLiteral("[Player] VLC could not be started"));
        co_return Outcome::vlcNotFound;
    }
    co_return Outcome::started;
}

QCoro::Task<ExternalPlayers::Outcome> ExternalPlayers::launchMxPlayer(QString) const {
    co_return Outcome::mxPlayerNotFound;
}

QCoro::Task<ExternalPlayers::Outcome> ExternalPlayers::launchDefault(QString address) const {
    auto opener = opener_;
    QString resolved = address;
    if (resolve_) resolved = co_await resolve_(std::move(address));
    const QUrl url(resolved, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !opener)
        co_return Outcome::cannotOpenStream;
    co_return opener->open(url) ? Outcome::started : Outcome::notOpened;
}
