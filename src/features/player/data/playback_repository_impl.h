/*
 * Declares the playback marks' storage over the application database; the database and the demo
 * check are held for as long as the repository lives.
 */
#pragma once

#include "core/catalogue/demo_check.h"
#include "features/player/domain/playback_repository.h"

#include <memory>

class AppDatabase;
class PreferencesStore;

class PlaybackRepositoryImpl final : public PlaybackRepository {
public:
    PlaybackRepositoryImpl(std::shared_ptr<AppDatabase> database, std::shared_ptr<PreferencesStore> preferences);

    QCoro::Task<qint64> updateChannelLastWatched(QString channelId) override;
    QCoro::Task<qint64> updateVodLastPosition(QString vodId, qint64 positionSecs) override;
    QCoro::Task<> upsertSubProfileHistory(qint64 subProfileId, QString contentId, QString contentType,
                                          qint64 watchedSeconds, std::optional<QString> contentCover,
                                          QString contentName, qint64 positionSecs) override;
    QCoro::Task<bool> isDemo() override;

private:
    /* Must stay declared before demo_: members are initialised in declaration order, and demo_ is
       built from a copy of this pointer. */
    std::shared_ptr<AppDatabase> database_;
    DemoCheck demo_;
};
