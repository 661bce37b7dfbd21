#pragma once

#include "achievement_list_model.h"
#include "shared/layouts/back_navigation.h"
#include "shared/wiring.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

class AchievementTracker;
class Clock;
class S;
class ShareSheet;

// The achievements screen's state: one load of the tracker's figures split into seven tabs, and the
// share of an unlocked entry. The screen is pushed over the one that opens it; a back request while it
// is open asks it to close (`closeRequested`) instead of leaving the route.
class AchievementsController : public QObject, public QQmlParserStatus, public BackObserver {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY changed FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
    Q_PROPERTY(int unlockedCount READ unlockedCount NOTIFY changed FINAL)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY changed FINAL)
    Q_PROPERTY(int score READ score NOTIFY changed FINAL)
    Q_PROPERTY(int level READ level NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(double levelProgress READ levelProgress NOTIFY changed FINAL)
public:
    static constexpr int kTabCount = 7;

    struct Dependencies {
        std::shared_ptr<AchievementTracker> tracker;
        std::shared_ptr<Clock> clock;
        std::shared_ptr<ShareSheet> shareSheet;
    };

    explicit AchievementsController(QObject* parent = nullptr);
    ~AchievementsController() override;

    // Tests call this before the QML component completes; otherwise the application's services are used.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    bool failed() const { return !errorText_.isEmpty(); }
    QString errorText() const { return errorText_; }
    int unlockedCount() const { return unlockedCount_; }
    int totalCount() const { return totalCount_; }
    int score() const { return score_; }
    int level() const { return level_; }
    QString title() const { return title_; }
    double levelProgress() const { return levelProgress_; }

    Q_INVOKABLE AchievementListModel* tab(int index) const;
    // Columns of the grid for a window width: 4 from 1,200 px, 3 from 800 px, else 2.
    Q_INVOKABLE static int columnsForWidth(double width);
    Q_INVOKABLE void retry();
    // Shares an unlocked entry as a card; `shared` or `shareFailed` tells how it went.
    Q_INVOKABLE void share(const QString& achievementId);

    // Unlocked before locked; locked by progress, highest first; unlocked by time, latest first, an
    // entry without a recorded time counting as 1 January 2000.
    static bool comesBefore(const AchievementProgress& a, const AchievementProgress& b);
    // From the whole 24-hour periods since the unlock: just now, yesterday, 2 to 6 days ago, then d/M/yyyy.
    static QString formatUnlockDate(const QDateTime& unlockedAt, const QDateTime& now, const S& texts);

    void classBegin() override {}
    void componentComplete() override;
    bool didPopRoute() override;

Q_SIGNALS:
    void changed();
    void closeRequested();
    void shared(const QString& path);
    void shareFailed(const QString& message);

private:
    QCoro::Task<> load();
    void followTracker();

    std::shared_ptr<AchievementTracker> tracker_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<ShareSheet> shareSheet_;
    std::array<AchievementListModel*, kTabCount> tabs_{};
    bool loading_ = true;
    bool observing_ = false;
    bool visitReported_ = false;
    QString errorText_;
    int unlockedCount_ = 0;
    int totalCount_ = 0;
    int score_ = 0;
    int level_ = 1;
    QString title_ = QStringLiteral("Novice");
    double levelProgress_ = 0;
};

template <>
AchievementsController::Dependencies wiredDependencies<AchievementsController>();
