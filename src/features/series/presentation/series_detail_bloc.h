#pragma once

#include "core/state/latest_start.h"
#include "features/series/presentation/series_detail_state.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>

class GetSeriesDetailUseCase;

// The series detail screen's controller: a start loads the series with its seasons and ends in success or
// in an error whose text is the error's text form, whatever its type. Of overlapping starts only the latest
// one's outcome shows.
class SeriesDetailBloc : public QObject {
    Q_OBJECT
public:
    using Event = SeriesDetailEvent;

    explicit SeriesDetailBloc(std::shared_ptr<GetSeriesDetailUseCase> getDetail, QObject* parent = nullptr);

    void add(SeriesDetailEvent event);
    const SeriesDetailState& state() const { return state_; }

Q_SIGNALS:
    void stateChanged(const SeriesDetailState& state);

private:
    QCoro::Task<> load(QString id);
    void emitState(SeriesDetailState state);

    std::shared_ptr<GetSeriesDetailUseCase> getDetail_;
    SeriesDetailState state_ = SeriesDetailState::initial();
    LatestStart starts_;
};
