#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;

// One running copy of the app per data folder. Two copies on one folder would both write its database and its
// preferences file, and the last to save would win. The copy that holds the folder's lock file answers later
// starts on a local socket named after the folder, so a start on another folder (KORVALUNE_DATA_ROOT) is a
// copy of its own. A later start writes nothing in the folder: it asks the running copy to raise its window
// and ends, or ends when that copy does not answer. A lock left by a process that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Own,           // this process is the folder's copy: go on with the start
        RaisedRunning, // the running copy raised its window: end here
        RunningSilent, // a running copy holds the folder but did not answer: say so and end
    };

    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Blocks for at most about `answerWait` while a running copy is asked.
    Claim claim(std::chrono::milliseconds answerWait = std::chrono::seconds(3));

    // The local socket's name for a folder: the same for every spelling of one folder.
    static QString serverName(const QString& folder);

signals:
    // A later start on the same folder asked for this copy's window.
    void raiseRequested();

private:
    bool askRunningCopy(std::chrono::milliseconds answerWait);
    void listen();

    QString name_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};
