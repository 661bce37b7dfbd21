#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clock;
class ClockTimer;
class QKeyEvent;
class QQuickItem;

// Confirmation keys act once, on release. X11 turns a held key into release+press pairs marked as
// auto-repeat, so repeats are told apart by QKeyEvent::isAutoRepeat, never by timing.
class KeyHold {
public:
    enum class Outcome { NotHandled, Consume, Activate };

    // Enter, Select and numpad Enter; game-pad A reaches Qt as one of these (Space is not one).
    static bool isSelectKey(int key);
    // A release activates only when this item saw the key go down, so a key pressed on one screen
    // and released after focus moved does not activate the next screen's item.
    static Outcome classify(int key, bool isRelease, bool isAutoRepeat, bool pressSeen);

    // Held seek arrows (Left, Right): a press, each auto-repeat, and the real release that ends the hold.
    // The release half of an X11 repeat pair is no release at all.
    enum class ArrowStep { None, Press, Repeat, Release };
    static bool isSeekArrow(int key);
    static ArrowStep classifyArrow(int key, bool isRelease, bool isAutoRepeat);
};

// Put inside an item: turns select-key releases on that item into `activated()`. Tiles, cards and
// the player use it so they all treat held keys alike. With a `holdInterval`, a select key held that
// long gives `held()` once instead, and its release activates nothing.
class KeyActivation : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // Milliseconds a select key must stay down to count as held; 0 (the default): no hold.
    Q_PROPERTY(int holdInterval READ holdInterval WRITE setHoldInterval NOTIFY holdIntervalChanged)
    // Whether Space acts as the select keys do. Off by default: the player and its cells leave Space to the
    // screen (play and pause); a card is a button to the keyboard, and a button answers Space.
    Q_PROPERTY(bool space READ space WRITE setSpace NOTIFY spaceChanged)
public:
    static constexpr int kHoldMs = 600;

    explicit KeyActivation(QObject* parent = nullptr);
    ~KeyActivation() override;

    int holdInterval() const { return holdInterval_; }
    void setHoldInterval(int ms);
    // The clock of the hold's timer (the system clock unless a test gives its own).
    void setClock(std::shared_ptr<Clock> clock);

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);

    bool space() const { return space_; }
    void setSpace(bool value);

    // Watches `item` (the parent item when used from QML).
    void attachTo(QQuickItem* item);

    void classBegin() override {}
    // QML sets the parent after construction.
    void componentComplete() override;

Q_SIGNALS:
    void activated();
    void held();
    void enabledChanged();
    void holdIntervalChanged();
    void spaceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cancelHold();

    QPointer<QQuickItem> item_;
    QSet<int> down_;
    bool enabled_ = true;
    bool space_ = false;
    int holdInterval_ = 0;
    bool heldFired_ = false;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<ClockTimer> holdTimer_; // declared after its clock: it must not outlive it
};
