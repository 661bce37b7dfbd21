#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ExternalPlayers;

// Runs the external-player sheet's launchers. The outcome comes back through `finished` only while this
// object lives, so a message never shows once the screen that asked has gone.
class ExternalPlayerLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    // Values of `finished`.
    enum Outcome { Started, NotOpened, VlcNotFound, MxPlayerNotFound, CannotOpenStream };
    Q_ENUM(Outcome)

    struct Dependencies {
        // Null: every launch says its player was not found.
        std::shared_ptr<ExternalPlayers> players;
    };

    explicit ExternalPlayerLauncher(QObject* parent = nullptr);

    // Tests hand in their own; one made by QML asks for them at its first launch.
    void setDependencies(Dependencies dependencies);

    Q_INVOKABLE void launchVlc(const QString& address);
    Q_INVOKABLE void launchMxPlayer(const QString& address);
    Q_INVOKABLE void launchDefault(const QString& address);

Q_SIGNALS:
    void finished(int outcome);

private:
    ExternalPlayers* players();

    std::shared_ptr<ExternalPlayers> players_;
    bool hasDependencies_ = false;
};

template <>
ExternalPlayerLauncher::Dependencies wiredDependencies<ExternalPlayerLauncher>();
