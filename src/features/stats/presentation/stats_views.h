#pragma once

#include "shared/models/gadget_list_model.h"
#include "shared/wiring.h"
#include "stats_format.h"

#include <QDate>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clock;
class PreferencesStore;

// One day of the calendar: its week column, its weekday row and its colour step.
struct CalendarCell {
    Q_GADGET
    Q_PROPERTY(int column MEMBER column CONSTANT FINAL)
    Q_PROPERTY(int row MEMBER row CONSTANT FINAL)
    Q_PROPERTY(int step MEMBER step CONSTANT FINAL)
public:
    int column = 0;
    int row = 0;
    int step = 0;
    bool operator==(const CalendarCell&) const = default;
};

// A month name over the week column where the month starts.
struct CalendarMonthLabel {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text CONSTANT FINAL)
    Q_PROPERTY(int column MEMBER column CONSTANT FINAL)
public:
    QString text;
    int column = 0;
    bool operator==(const CalendarMonthLabel&) const = default;
};

// The statistics tabs' figures and texts for the QML views, which only draw them.
class StatsFormatter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The clock is the application's, read at each call.
    struct Dependencies {
        std::shared_ptr<Clock> clock;
    };

    using QObject::QObject;
    Q_INVOKABLE static QString duration(double minutes);
    Q_INVOKABLE static QString totalHours(double minutes);
    Q_INVOKABLE static QString weeklyTime(int hours, int minutes);
    // The weekly card's figures as {kind: "time" | "topChannel" | "streak", value}.
    Q_INVOKABLE static QVariantList weeklyStats(int hours, int minutes, const QString& topChannel, int streak);
    Q_INVOKABLE static double hourlyRowWidth() { return StatsFormat::kHourlyRowWidth; }
    Q_INVOKABLE static double hourSlot() { return StatsFormat::kHourSlot; }
    Q_INVOKABLE static double barHeight(double value, double max);
    Q_INVOKABLE static QString barLabel(double value);
    Q_INVOKABLE static double maxOf(const QVariantList& values);
    Q_INVOKABLE static QString favouriteDayName(const QVariantList& weekly);
    Q_INVOKABLE static int nightOwlPercent(double night, double total);
    Q_INVOKABLE static double weekDotAlpha(double value, double max);
    Q_INVOKABLE static double weekDotCheckAlpha(double value, double max);
    Q_INVOKABLE static QString channelDuration(double minutes);
    Q_INVOKABLE static QString topGenreName(const QVariantList& genres);
    // Rows {label, color, fraction, percent}.
    Q_INVOKABLE static QVariantList genreBars(const QVariantList& genres);
    // Rows {label, color, minutes, percent, duration}.
    Q_INVOKABLE static QVariantList languageSlices(const QVariantList& categories);
    Q_INVOKABLE static QVariantList kindSlices(const QVariantList& categories);
    Q_INVOKABLE static QString languageHeadline(const QVariantList& categories);
    // Rows {label, kinds: [{label, percent, fraction}]}.
    Q_INVOKABLE static QVariantList perLanguageDetails(const QVariantList& categories);
    Q_INVOKABLE static QString nextRankTitle(int level);
    // Today's weekday, Monday 0, and the current hour, from the injected clock.
    Q_INVOKABLE static int todayIndex();
    Q_INVOKABLE static int currentHour();
};

// The year-long calendar's data: the minutes of the last 365 local calendar days, read once.
class ViewingCalendarModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(QString badge READ badge NOTIFY changed FINAL)
    // One per day, oldest first; none while loading.
    Q_PROPERTY(GadgetListModel* cells READ cells CONSTANT FINAL)
    Q_PROPERTY(QList<CalendarMonthLabel> monthLabels READ monthLabels NOTIFY changed FINAL)
public:
    using QObject::QObject;
    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<Clock> clock;
    };

    void setDependencies(Dependencies dependencies);
    void load();

    bool loading() const { return loading_; }
    QString badge() const;
    GadgetListModel* cells() const { return cells_; }
    QList<CalendarMonthLabel> monthLabels() const;
    Q_INVOKABLE static double cellSize(double width);
    Q_INVOKABLE static double stepAlpha(int step);

    QList<qint64> dailyMinutes() const { return minutes_; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    QDate today_;
    QList<qint64> minutes_; // index = days ago
    qint64 max_ = 1;
    bool loading_ = true;
    GadgetListModel* cells_ = GadgetListModel::of<CalendarCell>(this);
};

template <>
StatsFormatter::Dependencies wiredDependencies<StatsFormatter>();
template <>
ViewingCalendarModel::Dependencies wiredDependencies<ViewingCalendarModel>();
