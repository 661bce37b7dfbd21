#pragma once

#include "core/tmdb/tmdb_repository.h"
#include "features/actors/presentation/credit_list_model.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;

// What the person page shows of the person; what TMDB did not give is empty.
struct ActorPerson {
    Q_GADGET
    QML_VALUE_TYPE(actorPerson)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(QString picture MEMBER picture CONSTANT FINAL)
    Q_PROPERTY(QString backdrop MEMBER backdrop CONSTANT FINAL)
    Q_PROPERTY(QString department MEMBER department CONSTANT FINAL)
    Q_PROPERTY(QString birth MEMBER birth CONSTANT FINAL)
    Q_PROPERTY(QString death MEMBER death CONSTANT FINAL)
    Q_PROPERTY(QString place MEMBER place CONSTANT FINAL)
    Q_PROPERTY(QString biography MEMBER biography CONSTANT FINAL)
    Q_PROPERTY(bool longBiography MEMBER longBiography CONSTANT FINAL)
    Q_PROPERTY(QString otherNames MEMBER otherNames CONSTANT FINAL)
public:
    QString name;
    QString picture;
    QString backdrop;
    QString department;
    QString birth;
    QString death;
    QString place;
    QString biography;
    bool longBiography = false;
    QString otherNames;
    bool operator==(const ActorPerson&) const = default;
};

// What the person page shows: loading, the person with their credits, or an error with retry. An answer
// that arrives after the page has gone, or after a newer lookup started, is dropped.
class ActorController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(qint64 actorId READ actorId WRITE setActorId NOTIFY actorIdChanged FINAL)
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY changed FINAL)
    Q_PROPERTY(ActorPerson person READ person NOTIFY changed FINAL)
    Q_PROPERTY(CreditListModel* credits READ credits CONSTANT FINAL)
public:
    static constexpr int kShortBiography = 250;
    static constexpr int kOtherNames = 3;

    struct Dependencies {
        std::function<QCoro::Task<std::optional<TmdbPersonDetails>>(qint64)> personDetails;
        std::shared_ptr<Clock> clock;
    };

    explicit ActorController(QObject* parent = nullptr);
    ~ActorController() override;

    void setDependencies(Dependencies dependencies);

    qint64 actorId() const { return actorId_; }
    void setActorId(qint64 id);
    // Loading, Success or Error.
    LoadStatus::Value status() const { return status_; }
    // name, picture ("w500"), backdrop ("h632"), department, birth (with the age), death, place, biography,
    // longBiography (a show-more link is offered), otherNames (the first three, joined).
    ActorPerson person() const;
    // Posters are "w500".
    CreditListModel* credits() { return &credits_; }

    Q_INVOKABLE void retry();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void actorIdChanged();
    void changed();

private:
    friend class ActorTasks;
    void start();

    Dependencies services_;
    qint64 actorId_ = 0;
    LoadStatus::Value status_ = LoadStatus::Loading;
    std::optional<TmdbPersonDetails> details_;
    CreditListModel credits_;
    bool complete_ = false;
    int generation_ = 0;
};

template <>
ActorController::Dependencies wiredDependencies<ActorController>();
