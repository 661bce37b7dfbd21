#pragma once

#include "core/database/query_stream.h"
#include "features/challenges/presentation/challenges_state.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class ChallengeService;
class SeasonService;
class TurnQueue;

// The challenges screen's controller. `started` makes sure the day's and the week's challenges exist, then
// follows both lists and emits each new pair; a claim adds the reward it returns to the season XP and emits
// nothing itself (the lists bring the change). Claims are handled one at a time, apart from `started`, so
// two taps never count a reward twice.
class ChallengesBloc : public QObject {
    Q_OBJECT
public:
    ChallengesBloc(std::shared_ptr<ChallengeService> challenges, std::shared_ptr<SeasonService> season,
                   QObject* parent = nullptr);
    ~ChallengesBloc() override;

    void add(ChallengesEvent event);
    const ChallengesState& state() const { return state_; }
    // Ends the subscription; later events are ignored. Claims already sent still finish.
    void close();

Q_SIGNALS:
    void stateChanged(const ChallengesState& state);
    // The claim of that challenge was handled, whatever it gave.
    void claimEnded(qint64 challengeId);

private:
    QCoro::Task<> onStarted();
    QCoro::Task<> onClaim(qint64 challengeId);
    void follow();
    void publish();
    void fail(std::exception_ptr error);
    void endSubscriptions();
    void emitState(ChallengesState state);

    std::shared_ptr<ChallengeService> challenges_;
    std::shared_ptr<SeasonService> season_;
    // Shared with the claims in flight, which may outlive the controller.
    std::shared_ptr<TurnQueue> claims_;
    ChallengesState state_ = ChallengesState::initial();
    std::optional<QList<Challenge>> dailies_;
    std::optional<QList<Challenge>> weeklies_;
    Subscription dailySubscription_;
    Subscription weeklySubscription_;
    quint64 generation_ = 0;
    bool closed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
