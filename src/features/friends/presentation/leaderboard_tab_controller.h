#pragma once

#include "features/friends/presentation/leaderboard_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

class LeaderboardService;

// The leaderboard tab's state: the three rankings, asked for one after the other (friends, regional,
// world) and shown together once all three have come. Nothing reloads them while the tab lives, except
// the retry of a load that failed: a failing local fallback shows an error instead of loading forever.
class LeaderboardTabController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed FINAL)
    Q_PROPERTY(LeaderboardModel* friendsBoard READ friendsBoard CONSTANT FINAL)
    Q_PROPERTY(LeaderboardModel* regionalBoard READ regionalBoard CONSTANT FINAL)
    Q_PROPERTY(LeaderboardModel* worldBoard READ worldBoard CONSTANT FINAL)
public:
    struct Dependencies {
        std::shared_ptr<LeaderboardService> service;
    };

    explicit LeaderboardTabController(QObject* parent = nullptr);
    ~LeaderboardTabController() override;

    // Tests give their own service; a tab made by QML takes the application's when it completes.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    QString errorMessage() const { return errorMessage_; }
    LeaderboardModel* friendsBoard() { return &boards_[0]; }
    LeaderboardModel* regionalBoard() { return &boards_[1]; }
    LeaderboardModel* worldBoard() { return &boards_[2]; }

    Q_INVOKABLE void load();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    friend class LeaderboardTabTasks;
    std::shared_ptr<LeaderboardService> service_;
    LeaderboardModel boards_[3];
    bool loading_ = true;
    bool running_ = false;
    QString errorMessage_;
};

template <>
LeaderboardTabController::Dependencies wiredDependencies<LeaderboardTabController>();
