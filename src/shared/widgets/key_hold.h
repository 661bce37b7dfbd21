#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QtQml/qqmlregistration.h>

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
// the player use it so they all treat held keys alike.
class KeyActivation : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit KeyActivation(QObject* parent = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);

    // Watches `item` (the parent item when used from QML).
    void attachTo(QQuickItem* item);

    void classBegin() override {}
    // QML sets the parent after construction.
    void componentComplete() override;

Q_SIGNALS:
    void activated();
    void enabledChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickItem> item_;
    QSet<int> down_;
    bool enabled_ = true;
};
