#pragma once

#include "core/gamification/achievement_progress.h"
#include "core/gamification/rpg_class_result.h"
#include "core/gamification/weekly_summary.h"
#include "core/stats/stats_tracker.h"
#include "shared/models/gadget_list_model.h"
#include "shared/widgets/share_card_generator.h"
#include "shared/wiring.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QColor>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <optional>

class AchievementTracker;
class PreferencesStore;
class RpgClassCalculator;
class ShareSheet;
class WeeklySummaryService;

// A name and its minutes: a channel, a genre or a category.
struct StatsEntry {
    Q_GADGET
    QML_VALUE_TYPE(statsEntry)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(qint64 minutes MEMBER minutes CONSTANT FINAL)
public:
    QString name;
    qint64 minutes = 0;
    bool operator==(const StatsEntry&) const = default;
};

// A trophy tile of the statistics screen: the entry, its progress and its badge's colours.
struct StatsTrophy {
    Q_GADGET
    Q_PROPERTY(Achievement achievement MEMBER achievement CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString description MEMBER description CONSTANT FINAL)
    Q_PROPERTY(double progress MEMBER progress CONSTANT FINAL)
    Q_PROPERTY(int percent MEMBER percent CONSTANT FINAL)
    Q_PROPERTY(QColor tone MEMBER tone CONSTANT FINAL)
    Q_PROPERTY(QList<QColor> iconColors MEMBER iconColors CONSTANT FINAL)
public:
    Achievement achievement;
    QString title;
    QString description;
    double progress = 0;
    int percent = 0;
    QColor tone;
    QList<QColor> iconColors;
    bool operator==(const StatsTrophy&) const = default;
};

// The figures as the statistics screen reads them: durations in minutes, the charts as numbers and the
// genre and category minutes as entries. The lists shown row by row are the controller's models.
class StatsFigures {
    Q_GADGET
    QML_VALUE_TYPE(statsFigures)
    Q_PROPERTY(qint64 weekMinutes MEMBER weekMinutes FINAL)
    Q_PROPERTY(qint64 totalMinutes MEMBER totalMinutes FINAL)
    Q_PROPERTY(qint64 todayMinutes MEMBER todayMinutes FINAL)
    // Seven days from Monday, and 24 hours.
    Q_PROPERTY(QList<qint64> weeklyChart MEMBER weeklyChart FINAL)
    Q_PROPERTY(QList<qint64> hourlyChart MEMBER hourlyChart FINAL)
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
    Q_PROPERTY(QList<StatsEntry> genreMinutes MEMBER genreMinutes FINAL)
    Q_PROPERTY(QList<StatsEntry> categoryMinutes MEMBER categoryMinutes FINAL)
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
    QList<qint64> weeklyChart, hourlyChart;
    int level = 1;
    QString title;
    int totalScore = 0, unlockedCount = 0, totalCount = 0, xpInLevel = 0, xpPerLevel = 0;
    double levelProgress = 0;
    int streakDays = 0, currentStreak = 0, longestStreak = 0;
    qint64 contentCount = 0, categoryCount = 0, nightCount = 0, liveChannelCount = 0;
    qint64 bestDayMinutes = 0, avgSessionMinutes = 0;
    QList<StatsEntry> genreMinutes, categoryMinutes;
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
    // The activity tab's channels (StatsEntry rows) and the trophies tab's tiles (StatsTrophy rows).
    Q_PROPERTY(GadgetListModel* topChannels READ topChannels CONSTANT FINAL)
    Q_PROPERTY(GadgetListModel* recentUnlocked READ recentUnlocked CONSTANT FINAL)
    Q_PROPERTY(GadgetListModel* almostUnlocked READ almostUnlocked CONSTANT FINAL)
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
    GadgetListModel* topChannels() const { return topChannels_; }
    GadgetListModel* recentUnlocked() const { return recentUnlocked_; }
    GadgetListModel* almostUnlocked() const { return almostUnlocked_; }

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
    void fillLists();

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
    GadgetListModel* topChannels_ = GadgetListModel::of<StatsEntry>(this);
    GadgetListModel* recentUnlocked_ = GadgetListModel::of<StatsTrophy>(this);
    GadgetListModel* almostUnlocked_ = GadgetListModel::of<StatsTrophy>(this);
};

template <>
StatsScreenController::Dependencies wiredDependencies<StatsScreenController>();
