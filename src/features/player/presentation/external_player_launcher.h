#pragma once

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

    explicit ExternalPlayerLauncher(QObject* parent = nullptr);
    ExternalPlayerLauncher(std::shared_ptr<ExternalPlayers> players, QObject* parent = nullptr);

    Q_INVOKABLE void launchVlc(const QString& address);
    Q_INVOKABLE void launchMxPlayer(const QString& address);
    Q_INVOKABLE void launchDefault(const QString& address);

Q_SIGNALS:
    void finished(int outcome);

private:
    std::shared_ptr<ExternalPlayers> players_;
};
