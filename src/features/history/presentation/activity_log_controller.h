#pragma once

#include "core/catalogue/activity_log_entry.h"
#include "features/history/presentation/activity_timeline_model.h"
#include "shared/load_status.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ParentalControl;
class Clock;
class HistoryRepository;
class PreferencesStore;
class StatsTracker;

// The activity log's side: one read of the log (without the locked categories while parental control
// is locked), the tracker's total and streak, the type filter and the day groups of what it lets through.
// The log is read again only by a retry or a change of the parental lock.
class ActivityLogController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Loading, Success once the log is read, or Error.
    Q_PROPERTY(LoadStatus::Value status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed FINAL)
    Q_PROPERTY(QString totalTime READ totalTime NOTIFY changed FINAL)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY changed FINAL)
    Q_PROPERTY(int streak READ streak NOTIFY changed FINAL)
    // "all", "live", "vod" or "series".
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed FINAL)
    Q_PROPERTY(ActivityTimelineModel* timeline READ timeline CONSTANT FINAL)
public:
    struct Dependencies {
        std::shared_ptr<HistoryRepository> history;
        std::shared_ptr<StatsTracker> tracker;
        std::shared_ptr<PreferencesStore> preferences;
        // The system clock when empty.
        std::shared_ptr<Clock> clock;
        std::shared_ptr<ParentalControl> parental; // none: nothing locked
    };

    explicit ActivityLogController(QObject* parent = nullptr);
    ~ActivityLogController() override;

    // Tests give their own; a screen made by QML asks for its own when it completes.
    void setDependencies(Dependencies dependencies);

    LoadStatus::Value status() const { return status_; }
    QString errorMessage() const { return errorMessage_; }
    QString totalTime() const;
    int entryCount() const { return int(entries_.size()); }
    int streak() const { return streak_; }
    QString filter() const { return filter_; }
    void setFilter(const QString& filter);
    ActivityTimelineModel* timeline() { return &timeline_; }

    Q_INVOKABLE void load();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    friend class ActivityLogTasks;
    void applyFilter();

    std::shared_ptr<HistoryRepository> history_;
    std::shared_ptr<StatsTracker> tracker_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ParentalControl> parental_;
    std::shared_ptr<Clock> clock_;
    QList<ActivityLogEntry> entries_;
    ActivityTimelineModel timeline_;
    LoadStatus::Value status_ = LoadStatus::Loading;
    QString errorMessage_;
    QString filter_ = QStringLiteral("all");
    qint64 totalMinutes_ = 0;
    int streak_ = 0;
    // Only the latest read is kept: a lock change may start one while another is running.
    int generation_ = 0;
};

template <>
ActivityLogController::Dependencies wiredDependencies<ActivityLogController>();
