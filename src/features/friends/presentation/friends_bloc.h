#pragma once

#include "core/database/query_stream.h"
#include "features/friends/presentation/friends_state.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <array>
#include <memory>

class FriendActivityState;
class FriendRepository;

// The friends screen's controller. On start it makes sure of the viewer's code and demo friends, then
// follows five live queries (accepted, received, sent, activities, statistics) and turns each change into
// a loaded state; the four friend actions emit nothing themselves, their change arrives through the queries.
class FriendsBloc : public QObject {
    Q_OBJECT
public:
    FriendsBloc(std::shared_ptr<FriendRepository> repository, std::shared_ptr<FriendActivityState> activityState,
                QObject* parent = nullptr);
    ~FriendsBloc() override;

    void add(FriendsEvent event);
    const FriendsState& state() const { return state_; }

Q_SIGNALS:
    void stateChanged(const FriendsState& state);

private:
    struct Latest;
    QCoro::Task<> run(FriendsEvent event);
    QCoro::Task<> onStarted(qint64 subProfileId);
    void follow(qint64 subProfileId, FriendCode code);
    void publish();
    void fail(std::exception_ptr error);
    void emitState(FriendsState state);

    std::shared_ptr<FriendRepository> repository_;
    std::shared_ptr<FriendActivityState> activityState_;
    FriendsState state_ = FriendsState::initial();
    std::unique_ptr<Latest> latest_;
    std::array<Subscription, 5> subscriptions_;
    quint64 generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
