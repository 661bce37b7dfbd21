#include "platform/single_instance.h"

#include "platform/log.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";
constexpr qint64 kRaisedSize = sizeof(kRaised) - 1;
// Anything longer than the request is no start of ours.
constexpr qint64 kLongestRequest = 64;

int remainingMs(const QDeadlineTimer& deadline) { return int(qMax<qint64>(1, deadline.remainingTime())); }

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), name_(serverName(folder)), lock_(QDir(folder).filePath(QStringLiteral("korvalune.lock"))) {
    // Only a lock whose process is gone is stale: the running copy keeps its lock for days.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("korvalune-") + QString::fromLatin1(digest.left(24));
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds answerWait) {
    if (lock_.tryLock(0)) {
        listen();
        return Claim::Own;
    }
    if (lock_.error() == QLockFile::LockFailedError) {
        if (askRunningCopy(answerWait)) return Claim::RaisedRunning;
        klog::line(QStringLiteral("[MAIN] Korvalune is already open on this data folder and did not answer: this "
                                  "start ends without touching it"));
        return Claim::RunningSilent;
    }
    // The folder takes no lock file (a full disk, a read-only folder). A copy that runs still answers; without
    // one, this start goes on rather than not starting at all.
    if (askRunningCopy(std::chrono::milliseconds(0))) return Claim::RaisedRunning;
    klog::line(QStringLiteral("[MAIN] No lock file could be made in the data folder (%1): a second copy started "
                              "now would not be stopped")
                   .arg(lock_.error() == QLockFile::PermissionError ? QStringLiteral("no right to write")
                                                                    : QStringLiteral("no room or other failure")));
    listen();
    return Claim::Own;
}

bool SingleInstance::askRunningCopy(std::chrono::milliseconds answerWait) {
    const QDeadlineTimer deadline(answerWait);
    do {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(remainingMs(deadline))) {
            socket.write(kRaise);
            if (!socket.waitForBytesWritten(remainingMs(deadline))) return false;
            // A copy that accepted the connection but is stuck (stopped, busy for seconds) never answers.
            while (socket.bytesAvailable() < kRaisedSize && !deadline.hasExpired())
                if (!socket.waitForReadyRead(remainingMs(deadline))) break;
            return socket.read(kRaisedSize) == kRaised;
        }
        // The copy that holds the lock may have taken it a moment ago and not be listening yet.
        if (!deadline.hasExpired()) QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket left by a copy that died: the lock says no copy runs.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            klog::line(QStringLiteral("[MAIN] Later starts will not find this window: ") + server_->errorString());
            return;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() > kLongestRequest) {
                    socket->abort();
                    return;
                }
                if (!socket->canReadLine()) return;
                if (socket->readLine() != kRaise) {
                    socket->disconnectFromServer();
                    return;
                }
                emit raiseRequested();
                socket->write(kRaised);
                socket->disconnectFromServer();
            });
        }
    });
}
