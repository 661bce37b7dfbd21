#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class AchievementTracker;
class AppDatabase;
class SubProfileService;

// The family dashboard's figures: viewing time and number of contents for the family and for each
// viewer of the active sub-profile's provider profile, and the latest history with a viewer filter.
// Without an active sub-profile nothing is read and the figures stay as they were (zero at first).
class SubProfileDashboardController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString familyTime READ familyTime NOTIFY changed)
    Q_PROPERTY(qint64 familyCount READ familyCount NOTIFY changed)
    // One map per sub-profile, oldest first: id, name, isChild, time, count.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    // The sub-profile chips after the one for everybody: id, label, selected.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    // A sub-profile id, or -1 for every sub-profile.
    Q_PROPERTY(qint64 filter READ filter WRITE setFilter NOTIFY changed)
    // The filtered viewer's name ("?" when no loaded sub-profile has the id); empty without a filter.
    Q_PROPERTY(QString filterName READ filterName NOTIFY changed)
    // The filtered rows, newest first: title, cover, icon, contentType, viewerName, isChild, when, duration.
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)
public:
    static constexpr qint64 kNoFilter = -1;
    // 45s, 59min, 1h02.
    static QString formatDuration(qint64 seconds);

    explicit SubProfileDashboardController(QObject* parent = nullptr);
    ~SubProfileDashboardController() override;

    // Tests inject these; a dashboard made by QML takes them from the container.
    void setSources(std::shared_ptr<AppDatabase> database, std::shared_ptr<SubProfileService> service);
    void setAchievements(std::shared_ptr<AchievementTracker> achievements) { achievements_ = std::move(achievements); }

    bool loading() const { return loading_; }
    QString familyTime() const;
    qint64 familyCount() const;
    QVariantList cards() const;
    QVariantList chips() const;
    qint64 filter() const { return filter_; }
    void setFilter(qint64 id);
    QString filterName() const;
    QVariantList history() const;

    Q_INVOKABLE void refresh();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    struct Data;
    QCoro::Task<> load();
    QString nameOf(qint64 subProfileId) const;
    bool isChildId(qint64 subProfileId) const;

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<SubProfileService> service_;
    std::shared_ptr<AchievementTracker> achievements_;
    std::unique_ptr<Data> data_;
    qint64 filter_ = kNoFilter;
    bool loading_ = true;
    int generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
