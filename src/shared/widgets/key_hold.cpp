/*
 * Sorts key events into outcomes with stateless functions, then applies them to one watched item
 * through an event filter. The filter remembers which keys it saw go down and passes that to the
 * classifier, so a release with no press seen is swallowed without acting. A timer started on the
 * first press sets a flag when it fires, and the release reads that flag to choose between
 * activating and staying silent.
 */
#include "shared/widgets/key_hold.h"

#include "platform/clock.h"

#include <QKeyEvent>
#include <QQuickItem>

bool KeyHold::isSelectKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select; }

KeyHold::Outcome KeyHold::classify(int key, bool isRelease, bool isAutoRepeat, bool pressSeen) {
    if (!isSelectKey(key)) return Outcome::NotHandled;
    if (!isRelease || isAutoRepeat || !pressSeen) return Outcome::Consume;
    return Outcome::Activate;
}

bool KeyHold::isSeekArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right; }

KeyHold::ArrowStep KeyHold::classifyArrow(int key, bool isRelease, bool isAutoRepeat) {
    if (!isSeekArrow(key)) return ArrowStep::None;
    if (isRelease) return isAutoRepeat ? ArrowStep::None : ArrowStep::Release;
    return isAutoRepeat ? ArrowStep::Repeat : ArrowStep::Press;
}

KeyActivation::KeyActivation(QObject* parent) : QObject(parent) {
    if (auto* item = qobject_cast<QQuickItem*>(parent)) attachTo(item);
}

// Defined here because the header only forward-declares ClockTimer, and the unique_ptr needs the
// complete type to delete it.
KeyActivation::~KeyActivation() = default;

void KeyActivation::setHoldInterval(int ms) {
    if (holdInterval_ == ms) return;
    holdInterval_ = std::max(0, ms);
    cancelHold();
    emit holdIntervalChanged();
}

void KeyActivation::setClock(std::shared_ptr<Clock> clock) {
    // The old timer goes before the clock that made it; the next hold creates one from the new
    // clock.
    holdTimer_.reset();
    clock_ = std::move(clock);
}

void KeyActivation::cancelHold() {
    if (holdTimer_) holdTimer_->stop();
    heldFired_ = false;
}

void KeyActivation::componentComplete() {
    if (!item_) attachTo(qobject_cast<QQuickItem*>(parent()));
}

void KeyActivation::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Keys already down are forgotten, so a release counts only after another press event reaches
    // the filter.
    down_.clear();
    cancelHold();
    emit enabledChanged();
}

void KeyActivation::setSpace(bool value) {
    if (space_ == value) return;
    space_ = value;
    down_.clear();
    cancelHold();
    emit spaceChanged();
}

void KeyActivation::attachTo(QQuickItem* item) {
    if (item_) item_->removeEventFilter(this);
    item_ = item;
    down_.clear();
    if (item_) item_->installEventFilter(this);
}

bool KeyActivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched != item_ || !enabled_) return false;
    if (event->type() == QEvent::FocusOut) {
        down_.clear();
        cancelHold();
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool release = event->type() == QEvent::KeyRelease;
    // Space goes by the select keys' rules (once, on release, held or not).
    const bool asSelect = space_ && key->key() == Qt::Key_Space && !(key->modifiers() & ~Qt::KeypadModifier);
    // Space is classified as Select but looked up under its own code, matching what down_ stores.
    // The lookup must precede the removal below, or no release would activate.
    const auto outcome = KeyHold::classify(asSelect ? int(Qt::Key_Select) : key->key(), release, key->isAutoRepeat(),
                                           down_.contains(key->key()));
    if (outcome == KeyHold::Outcome::NotHandled) return false;
    if (!release && !key->isAutoRepeat() && holdInterval_ > 0 && !(holdTimer_ && holdTimer_->isActive())) {
        // Only the first press of a hold starts the timer; X11's repeat pairs never restart it.
        if (!clock_) clock_ = Clock::system();
        if (!holdTimer_) {
            holdTimer_ = clock_->createTimer();
            connect(holdTimer_.get(), &ClockTimer::timeout, this, [this] {
                heldFired_ = true;
                emit held();
            });
        }
        heldFired_ = false;
        holdTimer_->start(std::chrono::milliseconds(holdInterval_), false);
    }
    if (!release) down_.insert(key->key());
    // The release half of a repeat pair leaves the key recorded, so the real release still finds
    // it.
    if (release && !key->isAutoRepeat()) down_.remove(key->key());
    key->accept();
    if (outcome == KeyHold::Outcome::Activate) {
        // Read before cancelHold() clears it. With an interval of 600, a release at 200 ms stops
        // the timer and activates; one after the timer fired does not.
        const bool wasHeld = heldFired_;
        cancelHold();
        if (!wasHeld) emit activated();
    }
    return true;
}
