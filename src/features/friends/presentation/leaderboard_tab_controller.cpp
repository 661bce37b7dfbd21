/*
 * Loads the three rankings in a coroutine and hands them to the tab's models. load() marks the tab
 * as running, announces the change and launches the task; the task collects everything in its own
 * frame, and touches the tab only after the last wait, if it still exists.
 */
#include "features/friends/presentation/leaderboard_tab_controller.h"

#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "features/friends/data/leaderboard_service.h"

#include <QPointer>

class LeaderboardTabTasks {
public:
    // Keeps the service for its whole run and checks the tab is still there after every wait.
    static QCoro::Task<> load(QPointer<LeaderboardTabController> tab, std::shared_ptr<LeaderboardService> service) {
        // Filled locally, so when the third read fails the first two are dropped and the models
        // keep their former rows.
        QList<LeaderboardEntry> boards[3];
        std::exception_ptr error;
        try {
            auto friends = service->getFriendLeaderboard();
            boards[0] = co_await std::move(friends);
            auto regional = service->getRegionalLeaderboard();
            boards[1] = co_await std::move(regional);
            auto world = service->getWorldLeaderboard();
            boards[2] = co_await std::move(world);
        } catch (...) { error = std::current_exception(); }
        // The tab can be destroyed during a wait; the QPointer is then null.
        if (!tab) co_return;
        tab->running_ = false;
        tab->loading_ = false;
        if (error) {
            tab->errorMessage_ = shownFailureText(QStringLiteral("[Friends] Leaderboard not read"), error);
        } else {
            tab->errorMessage_.clear();
            for (int i = 0; i < 3; ++i) tab->boards_[i].setEntries(boards[i]);
        }
        Q_EMIT tab->changed();
    }
};

LeaderboardTabController::LeaderboardTabController(QObject* parent) : QObject(parent) {}

LeaderboardTabController::~LeaderboardTabController() = default;

void LeaderboardTabController::setDependencies(Dependencies dependencies) {
    service_ = std::move(dependencies.service);
}

void LeaderboardTabController::componentComplete() {
    if (!service_) setDependencies(wiredDependencies<LeaderboardTabController>());
    load();
}

void LeaderboardTabController::load() {
    // The guard is running_, not loading_: loading_ starts out true, so testing it would block the
    // very first load.
    if (!service_ || running_) return;
    running_ = true;
    loading_ = true;
    errorMessage_.clear();
    Q_EMIT changed();
    launchGuarded(LeaderboardTabTasks::load(QPointer(this), service_));
}
