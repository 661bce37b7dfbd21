/*
 * Keeps the reminders as one JSON array in the preferences and fires those that are due. No list
 * is held in memory: each operation reads the stored array, and those that change it write the
 * whole array back. A timer set going by start() calls check(), which drops expired reminders,
 * reports due ones through the callback and marks them as fired. The time comes from the injected
 * clock.
 */
#include "core/epg/epg_reminder_service.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

EpgReminderService::EpgReminderService(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<Clock> clock)
    : preferences_(std::move(preferences)), clock_(std::move(clock)) {}

EpgReminderService::~EpgReminderService() = default;

void EpgReminderService::start(std::function<void(const EpgReminder&)> onFired) {
    onFired_ = std::move(onFired);
    // Created once, so a second start() does not connect check() twice; it swaps the callback and
    // restarts the interval.
    if (!timer_) {
        timer_ = clock_->createTimer();
        QObject::connect(timer_.get(), &ClockTimer::timeout, timer_.get(), [this] { check(); });
    }
    timer_->stop();
    timer_->start(kCheckInterval, true);
    // Checked at once, so a reminder already due does not wait for the first tick.
    check();
}

void EpgReminderService::stop() {
    // The callback and the stored reminders stay, so start() can be called again later.
    if (timer_) timer_->stop();
}

QCoro::Task<> EpgReminderService::addReminder(QString channelId, QString channelName, QString programTitle,
                                              QDateTime startTime, QDateTime endTime) {
    EpgReminder reminder;
    reminder.id = EpgReminder::idFor(channelId, startTime);
    reminder.channelId = std::move(channelId);
    reminder.channelName = std::move(channelName);
    reminder.programTitle = std::move(programTitle);
    reminder.startTime = std::move(startTime);
    reminder.endTime = std::move(endTime);
    QList<EpgReminder> reminders = read();
    // Adding the same channel and start again replaces the old entry, and the new one is unfired
    // even if the old one had fired.
    reminders.removeIf([&](const EpgReminder& r) { return r.id == reminder.id; });
    reminders.append(std::move(reminder));
    save(reminders);
    co_return;
}

QCoro::Task<> EpgReminderService::removeReminder(QString id) {
    QList<EpgReminder> reminders = read();
    reminders.removeIf([&](const EpgReminder& r) { return r.id == id; });
    save(reminders);
    co_return;
}

bool EpgReminderService::hasReminder(const QString& channelId, const QDateTime& startTime) const {
    const QString id = EpgReminder::idFor(channelId, startTime);
    const QList<EpgReminder> reminders = read();
    // A fired reminder counts as none, although it may still be stored until its programme ends.
    return std::any_of(reminders.begin(), reminders.end(),
                       [&](const EpgReminder& r) { return r.id == id && !r.fired; });
}

QList<EpgReminder> EpgReminderService::getActiveReminders() const {
    const QDateTime now = clock_->now();
    QList<EpgReminder> active = read();
    active.removeIf([&](const EpgReminder& r) { return r.fired || r.isExpired(now); });
    // Stable, so reminders with the same start keep their stored order.
    std::stable_sort(active.begin(), active.end(),
                     [](const EpgReminder& a, const EpgReminder& b) { return a.startTime < b.startTime; });
    return active;
}

void EpgReminderService::check() {
    const QDateTime now = clock_->now();
    QList<EpgReminder> reminders = read();
    // Expired ones go before the firing loop, so a programme that ended while the app was closed
    // gives no late notice.
    bool changed = reminders.removeIf([&](const EpgReminder& r) { return r.isExpired(now); }) > 0;
    for (auto& reminder : reminders) {
        // Strictly later: a 19:55 firing time is not due at 19:55:00.000 but at the first check
        // after it, and stays due until the programme ends.
        if (reminder.fired || !(reminder.fireAt() < now)) continue;
        if (onFired_) onFired_(reminder);
        // Stored as fired rather than removed, so later checks pass over it until it expires.
        reminder.fired = true;
        changed = true;
    }
    if (changed) save(reminders);
}

QList<EpgReminder> EpgReminderService::read() const {
    const auto stored = preferences_->getString(kPreferenceKey);
    if (!stored) return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8(), &error);
    QList<EpgReminder> reminders;
    bool readable = error.error == QJsonParseError::NoError && doc.isArray();
    if (readable) {
        for (const QJsonValue& value : doc.array()) {
            const auto reminder = value.isObject() ? EpgReminder::fromJson(value.toObject()) : std::nullopt;
            if (!reminder) {
                // One bad entry makes the whole list unreadable; the entries before it are not
                // returned either.
                readable = false;
                break;
            }
            reminders.append(*reminder);
        }
    }
    if (readable) return reminders;
    // Remembers the text it logged, since the periodic checks would otherwise repeat the message
    // for the same stored value.
    if (unreadableLogged_ != *stored) {
        unreadableLogged_ = *stored;
        klog::line(QStringLiteral("[EPG] Stored reminders unreadable; starting from none"));
    }
    return {};
}

void EpgReminderService::save(const QList<EpgReminder>& reminders) {
    QJsonArray array;
    for (const auto& r : reminders) array.append(r.toJson());
    // A failed write is nobody's to report: the next operation reads what is stored.
    preferences_->setString(kPreferenceKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}
