#pragma once

#include "core/epg/epg_reminder.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class Clock;
class ClockTimer;
class PreferencesStore;

// Keeps the programme reminders in the preference "epg_reminders" (a JSON array, in list order) and,
// while started, checks them every 30 s and once at start: expired ones are dropped, due ones are handed
// to the callback and marked fired. Nothing is held in memory; every operation reads the stored list
// afresh, so the list survives restarts and an addition is seen by the next check.
class EpgReminderService {
public:
    static constexpr std::chrono::seconds kCheckInterval{30};
    static inline const QString kPreferenceKey = QStringLiteral("epg_reminders");

    EpgReminderService(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<Clock> clock);
    ~EpgReminderService();

    // Keeps the callback, restarts the 30 s period and checks at once.
    void start(std::function<void(const EpgReminder&)> onFired);
    // Stops the period; the callback stays.
    void stop();

    QCoro::Task<> addReminder(QString channelId, QString channelName, QString programTitle, QDateTime startTime,
                              QDateTime endTime);
    QCoro::Task<> removeReminder(QString id);
    // A reminder for that programme that has not fired yet.
    bool hasReminder(const QString& channelId, const QDateTime& startTime) const;
    // Neither expired nor fired, earliest start first.
    QList<EpgReminder> getActiveReminders() const;

    // One check (the timer's work).
    void check();

private:
    // An unreadable stored list reads as empty; it is logged once, not at every check.
    QList<EpgReminder> read() const;
    void save(const QList<EpgReminder>& reminders);

    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> timer_;
    std::function<void(const EpgReminder&)> onFired_;
    mutable QString unreadableLogged_;
};
