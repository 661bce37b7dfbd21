/*
 * Looks up a person on TMDB and turns the answer into the values and the credits list that the
 * person page binds to. New dependencies, a new id and a retry all lead to start(), which clears
 * the old answer, raises the generation and launches ActorTasks::lookUp. When that coroutine
 * resumes, it writes to the controller only if its generation is still the current one. person()
 * is worked out from details_ at each read, so changed() has to follow each change of details_.
 */
#include "features/actors/presentation/actor_controller.h"

#include "core/tmdb/tmdb_datasource.h"
#include "features/catalogue/presentation/detail_rules.h"
#include "platform/clock.h"

#include <QPointer>

namespace {

QList<PersonCredit> creditsOf(const std::optional<TmdbPersonDetails>& details) {
    QList<PersonCredit> list;
    if (!details) return list;
    list.reserve(details->second.size());
    for (const TmdbPersonCredit& credit : details->second) {
        list << PersonCredit{DetailRules::creditTitle(credit), credit.character.value_or(QString()),
                             TmdbDatasource::imageUrl(credit.posterPath, QStringLiteral("w500")).value_or(QString()),
                             credit.mediaType == QLatin1String("movie"), credit.year().value_or(QString())};
    }
    return list;
}

} // namespace

class ActorTasks {
public:
    static QCoro::Task<> lookUp(QPointer<ActorController> controller,
                                std::function<QCoro::Task<std::optional<TmdbPersonDetails>>(qint64)> personDetails,
                                qint64 id, int generation) {
        // Stays empty when the function is unset, throws or gives nothing; all three end as Error.
        std::optional<TmdbPersonDetails> details;
        try {
            if (personDetails) details = co_await personDetails(id);
        } catch (...) {
            // Shown as the error view, with its retry.
        }
        // The QPointer is null once the controller is destroyed, so it is tested before
        // generation_ is read. If id 8 replaces id 5 during a lookup numbered 1, that lookup finds
        // 2 here and drops its answer.
        if (!controller || generation != controller->generation_) co_return;
        controller->details_ = std::move(details);
        controller->status_ = controller->details_ ? LoadStatus::Success : LoadStatus::Error;
        controller->credits_.setCredits(creditsOf(controller->details_));
        Q_EMIT controller->changed();
    }
};

ActorController::ActorController(QObject* parent) : QObject(parent) {}

ActorController::~ActorController() = default;

void ActorController::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    complete_ = true;
    start();
}

void ActorController::componentComplete() {
    if (!complete_) setDependencies(wiredDependencies<ActorController>());
}

void ActorController::setActorId(qint64 id) {
    if (id == actorId_) return;
    actorId_ = id;
    Q_EMIT actorIdChanged();
    // Until the dependencies are in, the id is only stored; the first start() reads it then.
    if (complete_) start();
}

void ActorController::retry() { start(); }

void ActorController::start() {
    status_ = LoadStatus::Loading;
    details_.reset();
    credits_.setCredits({});
    Q_EMIT changed();
    // The number goes up for a retry of the same id too, so an earlier lookup still waiting cannot
    // overwrite this one.
    ActorTasks::lookUp(this, services_.personDetails, actorId_, ++generation_);
}

ActorPerson ActorController::person() const {
    if (!details_) return {};
    const TmdbPerson& p = details_->first;
    const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
    const QString birthday = p.birthday.value_or(QString());
    const QString deathday = p.deathday.value_or(QString());
    const QString biography = p.biography.value_or(QString());
    return {p.name,
            TmdbDatasource::imageUrl(p.profilePath, QStringLiteral("w500")).value_or(QString()),
            TmdbDatasource::imageUrl(p.profilePath, QStringLiteral("h632")).value_or(QString()),
            p.knownForDepartment.value_or(QString()),
            birthday.isEmpty() ? QString() : DetailRules::birthText(birthday, deathday, today),
            DetailRules::formatPersonDate(deathday),
            p.placeOfBirth.value_or(QString()),
            biography,
            biography.size() > kShortBiography,
            QStringList(p.alsoKnownAs.mid(0, kOtherNames)).join(QStringLiteral(", "))};
}
