/*
 * Fills the score and cast of a title's page from a lookup that runs beside the page's own
 * loading. lookUpTmdb clears the old answer and starts the task, which writes its result back if
 * the title is still shown. The score, votes and credit are worked out from tmdb_ at each read, so
 * tmdbChanged has to follow every change of it.
 */
#include "features/catalogue/presentation/catalogue_detail_controller.h"

#include "features/catalogue/presentation/detail_rules.h"

#include <QPointer>

class CatalogueDetailTasks {
public:
    // Static, with its arguments by value and a QPointer, because the controller can be destroyed
    // while the lookup is suspended.
    static QCoro::Task<> lookUp(QPointer<CatalogueDetailController> controller,
                                CatalogueDetailController::InfoLookup info, QString title, int generation) {
        std::optional<TmdbContentInfo> found;
        try {
            found = co_await info(std::move(title));
        } catch (...) {
            // A failed lookup only leaves the score and the cast out.
        }
        // The pointer is tested first, as the generation is read through it. A lookup started as 1
        // is dropped once another title has made it 2.
        if (!controller || generation != controller->generation_) co_return;
        controller->tmdb_ = std::move(found);
        controller->cast_.setMembers(DetailRules::castChips(controller->tmdb_));
        Q_EMIT controller->tmdbChanged();
    }
};

CatalogueDetailController::CatalogueDetailController(QObject* parent) : QObject(parent) {}

CatalogueDetailController::~CatalogueDetailController() = default;

void CatalogueDetailController::componentComplete() {
    if (!complete_) wire();
}

void CatalogueDetailController::retry() { start(); }

void CatalogueDetailController::lookUpTmdb(const InfoLookup& lookUp, const QString& title) {
    tmdb_.reset();
    cast_.setMembers({});
    // Raised even when there is no lookup, so that an answer still on its way for the last title
    // cannot fill this one.
    ++generation_;
    if (lookUp) CatalogueDetailTasks::lookUp(this, lookUp, title, generation_);
    Q_EMIT tmdbChanged();
}

QString CatalogueDetailController::tmdbScore() const { return DetailRules::tmdbScore(tmdb_); }
QString CatalogueDetailController::tmdbVotes() const { return DetailRules::tmdbVotes(tmdb_); }
bool CatalogueDetailController::showsTmdbCredit() const { return DetailRules::showsTmdbCredit(tmdb_); }

void CatalogueDetailController::openActor(qint64 id, const QString& name) {
    push(DetailRules::actorLocation(id, name), QVariant());
}
