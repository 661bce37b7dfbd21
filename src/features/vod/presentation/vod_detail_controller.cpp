/*
 * Loads a movie through the bloc, keeps the last one that arrived and turns it into display text
 * and player arguments. States come in through onState(), which fills movie_; the play methods
 * work from that copy and do nothing while it is empty. Playing runs from play() through an
 * optional position lookup to decidePlay(), then either straight to the player or to a question
 * that resume() or restart() answers.
 */
#include "features/vod/presentation/vod_detail_controller.h"

#include "features/catalogue/presentation/detail_rules.h"

#include <QPointer>

// The coroutine is static and takes its parameters by value, so the lookup function and the id
// stay alive in its frame even if the controller is destroyed during the wait.
class VodDetailTasks {
public:
    static QCoro::Task<> playFresh(QPointer<VodDetailController> controller,
                                   std::function<QCoro::Task<std::optional<qint64>>(QString)> storedPosition,
                                   QString id, int generation) {
        std::optional<qint64> position;
        try {
            position = co_await storedPosition(std::move(id));
        } catch (...) {
            // An unreadable row leaves the position the page loaded.
        }
        // The pointer is tested before anything is read through it, and a generation other than
        // the one play() passed in drops the late answer.
        if (!controller || generation != controller->generation() || !controller->movie_) co_return;
        if (position) controller->movie_->lastPosition = *position;
        controller->decidePlay();
    }
};

VodDetailController::VodDetailController(QObject* parent) : CatalogueDetailController(parent) {}

VodDetailController::~VodDetailController() = default;

void VodDetailController::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    // An id set before this point was only stored by setVodId(), so the start below is what loads
    // it.
    complete_ = true;
    start();
}

void VodDetailController::wire() { setDependencies(wiredDependencies<VodDetailController>()); }

void VodDetailController::setVodId(const QString& id) {
    if (id == vodId_) return;
    vodId_ = id;
    Q_EMIT vodIdChanged();
    if (complete_) start();
}

void VodDetailController::onState(const VodDetailState& state) {
    // movie_ survives loading and error states, and an equal movie causes no second lookup.
    if (state.kind() == VodDetailState::Kind::success && state.item() != movie_) {
        movie_ = state.item();
        lookUpTmdb(services_.movieInfo, movie_->name);
    }
    Q_EMIT changed();
}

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

void VodDetailController::play() {
    if (!movie_) return;
    if (services_.storedPosition) {
        VodDetailTasks::playFresh(this, services_.storedPosition, movie_->id, generation());
        return;
    }
    decidePlay();
}

// Dereferences movie_ unchecked, so a caller has to test it first, as play() and playFresh() do.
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
    push(QStringLiteral("/player"), DetailRules::movieArgs(*movie_, startPosition).toVariant());
}
