#include "app/application_quit.h"

#include "core/database/app_database.h"
#include "core/di/service_locator.h"
#include "platform/log.h"
#include "platform/quit_signals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

ApplicationQuit::ApplicationQuit(QCoreApplication& app) : signals_(std::make_unique<QuitSignals>()) {
    // Queued: the handler's byte is read inside the event loop, and quitting is the loop's own business.
    QObject::connect(signals_.get(), &QuitSignals::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
}

ApplicationQuit::~ApplicationQuit() = default;

void ApplicationQuit::finish(ServiceLocator& locator, std::chrono::milliseconds within) {
    if (!locator.isBuilt<AppDatabase>()) return;
    const std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
    // A record may take several steps (a read, then its write), each submitted when the last one's result
    // comes back: the loop turns until nothing is under way.
    const auto turnUntilDone = [&database](std::chrono::milliseconds limit) {
        if (database->pendingJobs() == 0) return;
        QEventLoop loop;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (database->pendingJobs() == 0 || waited.elapsed() >= limit.count()) loop.quit();
        });
        poll.start(5);
        loop.exec();
    };
    turnUntilDone(within);
    if (database->pendingJobs() > 0) {
        // What still waits for another program's lock fails now; its caller logs what it could not record.
        database->stopWaitingForLocks();
        turnUntilDone(kFailuresHeard);
    }
    if (database->pendingJobs() > 0)
        klog::line(QStringLiteral("[DB] Closed with ") + QString::number(database->pendingJobs()) +
                   QStringLiteral(" operation(s) unanswered"));
    database->close();
}
