#pragma once

#include "features/season/presentation/season_state.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

class SeasonService;
class TurnQueue;

// The season screen's controller. `started` reads the progress; a claim of a reached tier, handled only
// while loaded and one at a time, reads the progress again when it was granted and emits nothing when it
// was refused. XP earned elsewhere shows on the next `started`.
class SeasonBloc : public QObject {
    Q_OBJECT
public:
    explicit SeasonBloc(std::shared_ptr<SeasonService> season, QObject* parent = nullptr);
    ~SeasonBloc() override;

    void add(SeasonEvent event);
    const SeasonState& state() const { return state_; }
    // Later events are ignored and reads in flight are dropped. Claims already sent still finish.
    void close();

Q_SIGNALS:
    void stateChanged(const SeasonState& state);
    // The claim of that tier was handled, whatever it gave.
    void claimEnded(int tier);

private:
    QCoro::Task<> onStarted();
    QCoro::Task<> onClaim(int tier);
    void emitState(SeasonState state);

    std::shared_ptr<SeasonService> season_;
    // Shared with the claims in flight, which may outlive the controller.
    std::shared_ptr<TurnQueue> claims_;
    SeasonState state_ = SeasonState::initial();
    quint64 generation_ = 0;
    bool closed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
