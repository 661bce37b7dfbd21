#pragma once

#include "shared/wiring.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clock;
class ClockTimer;

// The shell clock: "HH:mm" and the French long date, recomputed every 30 s from the injectable clock;
// the texts change (and the view redraws) only when they differ.
class LiveClock : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString timeText READ timeText NOTIFY textsChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY textsChanged)
public:
    static constexpr int tickMs = 30000;

    struct Dependencies {
        std::shared_ptr<Clock> clock;
    };

    explicit LiveClock(QObject* parent = nullptr);
    ~LiveClock() override;

    // Starts ticking on the clock (one made by QML asks for it when complete).
    void setDependencies(Dependencies dependencies);

    QString timeText() const { return timeText_; }
    QString dateText() const { return dateText_; }

    static QString formatTime(const QDateTime& time);
    // "EEEE d MMMM" in French with the first letter upper-cased: "Lundi 3 mars".
    static QString formatDate(const QDate& date);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void textsChanged();

private:
    void updateTime();

    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> timer_;
    QString timeText_;
    QString dateText_;
};

template <>
LiveClock::Dependencies wiredDependencies<LiveClock>();
