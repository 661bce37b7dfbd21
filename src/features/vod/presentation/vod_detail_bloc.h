#pragma once

#include "core/state/latest_start.h"
#include "features/vod/presentation/vod_detail_state.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

class GetVodDetailUseCase;

// The movie detail screen's controller: a start loads the movie and ends in success or in an error whose
// text is the error's text form, whatever its type. Of overlapping starts only the latest one's outcome shows.
class VodDetailBloc : public QObject {
    Q_OBJECT
public:
    using Event = VodDetailEvent;

    explicit VodDetailBloc(std::shared_ptr<GetVodDetailUseCase> getDetail, QObject* parent = nullptr);

    void add(VodDetailEvent event);
    const VodDetailState& state() const { return state_; }

Q_SIGNALS:
    void stateChanged(const VodDetailState& state);

private:
    QCoro::Task<> load(QString id);
    void emitState(VodDetailState state);

    std::shared_ptr<GetVodDetailUseCase> getDetail_;
    VodDetailState state_ = VodDetailState::initial();
    LatestStart starts_;
};
