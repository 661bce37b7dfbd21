#pragma once

#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class Clock;
class ClockTimer;

// The life of one unlock notice on the injectable clock: it comes in, stays 4 s, then plays its exit
// (0.4 s) and says it is over; a tap or a quick upward swipe sends it away at once. The view animates
// `shown` and removes itself on `finished`.
class AchievementNotice : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
public:
    static constexpr std::chrono::milliseconds kEnter{600};
    static constexpr std::chrono::milliseconds kStay{4000};
    static constexpr std::chrono::milliseconds kLeave{400};
    // A drag ending faster than this upwards (px/s, negative is up) is a swipe away.
    static constexpr double kSwipeAwaySpeed = -100.0;

    struct Dependencies {
        std::shared_ptr<Clock> clock;
    };

    explicit AchievementNotice(QObject* parent = nullptr);
    ~AchievementNotice() override;

    // Starts the stay on the clock (a notice made by QML asks for it when complete).
    void setDependencies(Dependencies dependencies);

    bool shown() const { return shown_; }

    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void dragEnded(double verticalSpeed);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void shownChanged();
    // The exit has run: the notice goes.
    void finished();

private:
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> stay_;
    std::unique_ptr<ClockTimer> leave_;
    bool shown_ = true;
};

template <>
AchievementNotice::Dependencies wiredDependencies<AchievementNotice>();
