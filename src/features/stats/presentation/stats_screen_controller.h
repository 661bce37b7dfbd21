#pragma once

#include "core/gamification/achievement_progress.h"
#include "core/gamification/rpg_class_result.h"
#include "core/gamification/weekly_summary.h"
#include "core/stats/stats_tracker.h"
#include "shared/widgets/share_card_generator.h"
#include "shared/wiring.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <optional>

class AchievementTracker;
class PreferencesStore;
class RpgClassCalculator;
class ShareSheet;
class WeeklySummaryService;

// The figures as the statistics screen reads them: durations in minutes, the charts as numbers, the
// ranked lists as {name, minutes} maps and the achievements as the trophy tiles' maps.
class StatsFigures {
    Q_GADGET
    QML_VALUE_TYPE(statsFigures)
    Q_PROPERTY(qint64 weekMinutes MEMBER weekMinutes FINAL)
    Q_PROPERTY(qint64 totalMinutes MEMBER totalMinutes FINAL)
    Q_PROPERTY(qint64 todayMinutes MEMBER todayMinutes FINAL)
    // Seven days from Monday, and 24 hours.
    Q_PROPERTY(QVariantList weeklyChart MEMBER weeklyChart FINAL)
    Q_PROPERTY(QVariantList hourlyChart MEMBER hourlyChart FINAL)
    Q_PROPERTY(QVariantList topChannels MEMBER topChannels FINAL)
    Q_PROPERTY(int level MEMBER level FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(int totalScore MEMBER totalScore FINAL)
    Q_PROPERTY(int unlockedCount MEMBER unlockedCount FINAL)
    Q_PROPERTY(int totalCount MEMBER totalCount FINAL)
    Q_PROPERTY(int xpInLevel MEMBER xpInLevel FINAL)
    Q_PROPERTY(int xpPerLevel MEMBER xpPerLevel FINAL)
    Q_PROPERTY(double levelProgress MEMBER levelProgress FINAL)
    Q_PROPERTY(int streakDays MEMBER streakDays FINAL)
    Q_PROPERTY(int currentStreak MEMBER currentStreak FINAL)
    Q_PROPERTY(int longestStreak MEMBER longestStreak FINAL)
    Q_PROPERTY(qint64 contentCount MEMBER contentCount FINAL)
    Q_PROPERTY(qint64 categoryCount MEMBER categoryCount FINAL)
    Q_PROPERTY(qint64 nightCount MEMBER nightCount FINAL)
    Q_PROPERTY(qint64 liveChannelCount MEMBER liveChannelCount FINAL)
    Q_PROPERTY(qint64 bestDayMinutes MEMBER bestDayMinutes FINAL)
    Q_PROPERTY(qint64 avgSessionMinutes MEMBER avgSessionMinutes FINAL)
    Q_PROPERTY(QVariantList genreMinutes MEMBER genreMinutes FINAL)
    Q_PROPERTY(QVariantList categoryMinutes MEMBER categoryMinutes FINAL)
    Q_PROPERTY(QVariantList recentUnlocked MEMBER recentUnlocked FINAL)
    Q_PROPERTY(QVariantList almostUnlocked MEMBER almostUnlocked FINAL)
    // The week's card; its figures are 0 and "" without a summary.
    Q_PROPERTY(bool hasWeeklySummary MEMBER hasWeeklySummary FINAL)
    Q_PROPERTY(int weeklyHours MEMBER weeklyHours FINAL)
    Q_PROPERTY(int weeklyMinutes MEMBER weeklyMinutes FINAL)
    Q_PROPERTY(QString weeklyTopChannel MEMBER weeklyTopChannel FINAL)
    Q_PROPERTY(int weeklyStreak MEMBER weeklyStreak FINAL)
    // The class card shows only once something was watched; `classResult` holds an RpgClassResult, or
    // nothing without a class calculator.
    Q_PROPERTY(bool showClassCard MEMBER showClassCard FINAL)
    Q_PROPERTY(QVariant classResult MEMBER classResult FINAL)
public:
    qint64 weekMinutes = 0, totalMinutes = 0, todayMinutes = 0;
    QVariantList weeklyChart, hourlyChart, topChannels;
    int level = 1;
    QString title;
    int totalScore = 0, unlockedCount = 0, totalCount = 0, xpInLevel = 0, xpPerLevel = 0;
    double levelProgress = 0;
    int streakDays = 0, currentStreak = 0, longestStreak = 0;
    qint64 contentCount = 0, categoryCount = 0, nightCount = 0, liveChannelCount = 0;
    qint64 bestDayMinutes = 0, avgSessionMinutes = 0;
    QVariantList genreMinutes, categoryMinutes, recentUnlocked, almostUnlocked;
    bool hasWeeklySummary = false;
    int weeklyHours = 0, weeklyMinutes = 0;
    QString weeklyTopChannel;
    int weeklyStreak = 0;
    bool showClassCard = false;
    QVariant classResult;
};

// The statistics screen's state: four tabs, each loaded once the first time it is shown and kept while
// the screen lives. Each load carries a generation so that only the newest load of a tab is stored, and a
// failed load shows an error with a retry instead of a tab that never loads.
class StatsScreenController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(StatsFigures figures READ figures NOTIFY changed FINAL)
    Q_PROPERTY(bool shareEnabled READ shareEnabled NOTIFY changed FINAL)
public:
    static constexpr int kTabCount = 4;
    static constexpr int kXpPerLevel = 300;

    struct Figures {
        qint64 weekMinutes = 0, totalMinutes = 0, todayMinutes = 0;
        QList<qint64> weeklyChart = QList<qint64>(7, 0);
        QList<qint64> hourlyChart = QList<qint64>(24, 0);
        QList<QPair<QString, qint64>> topChannels;
        int level = 1;
        QString title = QStringLiteral("Novice");
        int totalScore = 0, unlockedCount = 0, totalCount = 0, xpInLevel = 0;
        double levelProgress = 0;
        int streakDays = 0, currentStreak = 0, longestStreak = 0;
        std::optional<WeeklySummary> weeklySummary;
        std::optional<RpgClassResult> classResult;
        QList<AchievementProgress> recentUnlocked, almostUnlocked;
        qint64 contentCount = 0, categoryCount = 0, nightCount = 0, liveChannelCount = 0;
        qint64 bestDayMinutes = 0, avgSessionMinutes = 0;
        QList<QPair<QString, qint64>> genreMinutes, categoryMinutes;
    };

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<StatsTracker> stats;
        std::shared_ptr<AchievementTracker> achievements;
        std::shared_ptr<WeeklySummaryService> weeklySummary;
        // May be null: no class is shown then.
        std::shared_ptr<RpgClassCalculator> classCalculator;
        StatsTracker::NameResolver channelNames;
        std::shared_ptr<ShareSheet> shareSheet;
    };

    explicit StatsScreenController(QObject* parent = nullptr);
    ~StatsScreenController() override;

    // Tests call this before the QML component completes; otherwise the application's services are used.
    void setDependencies(Dependencies dependencies);

    const Figures& data() const { return figures_; }
    StatsFigures figures() const;
    bool shareEnabled() const { return loaded_[0] && !loading_[0]; }

    Q_INVOKABLE bool isLoaded(int tab) const;
    Q_INVOKABLE bool isLoading(int tab) const;
    Q_INVOKABLE QString errorText(int tab) const;
    // The tab shown once its change has settled: loads it unless it is loaded or loading.
    Q_INVOKABLE void showTab(int tab);
    // Loads the tab again, replacing any load of it still running.
    Q_INVOKABLE void refresh(int tab);
    Q_INVOKABLE void shareCard();

    // The card's values from the stored figures.
    static PlayerShareCardValues profileCardValues(const Figures& figures);
    // Genre minutes from their stored text: anything but a JSON object reads as empty, a value that is
    // not a positive number as 0.
    static QList<QPair<QString, qint64>> parseGenreMinutes(const std::optional<QString>& text);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    void shared(const QString& path);
    void shareFailed(const QString& message);

private:
    QCoro::Task<> load(int tab);
    QCoro::Task<> loadInto(int tab, Figures& out);

    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<StatsTracker> stats_;
    std::shared_ptr<AchievementTracker> achievements_;
    std::shared_ptr<WeeklySummaryService> weeklySummary_;
    std::shared_ptr<RpgClassCalculator> classCalculator_;
    StatsTracker::NameResolver channelNames_;
    std::shared_ptr<ShareSheet> shareSheet_;
    Figures figures_;
    std::array<bool, kTabCount> loaded_{};
    std::array<bool, kTabCount> loading_{};
    std::array<int, kTabCount> generation_{};
    std::array<QString, kTabCount> errors_;
};

template <>
StatsScreenController::Dependencies wiredDependencies<StatsScreenController>();
