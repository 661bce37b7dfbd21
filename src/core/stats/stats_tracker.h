#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ChallengeService;
class Clock;
class PreferencesStore;
class SeasonService;

// The single owner of the viewing minutes: the total and the minutes per local date, per hour of the day,
// per content and per category, the viewing streak with its shields, and the longest streak. Everything lives
// in the preferences store (shared by every profile of the installation) and is read from it on each call.
// Each recorded playback also advances the challenges and adds season experience.
class StatsTracker {
public:
    static inline const QString kTotalMinutes = QStringLiteral("stats_total_minutes");
    static inline const QString kDailyPrefix = QStringLiteral("stats_daily_");
    static inline const QString kHourlyMinutes = QStringLiteral("stats_hourly_minutes");
    static inline const QString kChannelsWatched = QStringLiteral("stats_channels_watched");
    static inline const QString kChannelNames = QStringLiteral("stats_channel_names");
    static inline const QString kCategoryMinutes = QStringLiteral("stats_category_minutes");
    static inline const QString kLongestStreak = QStringLiteral("stats_longest_streak");
    static inline const QString kStreakShields = QStringLiteral("stats_streak_shields");
    static inline const QString kStreakShieldUsed = QStringLiteral("stats_streak_shield_used");

    // "stats_daily_" + "yyyy-MM-dd" (ASCII digits): the per-day key that other readers also use directly.
    static QString dailyKey(QDate date);

    // Returns the name of a content id, or nothing.
    using NameResolver = std::function<QCoro::Task<std::optional<QString>>(QString)>;

    StatsTracker(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<ChallengeService> challenges,
                 std::shared_ptr<SeasonService> season, std::shared_ptr<Clock> clock);

    // One finished playback: ceil(seconds / 60) minutes, credited to the date and hour of this call.
    // `contentType` is "live", "vod" or "series" (anything else counts as "vod").
    QCoro::Task<> recordSession(QString contentId, QString title, qint64 durationSecs, QString contentType);
    QCoro::Task<> recordCategoryMinutes(QString category, qint64 minutes);

    QCoro::Task<qint64> getTotalMinutes();
    QCoro::Task<qint64> getTodayMinutes();
    QCoro::Task<qint64> getWeekMinutes();        // Monday to Sunday of the current week
    QCoro::Task<QList<qint64>> getWeeklyChart(); // 7 values, Monday first
    QCoro::Task<QList<qint64>> getHourlyChart(); // 24 values, index = hour of day
    // Name to minutes, largest first, at most `limit` entries (fewer when a numeric id has no name).
    QCoro::Task<QList<QPair<QString, qint64>>> getTopChannels(int limit, NameResolver resolveNameById = {});
    QCoro::Task<QMap<QString, qint64>> getCategoryMinutes();
    // The current streak in days; spends the shields it uses to bridge missed days, tops them up to the
    // earned level and raises the longest streak.
    QCoro::Task<int> getCurrentStreak();
    QCoro::Task<int> getStreakShields();
    QCoro::Task<int> getLongestStreak();

private:
    qint64 readInt(const QString& key) const;
    void addToInt(const QString& key, qint64 minutes);
    QJsonObject readObject(const QString& key) const;
    void writeObject(const QString& key, const QJsonObject& object);
    void addToObject(const QString& key, const QString& entry, qint64 minutes);
    QMap<QString, qint64> readCounts(const QString& key) const;
    QList<qint64> weekDays() const;
    int currentStreak();

    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ChallengeService> challenges_;
    std::shared_ptr<SeasonService> season_;
    std::shared_ptr<Clock> clock_;
};
