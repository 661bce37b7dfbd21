#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class ProcessRunner;
class UrlOpener;

// Hands the stream being played to another program; the internal player is never touched. Each
// launcher puts the credentials back into the stored address first, and no address is logged.
class ExternalPlayers {
public:
    enum class Outcome { started, notOpened, vlcNotFound, mxPlayerNotFound, cannotOpenStream };
    using Resolve = std::function<QCoro::Task<QString>(QString)>;

    ExternalPlayers(Resolve resolve, std::shared_ptr<ProcessRunner> processes, std::shared_ptr<UrlOpener> opener);

    // VLC, found by absolute path and started detached with "--" and the address, for addresses of the
    // playable schemes only (anything else could make it open local files or its own options).
    QCoro::Task<Outcome> launchVlc(QString address) const;
    // The Android intent address has no handler on the desktop.
    QCoro::Task<Outcome> launchMxPlayer(QString address) const;
    // The system's handler, for http and https addresses only.
    QCoro::Task<Outcome> launchDefault(QString address) const;

    static QString mxPlayerIntent(const QString& address);

private:
    Resolve resolve_;
    std::shared_ptr<ProcessRunner> processes_;
    std::shared_ptr<UrlOpener> opener_;
};
