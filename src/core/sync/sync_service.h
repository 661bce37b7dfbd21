#pragma once

#include "core/services/background_services.h"
#include "core/sync/sync_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include <chrono>
#include <memory>

class ApiClient;
class AppDatabase;
class Clock;
class ClockTimer;
class PreferencesStore;

// Keeps the account service informed of the favourites and resume points in the local database: while
// signed in, both go up every 300 s (from sign-in or start-up until sign-out or the end of the session);
// on demand both are fetched back. Failures never reach the caller; each is logged as one "[SYNC] " line
// naming its kind only.
class SyncService final : public QObject, public PeriodicSync {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInterval{300};

    SyncService(std::shared_ptr<ApiClient> api, std::shared_ptr<PreferencesStore> preferences,
                std::shared_ptr<AppDatabase> database, std::shared_ptr<Clock> clock);
    ~SyncService() override;

    void startPeriodicSync() override;
    void stopPeriodicSync();
    bool isPeriodicSyncActive() const;
    bool isRunning() const { return running_; }

    // Both uploads, skipped while a run is still busy or when signed out.
    QCoro::Task<> syncAll();
    // Each takes its whole body already written and the number of items in it; no items sends nothing.
    QCoro::Task<> uploadProgress(QByteArray writtenBody, int count);
    QCoro::Task<> uploadFavorites(QByteArray writtenBody, int count);
    QCoro::Task<QList<QJsonObject>> downloadProgress();
    QCoro::Task<QList<QJsonObject>> downloadFavorites();
    // Fetches both lists and restarts the periodic upload from now.
    QCoro::Task<SyncResult> onLogin();

    // The local date-time form of "last_watched" and "since".
    static QString isoLocal(const QDateTime& time);

private:
    struct Download {
        QList<QJsonObject> items;
        SyncFailure failure = SyncFailure::none;
    };
    struct Items {
        QByteArray written;
        int count = 0;
    };
    QCoro::Task<Download> download(bool progress);
    QCoro::Task<Items> collectProgress();
    QCoro::Task<Items> collectFavorites();
    QCoro::Task<> uploadAllProgress();
    QCoro::Task<> uploadAllFavorites();
    QCoro::Task<> upload(bool progress, QByteArray writtenBody, int count);

    std::shared_ptr<ApiClient> api_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> timer_;
    bool running_ = false;
};
