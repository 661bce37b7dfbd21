#include "external_player_launcher.h"

#include "core/player/external_players.h"

#include <QPointer>

namespace {

// Everything it uses comes in as parameters: it runs on after the sheet that started it. `players` keeps
// the launchers' service alive until the attempt ends.
QCoro::Task<> report(QPointer<ExternalPlayerLauncher> launcher, std::shared_ptr<ExternalPlayers> /*players*/,
                     QCoro::Task<ExternalPlayers::Outcome> attempt) {
    const auto outcome = co_await std::move(attempt);
    if (launcher) Q_EMIT launcher->finished(static_cast<int>(outcome));
}

} // namespace

ExternalPlayerLauncher::ExternalPlayerLauncher(QObject* parent) : QObject(parent) {}

void ExternalPlayerLauncher::setDependencies(Dependencies dependencies) {
    players_ = std::move(dependencies.players);
    hasDependencies_ = true;
}

ExternalPlayers* ExternalPlayerLauncher::players() {
    if (!hasDependencies_) setDependencies(wiredDependencies<ExternalPlayerLauncher>());
    return players_.get();
}

void ExternalPlayerLauncher::launchVlc(const QString& address) {
    if (!players()) return Q_EMIT finished(VlcNotFound);
    report(this, players_, players_->launchVlc(address));
}

void ExternalPlayerLauncher::launchMxPlayer(const QString& address) {
    if (!players()) return Q_EMIT finished(MxPlayerNotFound);
    report(this, players_, players_->launchMxPlayer(address));
}

void ExternalPlayerLauncher::launchDefault(const QString& address) {
    if (!players()) return Q_EMIT finished(CannotOpenStream);
    report(this, players_, players_->launchDefault(address));
}
