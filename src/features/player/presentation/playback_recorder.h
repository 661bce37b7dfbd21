#pragma once

#include <QString>

#include <memory>
#include <optional>

class AchievementTracker;
class Clock;
class PlaybackRepository;
class PreferencesStore;
class StatsTracker;

// Where the player screen writes what was watched. None of the calls is awaited by the screen: each
// starts its write and returns, and a failure is only logged.
class PlaybackRecorder {
public:
    virtual ~PlaybackRecorder() = default;

    virtual void markChannelWatched(const QString& channelId) = 0;
    virtual void saveVodPosition(const QString& vodId, qint64 seconds) = 0;
    // `contentType` is "live", "vod" or "series".
    virtual void recordSession(const QString& contentId, const QString& title, qint64 seconds,
                               const QString& contentType) = 0;
    virtual void recordCategoryMinutes(const QString& categoryName, qint64 minutes) = 0;
    virtual void recordAchievements(const QString& contentId, const QString& categoryId,
                                    const std::optional<QString>& categoryName, qint64 minutes, bool isLive) = 0;
    virtual void upsertHistory(qint64 subProfileId, const QString& contentId, const QString& contentType,
                               qint64 seconds, const std::optional<QString>& cover, const QString& title,
                               qint64 positionSecs) = 0;
    virtual void triggerSpecial(const QString& id) = 0;
};

// The recorder over the playback repository and the trackers; a missing one skips its part. With the
// preferences, what is watched in demo mode (whose catalogue has no rows in the database) goes to the
// demo history instead.
class ServicePlaybackRecorder final : public PlaybackRecorder {
public:
    ServicePlaybackRecorder(std::shared_ptr<PlaybackRepository> playback, std::shared_ptr<StatsTracker> stats,
                            std::shared_ptr<AchievementTracker> achievements,
                            std::shared_ptr<PreferencesStore> preferences = nullptr,
                            std::shared_ptr<Clock> clock = nullptr);

    void markChannelWatched(const QString& channelId) override;
    void saveVodPosition(const QString& vodId, qint64 seconds) override;
    void recordSession(const QString& contentId, const QString& title, qint64 seconds,
                       const QString& contentType) override;
    void recordCategoryMinutes(const QString& categoryName, qint64 minutes) override;
    void recordAchievements(const QString& contentId, const QString& categoryId,
                            const std::optional<QString>& categoryName, qint64 minutes, bool isLive) override;
    void upsertHistory(qint64 subProfileId, const QString& contentId, const QString& contentType, qint64 seconds,
                       const std::optional<QString>& cover, const QString& title, qint64 positionSecs) override;
    void triggerSpecial(const QString& id) override;

private:
    std::shared_ptr<PlaybackRepository> playback_;
    std::shared_ptr<StatsTracker> stats_;
    std::shared_ptr<AchievementTracker> achievements_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
};
