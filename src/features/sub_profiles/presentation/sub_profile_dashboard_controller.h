#pragma once

#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class AchievementTracker;
class FamilyActivityRepository;
class SubProfileService;

// One viewer's figures.
struct SubProfileCard {
    Q_GADGET
    Q_PROPERTY(qint64 subProfileId MEMBER subProfileId CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(bool isChild MEMBER isChild CONSTANT FINAL)
    Q_PROPERTY(QString time MEMBER time CONSTANT FINAL)
    Q_PROPERTY(qint64 count MEMBER count CONSTANT FINAL)
public:
    qint64 subProfileId = 0;
    QString name;
    bool isChild = false;
    QString time;
    qint64 count = 0;
    bool operator==(const SubProfileCard&) const = default;
};

// One viewer's filter chip.
struct SubProfileChip {
    Q_GADGET
    Q_PROPERTY(qint64 subProfileId MEMBER subProfileId CONSTANT FINAL)
    Q_PROPERTY(QString label MEMBER label CONSTANT FINAL)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT FINAL)
public:
    qint64 subProfileId = 0;
    QString label;
    bool selected = false;
    bool operator==(const SubProfileChip&) const = default;
};

// One watched content of the history.
struct SubProfileHistoryRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString cover MEMBER cover CONSTANT FINAL)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT FINAL)
    Q_PROPERTY(QString contentType MEMBER contentType CONSTANT FINAL)
    Q_PROPERTY(QString viewerName MEMBER viewerName CONSTANT FINAL)
    Q_PROPERTY(bool isChild MEMBER isChild CONSTANT FINAL)
    Q_PROPERTY(QString when MEMBER when CONSTANT FINAL)
    Q_PROPERTY(QString duration MEMBER duration CONSTANT FINAL)
public:
    QString title;
    QString cover;
    QString icon;
    QString contentType;
    QString viewerName;
    bool isChild = false;
    QString when;
    QString duration;
    bool operator==(const SubProfileHistoryRow&) const = default;
};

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
    // One card per sub-profile, oldest first.
    Q_PROPERTY(GadgetListModel* cards READ cards CONSTANT FINAL)
    // The sub-profile chips after the one for everybody.
    Q_PROPERTY(GadgetListModel* chips READ chips CONSTANT FINAL)
    // A sub-profile id, or -1 for every sub-profile.
    Q_PROPERTY(qint64 filter READ filter WRITE setFilter NOTIFY changed)
    // The filtered viewer's name ("?" when no loaded sub-profile has the id); empty without a filter.
    Q_PROPERTY(QString filterName READ filterName NOTIFY changed)
    // The filtered rows, newest first.
    Q_PROPERTY(GadgetListModel* history READ history CONSTANT FINAL)
public:
    static constexpr qint64 kNoFilter = -1;
    // 45s, 59min, 1h02.
    static QString formatDuration(qint64 seconds);

    struct Dependencies {
        std::shared_ptr<FamilyActivityRepository> activity;
        std::shared_ptr<SubProfileService> service;
        std::shared_ptr<AchievementTracker> achievements;
    };

    explicit SubProfileDashboardController(QObject* parent = nullptr);
    ~SubProfileDashboardController() override;

    // Tests inject these; a dashboard made by QML takes the application's when it completes.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    QString familyTime() const;
    qint64 familyCount() const;
    GadgetListModel* cards() const { return cards_; }
    GadgetListModel* chips() const { return chips_; }
    qint64 filter() const { return filter_; }
    void setFilter(qint64 id);
    QString filterName() const;
    GadgetListModel* history() const { return history_; }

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
    // The lists anew, before every change is told.
    void fillRows();

    std::shared_ptr<FamilyActivityRepository> activity_;
    std::shared_ptr<SubProfileService> service_;
    std::shared_ptr<AchievementTracker> achievements_;
    bool wired_ = false;
    std::unique_ptr<Data> data_;
    qint64 filter_ = kNoFilter;
    bool loading_ = true;
    int generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    GadgetListModel* cards_ = GadgetListModel::of<SubProfileCard>(this);
    GadgetListModel* chips_ = GadgetListModel::of<SubProfileChip>(this);
    GadgetListModel* history_ = GadgetListModel::of<SubProfileHistoryRow>(this);
};

template <>
SubProfileDashboardController::Dependencies wiredDependencies<SubProfileDashboardController>();
