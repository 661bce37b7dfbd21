/*
 * Passes each reminder the service fires to the overlay as a notice, without keeping any state
 * between them.
 */
#include "core/epg/epg_reminder_notices.h"

#include "core/epg/epg_reminder_service.h"

#include <algorithm>
#include <limits>

EpgReminderNotices::EpgReminderNotices(std::shared_ptr<EpgReminderService> service) : service_(std::move(service)) {}

void EpgReminderNotices::start(std::function<void(const EpgReminderNotice&)> onDue) {
    service_->start([onDue = std::move(onDue)](const EpgReminder& reminder) {
        if (!onDue) return;
        // The notice takes an int, so a lead of 3,000,000,000 minutes is capped at 2,147,483,647
        // instead of wrapping.
        constexpr qint64 kMax = std::numeric_limits<int>::max();
        onDue(EpgReminderNotice{reminder.programTitle, reminder.channelName,
                                int(std::clamp<qint64>(reminder.minutesBefore, -kMax, kMax))});
    });
}

void EpgReminderNotices::stop() { service_->stop(); }
