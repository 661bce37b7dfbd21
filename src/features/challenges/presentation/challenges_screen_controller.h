#pragma once

#include "features/challenges/presentation/challenge_list_model.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ChallengesBloc;
class ChallengesState;

// The challenges screen's side of its controller: the state's kind, the two lists of cards, and the claims
// sent back as events. A card's claim button waits from the tap until its claim has been handled.
class ChallengesScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Initial, Loading, Success once the challenges are read, or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(ChallengeListModel* dailies READ dailies CONSTANT FINAL)
    Q_PROPERTY(ChallengeListModel* weeklies READ weeklies CONSTANT FINAL)
public:
    struct Dependencies {
        std::shared_ptr<ChallengesBloc> bloc;
    };

    explicit ChallengesScreenController(QObject* parent = nullptr);
    // Closes the controller with the screen.
    ~ChallengesScreenController() override;

    // Tests give their own; a screen made by QML takes a new controller when it completes.
    void setDependencies(Dependencies dependencies);

    LoadStatus::Value status() const;
    QString errorMessage() const;
    ChallengeListModel* dailies() { return &dailies_; }
    ChallengeListModel* weeklies() { return &weeklies_; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void claim(qint64 challengeId);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();

private:
    void onState(const ChallengesState& state);
    void onClaimEnded(qint64 challengeId);

    std::shared_ptr<ChallengesBloc> bloc_;
    ChallengeListModel dailies_;
    ChallengeListModel weeklies_;
    QSet<qint64> claiming_;
};

template <>
ChallengesScreenController::Dependencies wiredDependencies<ChallengesScreenController>();
