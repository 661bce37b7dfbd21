#pragma once

#include "core/gamification/challenge.h"
#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class ChallengeService;
class S;
class SeasonService;
class StatsTracker;

// One open challenge of the tile.
struct ChallengeRow {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT FINAL)
    // 0 … 1.
    Q_PROPERTY(double progress MEMBER progress CONSTANT FINAL)
public:
    QString label;
    double progress = 0;
    bool operator==(const ChallengeRow&) const = default;
};

// The three game tiles at the foot of the home screen: today's open challenges, the season bar and this
// week's viewing time. Each loads once, when `load` is first called (the screen calls it when the tiles are
// first shown); a result that arrives after the tiles went away is dropped. A failed load leaves its tile in
// its first state: challenges hidden, the season bar at tier 0, the week tile hidden.
class HomeTilesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Up to three rows; filled once, by the first load.
    Q_PROPERTY(GadgetListModel* challengeRows READ challengeRows CONSTANT FINAL)
    Q_PROPERTY(QString seasonLine READ seasonLine NOTIFY seasonChanged FINAL)
    Q_PROPERTY(double seasonFraction READ seasonFraction NOTIFY seasonChanged FINAL)
    Q_PROPERTY(int weekMinutes READ weekMinutes NOTIFY weekChanged FINAL)
    // "" while under a minute (the tile is hidden).
    Q_PROPERTY(QString weekText READ weekText NOTIFY weekChanged FINAL)
public:
    static constexpr int kChallengeRows = 3;

    // A tile without its service keeps its first state.
    struct Dependencies {
        std::shared_ptr<ChallengeService> challenges;
        std::shared_ptr<SeasonService> season;
        std::shared_ptr<StatsTracker> stats;
    };

    explicit HomeTilesController(QObject* parent = nullptr);
    ~HomeTilesController() override;

    // Tests give their own; without, the tiles ask for theirs at the first load.
    void setDependencies(Dependencies dependencies);

    GadgetListModel* challengeRows() const { return challengeRows_; }
    QString seasonLine() const;
    double seasonFraction() const { return seasonFraction_; }
    int weekMinutes() const { return weekMinutes_; }
    QString weekText() const;

    Q_INVOKABLE void load();

    // The rows the challenges tile lists: the first three not completed, in list order; none when every
    // challenge is completed.
    static QList<Challenge> openChallenges(const QList<Challenge>& challenges);
    // "59min cette semaine", "1h 0min cette semaine"; "" under a minute.
    static QString weekStatsText(qint64 minutes, const S& s);
    // Season name, " — ", the tier word, tier, "/", number of tiers.
    static QString seasonText(int tier, const S& s);

Q_SIGNALS:
    void challengesChanged();
    void seasonChanged();
    void weekChanged();

private:
    QCoro::Task<> loadChallenges();
    QCoro::Task<> loadSeason();
    QCoro::Task<> loadWeek();

    Dependencies services_;
    bool given_ = false;
    bool loaded_ = false;
    GadgetListModel* challengeRows_ = GadgetListModel::of<ChallengeRow>(this);
    int seasonTier_ = 0;
    double seasonFraction_ = 0;
    int weekMinutes_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
HomeTilesController::Dependencies wiredDependencies<HomeTilesController>();
