#pragma once

#include "features/season/presentation/tier_list_model.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>

class SeasonBloc;
class SeasonState;

// The season screen's side of its controller: the state's kind, the header's figures, the tier cards, and
// the claims sent back as events. A tier's claim button waits from the tap until its claim has been handled.
class SeasonScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Initial, Loading, Success once the season is read, or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(int currentTier READ currentTier NOTIFY stateChanged FINAL)
    Q_PROPERTY(int tierCount READ tierCount NOTIFY stateChanged FINAL)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY stateChanged FINAL)
    Q_PROPERTY(qint64 currentXp READ currentXp NOTIFY stateChanged FINAL)
    Q_PROPERTY(TierListModel* tiers READ tiers CONSTANT FINAL)
public:
    struct Dependencies {
        std::shared_ptr<SeasonBloc> bloc;
    };

    explicit SeasonScreenController(QObject* parent = nullptr);
    // Closes the controller with the screen.
    ~SeasonScreenController() override;

    // Tests give their own; a screen made by QML takes a new controller when it completes.
    void setDependencies(Dependencies dependencies);

    LoadStatus::Value status() const;
    QString errorMessage() const;
    int currentTier() const;
    int tierCount() const;
    double progressFraction() const;
    qint64 currentXp() const;
    TierListModel* tiers() { return &tiers_; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void claim(int tier);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();

private:
    void onState(const SeasonState& state);
    void onClaimEnded(int tier);

    std::shared_ptr<SeasonBloc> bloc_;
    TierListModel tiers_;
    QSet<int> claiming_;
};

template <>
SeasonScreenController::Dependencies wiredDependencies<SeasonScreenController>();
