#pragma once

#include <QDateTime>

#include <memory>

class Clock;

// Keeps a second tap on a saved profile from opening a second menu (or a second sign-in): a tap
// counts only when 800 ms have passed since the last one that counted.
class ProfileTapGuard {
public:
    static constexpr qint64 kMinimumGapMs = 800;

    explicit ProfileTapGuard(std::shared_ptr<Clock> clock);

    // True when the tap counts; it then becomes the last accepted one.
    bool accept();

private:
    std::shared_ptr<Clock> clock_;
    // Long past, so the first tap always counts.
    QDateTime lastAccepted_{QDate(2000, 1, 1), QTime(0, 0)};
};
