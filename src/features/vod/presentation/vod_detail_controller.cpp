#include "features/vod/presentation/vod_detail_controller.h"

#include "features/catalogue/presentation/detail_rules.h"
#include "features/vod/presentation/vod_detail_bloc.h"

#include <QPointer>

class VodDetailTasks {
public:
    static QCoro::Task<> lookUp(QPointer<VodDetailController> controller,
                                std::function<QCoro::Task<std::optional<TmdbContentInfo>>(QString)> movieInfo,
                                QString title, int generation) {
        std::optional<TmdbContentInfo> info;
        try {
            info = co_await movieInfo(std::move(title));
        } catch (...) {
            // A failed lookup only leaves the score and the cast out.
        }
        if (!controller || generation != controller->generation_) co_return;
        controller->tmdb_ = std::move(info);
        controller->cast_.setMembers(DetailRules::castChips(controller->tmdb_));
        Q_EMIT controller->tmdbChanged();
    }

    static QCoro::Task<> playFresh(QPointer<VodDetailController> controller,
                                   std::function<QCoro::Task<std::optional<qint64>>(QString)> storedPosition,
                                   QString id, int generation) {
        std::optional<qint64> position;
        try {
            position = co_await storedPosition(std::move(id));
        } catch (...) {
            // An unreadable row leaves the position the page loaded.
        }
        if (!controller || generation != controller->generation_ || !controller->movie_) co_return;
        if (position) controller->movie_->lastPosition = *position;
        controller->decidePlay();
    }
};

VodDetailController::VodDetailController(QObject* parent) : QObject(parent) {}

VodDetailController::~VodDetailController() = default;

void VodDetailController::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    complete_ = true;
    start();
}

void VodDetailController::componentComplete() {
    if (!complete_) setDependencies(wiredDependencies<VodDetailController>());
}

void VodDetailController::setVodId(const QString& id) {
    if (id == vodId_) return;
    vodId_ = id;
    Q_EMIT vodIdChanged();
    if (complete_) start();
}

void VodDetailController::start() {
    if (!services_.bloc) return;
    if (!connected_) {
        connect(services_.bloc.get(), &VodDetailBloc::stateChanged, this, &VodDetailController::onState);
        connected_ = true;
    }
    services_.bloc->add(VodDetailStarted{vodId_});
}

void VodDetailController::retry() { start(); }

void VodDetailController::onState(const VodDetailState& state) {
    const bool fresh = state.kind() == VodDetailState::Kind::success && state.item() != movie_;
    if (fresh) {
        movie_ = state.item();
        tmdb_.reset();
        cast_.setMembers({});
        ++generation_;
        if (services_.movieInfo) VodDetailTasks::lookUp(this, services_.movieInfo, movie_->name, generation_);
        Q_EMIT tmdbChanged();
    }
    Q_EMIT changed();
}

LoadStatus::Value VodDetailController::status() const {
    if (!services_.bloc) return LoadStatus::Loading;
    switch (services_.bloc->state().kind()) {
    case VodDetailState::Kind::success: return LoadStatus::Success;
    case VodDetailState::Kind::error: return LoadStatus::Error;
    default: return LoadStatus::Loading;
    }
}

QString VodDetailController::message() const { return services_.bloc ? services_.bloc->state().message() : QString(); }

VodDetailItem VodDetailController::item() const {
    if (!movie_) return {};
    const VodItem& m = *movie_;
    return {m.id,
            m.name,
            m.coverUrl.value_or(QString()),
            m.releaseYear ? QString::number(*m.releaseYear) : QString(),
            m.durationSecs ? DetailRules::formatDuration(*m.durationSecs) : QString(),
            m.rating ? QString::number(*m.rating, 'f', 1) : QString(),
            m.genre.value_or(QString()),
            m.plot.value_or(QString()),
            m.director.value_or(QString()),
            m.cast.value_or(QString())};
}

QString VodDetailController::tmdbScore() const { return DetailRules::tmdbScore(tmdb_); }
QString VodDetailController::tmdbVotes() const { return DetailRules::tmdbVotes(tmdb_); }
bool VodDetailController::showsTmdbCredit() const { return DetailRules::showsTmdbCredit(tmdb_); }

void VodDetailController::play() {
    if (!movie_) return;
    if (services_.storedPosition) {
        VodDetailTasks::playFresh(this, services_.storedPosition, movie_->id, generation_);
        return;
    }
    decidePlay();
}

void VodDetailController::decidePlay() {
    const auto decision = DetailRules::decidePlay(movie_->durationSecs, movie_->lastPosition);
    if (decision.ask) {
        Q_EMIT askRestart();
        return;
    }
    openPlayer(decision.startPosition);
}

void VodDetailController::resume() {
    if (movie_) openPlayer(int(movie_->lastPosition));
}

void VodDetailController::restart() {
    if (movie_) openPlayer(std::nullopt);
}

void VodDetailController::openPlayer(std::optional<int> startPosition) {
    if (services_.push)
        services_.push(QStringLiteral("/player"), DetailRules::movieArgs(*movie_, startPosition).toVariant());
}

void VodDetailController::openActor(qint64 id, const QString& name) {
    if (services_.push) services_.push(DetailRules::actorLocation(id, name), QVariant());
}
