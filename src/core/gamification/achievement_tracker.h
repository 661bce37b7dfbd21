#pragma once

#include "core/gamification/achievement.h"
#include "core/gamification/achievement_progress.h"
#include "core/profile/player_level_source.h"

#include <QCoro/QCoroTask>
#include <coroutine>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AchievementNotifier;
class AppDatabase;
class Clock;
class PreferencesStore;
class StatsTracker;

// The single owner of the achievement counters and of the record of unlocks, all in the preferences
// store (shared by every profile of the installation). An achievement counts as unlocked while its
// value reaches its target; the record gives the date and says that it was announced.
class AchievementTracker : public QObject, public PlayerLevelSource {
    Q_OBJECT
public:
    static inline const QString kUnlocked = QStringLiteral("achievements_unlocked");
    // Where an unreadable record of unlocks is kept before a new unlock rewrites it.
    static inline const QString kUnlockedBackup = QStringLiteral("achievements_unlocked_backup");
    static inline const QString kProgress = QStringLiteral("achievements_progress");
    static inline const QString kLastUnlockTime = QStringLiteral("achievements_last_unlock_time");
    static inline const QString kContentIds = QStringLiteral("achievements_content_ids");
    static inline const QString kCategories = QStringLiteral("achievements_categories");
    static inline const QString kLiveChannels = QStringLiteral("achievements_live_channels");
    static inline const QString kGenreMinutes = QStringLiteral("achievements_genre_minutes");
    static inline const QString kNightCount = QStringLiteral("achievements_night_count");
    static inline const QString kStreakDays = QStringLiteral("achievements_streak_days");
    static inline const QString kLastWatchDate = QStringLiteral("achievements_last_watch_date");
    static inline const QString kFirstUseDate = QStringLiteral("achievements_first_use_date");
    static inline const QString kSearchCount = QStringLiteral("achievements_search_count");
    // The kinds of content ("live", "vod", "series") of the finished playbacks so far.
    static inline const QString kContentTypes = QStringLiteral("achievements_content_types");
    // Channel changes within this long of each other make one run of zapping.
    static constexpr qint64 kZapWindowMs = 60000;
    static constexpr int kZapsForSpeedZapper = 10;

    // A result of getAllProgress is served again for this long.
    static constexpr qint64 kReuseMs = 10000;
    static constexpr int kPointsPerAchievement = 100;
    static constexpr int kPointsPerLevel = 300;

    // Gives the notifier the unlocks are queued in; may fail or give none (the unlock stays recorded).
    using NotifierSource = std::function<std::shared_ptr<AchievementNotifier>()>;

    AchievementTracker(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<AppDatabase> database,
                       std::shared_ptr<StatsTracker> stats, std::shared_ptr<Clock> clock, NotifierSource notifier = {},
                       QObject* parent = nullptr);
    ~AchievementTracker() override;

    // A one-off event: raises the id's counter and, when that completes a catalogue entry not yet
    // recorded, records and announces it. True when this call unlocked the entry.
    QCoro::Task<bool> triggerSpecial(QString id);

    // One finished playback (`minutes` rounded up): advances the playback counters, then records and
    // queues every entry that reached its target and was not recorded yet; returns those, in catalogue
    // order. They are queued already: the caller must not queue them again.
    QCoro::Task<QList<Achievement>> recordAndCheck(QString contentId, QString category, std::optional<QString> genre,
                                                   qint64 minutes, bool isLive);

    // A finished playback of a kind of content ("live", "vod" or "series"; anything else counts as "vod"):
    // the first playback of each kind advances all_3_types. True when this call unlocked it.
    QCoro::Task<bool> recordContentType(QString contentType);
    // A channel opened in the player: ten changes of channel within one minute unlock speed_zapper. Opening
    // the channel already playing is no change. True when this call unlocked it.
    QCoro::Task<bool> recordZap(QString channelId);

    // The 100 entries in catalogue order; a list completed less than 10 s ago is returned again as it is,
    // and calls made while one is being computed wait for it.
    QCoro::Task<QList<AchievementProgress>> getAllProgress();
    QCoro::Task<int> getUnlockedCount();
    QCoro::Task<int> getTotalScore();
    QCoro::Task<int> getLevel() override;
    QCoro::Task<double> getLevelProgress() override;
    QCoro::Task<QString> getTitle() override;
    QCoro::Task<QList<AchievementProgress>> getUnlocked();
    // Not unlocked but at least half way, highest progress first.
    QCoro::Task<QList<AchievementProgress>> getAlmostUnlocked();

    static int levelForScore(int score) { return score / kPointsPerLevel + 1; }
    static QString titleForLevel(int level);
    // The local date-time form of the stored times: 2026-03-05T21:07:44.512.
    static QString timeText(const QDateTime& time);

Q_SIGNALS:
    // Something was unlocked.
    void changed();

private:
    struct Sources;
    struct ComputationDone;

    QCoro::Task<Sources> readSources(bool withDatabase);
    qint64 valueOf(const Achievement& achievement, const Sources& sources) const;
    AchievementProgress progressOf(const Achievement& achievement, const Sources& sources) const;
    // Records and queues, in the given order, each entry that reached its target and has no record.
    QCoro::Task<QList<Achievement>> unlockReached(QList<const Achievement*> candidates);

    void markUnlocked(const QString& id);
    void incrementProgress(const QString& id);
    void enqueue(const Achievement& achievement);
    bool isRecorded(const QString& id) const;

    qint64 readInt(const QString& key) const;
    QStringList readList(const QString& key) const;
    QJsonObject readObject(const QString& key) const;
    void writeObject(const QString& key, const QJsonObject& object);
    void addToList(const QString& key, const QString& value);

    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<StatsTracker> stats_;
    std::shared_ptr<Clock> clock_;
    NotifierSource notifier_;
    QList<AchievementProgress> lastList_;
    std::optional<QDateTime> lastListAt_;
    bool computing_ = false;
    int unlocks_ = 0;
    // The recent channel changes, oldest first; kept in memory only, since a run lasts one minute.
    QList<QDateTime> zaps_;
    QString lastZappedChannel_;
    std::vector<std::coroutine_handle<>> waitingForList_;
};

// Runs triggerSpecial without waiting for it (screens report their events this way); the tracker is
// kept alive until it ends and a failure is only logged. Nothing happens without a tracker.
void reportAchievementEvent(std::shared_ptr<AchievementTracker> tracker, QString id);
