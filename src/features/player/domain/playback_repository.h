#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Where playback leaves its marks: the channels' and movies' watch marks and the viewers' history, and
// whether the active profile is the demo one (whose catalogue has no rows, so its marks are kept apart).
class PlaybackRepository {
public:
    virtual ~PlaybackRepository() = default;

    virtual QCoro::Task<qint64> updateChannelLastWatched(QString channelId) = 0;
    virtual QCoro::Task<qint64> updateVodLastPosition(QString vodId, qint64 positionSecs) = 0;
    virtual QCoro::Task<> upsertSubProfileHistory(qint64 subProfileId, QString contentId, QString contentType,
                                                  qint64 watchedSeconds, std::optional<QString> contentCover,
                                                  QString contentName, qint64 positionSecs) = 0;
    // False without an active profile; the answer is kept for the profile it was found for.
    virtual QCoro::Task<bool> isDemo() = 0;
};
