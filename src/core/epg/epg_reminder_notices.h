#pragma once

#include "core/frame/epg_reminder_source.h"

#include <memory>

class EpgReminderService;

// The reminder service as the root view's overlay sees it: each fired reminder becomes a notice.
class EpgReminderNotices final : public EpgReminderSource {
public:
    explicit EpgReminderNotices(std::shared_ptr<EpgReminderService> service);

    void start(std::function<void(const EpgReminderNotice&)> onDue) override;
    void stop() override;

private:
    std::shared_ptr<EpgReminderService> service_;
};
