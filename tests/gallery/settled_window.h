#pragma once

#include "support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

// When a window's picture is final: a busy machine draws the same picture, only later, so a run waits for
// the state it shows rather than for a length of time.
namespace settled_detail {

// Image, AnimatedImage, BorderImage and Loader number their status alike; 2 is Loading.
constexpr int kLoading = 2;

// Animations seen running, with when they were first seen (ms on `clock`).
struct Watch {
    QElapsedTimer clock;
    QHash<QObject*, std::pair<QPointer<QObject>, qint64>> running;
    Watch() { clock.start(); }
    // How long `animation` has been seen running; a new object at a freed one's address starts afresh.
    qint64 runningFor(QObject* animation) {
        auto it = running.find(animation);
        if (it == running.end() || it->first.isNull())
            it = running.insert(animation, {QPointer<QObject>(animation), clock.elapsed()});
        return clock.elapsed() - it->second;
    }
};

// The app's own animations last under a second of animation time. A loaded machine drawing few frames
// stretches that to several seconds of real time, while a page's timers (a splash moving on) keep to
// real time: past this, an animation is sent to its end, the picture it was on its way to.
constexpr qint64 kLongestAnimationMs = 1500;

// What still moves or fills in under `object`: an image or an asynchronous Loader loading, an animation
// that ends by itself, a transition (a page or a popup coming or going), a stack view between pages, a
// flick on its way. An animation that loops for ever (a spinner) never ends, so it never counts, nor does
// what it drives; one that loops a given number of times (a decoration breathing a few times, then at
// rest) is sent to its end at once, like one that runs too long. Hidden items draw nothing and are left out.
inline QObject* busy(QObject* object, QSet<QObject*>& seen, Watch& watch) {
    if (seen.contains(object)) return nullptr;
    seen.insert(object);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item && !item->isVisible()) return nullptr;
    if (object->inherits("QQuickAbstractAnimation")) {
        const int loops = object->property("loops").toInt();
        if (loops < 0) return nullptr;
        if (object->property("running").toBool()) {
            if (loops > 1 || watch.runningFor(object) > kLongestAnimationMs) {
                QMetaObject::invokeMethod(object, "complete");
                return nullptr;
            }
            return object;
        }
    } else if (object->inherits("QQuickTransition")) {
        if (object->property("running").toBool()) return object;
    } else if (object->inherits("QQuickImageBase") || object->inherits("QQuickLoader")) {
        if (object->property("status").toInt() == kLoading) return object;
    } else if (object->inherits("QQuickStackView")) {
        if (object->property("busy").toBool()) return object;
    } else if (object->inherits("QQuickFlickable")) {
        if (object->property("moving").toBool()) return object;
    }
    // View delegates and popup contents hang from their visual parent only; transitions and animations
    // from their QObject parent only.
    for (QObject* child : object->children())
        if (QObject* found = busy(child, seen, watch)) return found;
    if (item)
        for (QQuickItem* child : item->childItems())
            if (QObject* found = busy(child, seen, watch)) return found;
    return nullptr;
}

// The first thing found still loading or moving, or null.
inline QObject* busy(QQuickWindow* window, Watch& watch) {
    QSet<QObject*> seen;
    if (QObject* found = busy(window, seen, watch)) return found;
    return busy(window->contentItem(), seen, watch);
}

// Names what keeps a window from settling: the object and the named objects it sits in.
inline QString describe(QObject* object) {
    QStringList path;
    for (QObject* o = object; o; o = o->parent()) {
        if (o == object || !o->objectName().isEmpty())
            path << QString::fromLatin1(o->metaObject()->className()) +
                        (o->objectName().isEmpty() ? QString() : " " + o->objectName());
    }
    return path.join(QStringLiteral(" in "));
}

// Whether the window puts a new frame on screen within `ceiling`, drawn from the items as they are now.
inline bool frameDrawn(QQuickWindow* window, std::chrono::milliseconds ceiling) {
    // Nothing is drawn on screen for a window that is not; a grab draws it anyway.
    if (!window->isExposed()) return true;
    // The render thread synchronises with the items while this thread waits, so a synchronisation seen
    // after `asked` began after the request, and a swap after it shows the items as they were then.
    struct Frame {
        std::atomic<bool> asked{false};
        std::atomic<bool> synced{false};
        std::atomic<bool> swapped{false};
    };
    auto frame = std::make_shared<Frame>();
    const auto sync = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [frame] {
            if (frame->asked) frame->synced = true;
        },
        Qt::DirectConnection);
    const auto swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [frame] {
            if (frame->synced) frame->swapped = true;
        },
        Qt::DirectConnection);
    frame->asked = true;
    window->update();
    const bool drawn = spinUntil([&] { return frame->swapped.load(); }, ceiling);
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    return drawn;
}

} // namespace settled_detail

// Whether a message Qt printed tells of a fault in what is drawn. Qt's animation timer complains when the
// render loop hands its driver back twice (an animation ending as the frame that stops it is drawn): its
// own bookkeeping, which depends on the machine's timing and changes nothing on screen.
inline bool isDrawingFault(QtMsgType type, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return false;
    return !message.startsWith(QLatin1String("QUnifiedTimer::stopAnimationDriver: driver is not running"));
}

// Waits until the window shows its final picture: nothing under it loading or moving (see
// settled_detail::busy) and a frame drawn after that. Fails, naming what still moves, when `ceiling` passes
// first, a limit only a fault reaches.
inline testing::AssertionResult settle(QQuickWindow* window,
                                       std::chrono::milliseconds ceiling = std::chrono::seconds(180)) {
    if (!window) return testing::AssertionFailure() << "no window";
    QElapsedTimer timer;
    timer.start();
    const auto left = [&] { return std::chrono::milliseconds(std::max<qint64>(0, ceiling.count() - timer.elapsed())); };
    settled_detail::Watch watch;
    while (true) {
        if (!spinUntil([&] { return !settled_detail::busy(window, watch); }, left())) {
            QObject* still = settled_detail::busy(window, watch);
            return testing::AssertionFailure()
                   << "still busy: " << (still ? settled_detail::describe(still) : QStringLiteral("?")).toStdString();
        }
        if (!settled_detail::frameDrawn(window, left())) return testing::AssertionFailure() << "no frame drawn";
        // The frame may have started something (a layout that scrolls, an image it asked for).
        if (!settled_detail::busy(window, watch)) return testing::AssertionSuccess();
    }
}
