#pragma once

#include <QString>

#include <functional>

// A programme reminder that fell due.
struct EpgReminderNotice {
    QString programTitle;
    QString channelName;
    int minutesBefore = 0;

    // The two lines of the notice (fixed French texts).
    QString headline() const { return programTitle + QStringLiteral(" commence bientôt !"); }
    QString detail() const {
        return channelName + QStringLiteral(" · dans ") + QString::number(minutesBefore) + QStringLiteral(" min");
    }
};

// What the root view uses of the reminder service: start checking (the handler is called for every
// reminder that falls due) and stop. Either may throw; the root view ignores it.
class EpgReminderSource {
public:
    virtual ~EpgReminderSource() = default;
    virtual void start(std::function<void(const EpgReminderNotice&)> onDue) = 0;
    virtual void stop() = 0;
};
