#pragma once

#include <QObject>

class QSocketNotifier;

// The requests of the system to end the process (SIGTERM from a log-out, a shutdown or `kill`, SIGINT
// from Ctrl+C, SIGHUP from a closed terminal) as a signal on the event loop, so the application ends the
// way its own quit does instead of dying where it stands. The handler only writes the signal's number to
// one end of a socket pair; a notifier reads the other end on the thread that made this object.
// One per process; the handlers are the previous ones again once it goes.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False where the handlers could not be set (or, on Windows, where a windowed program gets no such
    // signals: the end of a session reaches it as window messages).
    bool installed() const { return notifier_ != nullptr; }

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};
