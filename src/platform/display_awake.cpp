/*
 * Keeps the screen from sleeping while hold(true) is in force, with one implementation chosen at
 * compile time by create(). Repeated calls with the same value are ignored, so holds do not nest:
 * one hold(false) ends any number of hold(true). The Windows and D-Bus classes call hold(false) in
 * their destructors, so owners need no separate release first.
 */
#include "platform/display_awake.h"

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(KRV_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#endif

#include <QCoreApplication>
#include <QObject>

#include <optional>

namespace {

#ifdef Q_OS_WIN

class WindowsDisplayAwake final : public DisplayAwake {
public:
    ~WindowsDisplayAwake() override { hold(false); }
    void hold(bool on) override {
        if (on == held_) return;
        held_ = on;
        // The state belongs to the calling thread, so on and off must come from the same one.
        // ES_CONTINUOUS alone clears the earlier request.
        SetThreadExecutionState(on ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) : ES_CONTINUOUS);
    }

private:
    bool held_ = false;
};

#elif defined(KRV_HAVE_DBUS)

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";

// The cookie comes back asynchronously; a release asked before it arrives is applied when it does.
class ScreenSaverInhibitor final : public QObject, public DisplayAwake {
public:
    ~ScreenSaverInhibitor() override { hold(false); }

    void hold(bool on) override {
        if (on == wanted_) return;
        wanted_ = on;
        // Off then on again while a request is pending sends nothing new: the reply finds wanted_
        // true and keeps its cookie. After a failed call, the next attempt comes with the next off
        // and on.
        if (on && !cookie_ && !pending_) {
            inhibit();
        } else if (!on && cookie_) {
            uninhibit();
        }
    }

private:
    static QDBusConnection bus() { return QDBusConnection::sessionBus(); }

    void inhibit() {
        if (!bus().isConnected()) return;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << QStringLiteral("Lecture vidéo");
        pending_ = true;
        auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            pending_ = false;
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) return;
            cookie_ = reply.value();
            if (!wanted_) uninhibit();
        });
    }

    void uninhibit() {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
        call << *cookie_;
        // Forgotten at once, so a cookie is released a single time and a later hold(true) asks for
        // a new one.
        cookie_.reset();
        bus().asyncCall(call);
    }

    bool wanted_ = false;
    bool pending_ = false;
    std::optional<uint> cookie_;
};

#endif

// Lets callers use the object without testing whether the platform has support.
class NoDisplayAwake final : public DisplayAwake {
public:
    void hold(bool) override {}
};

} // namespace

std::unique_ptr<DisplayAwake> DisplayAwake::create() {
#ifdef Q_OS_WIN
    return std::make_unique<WindowsDisplayAwake>();
#elif defined(KRV_HAVE_DBUS)
    return std::make_unique<ScreenSaverInhibitor>();
#else
    return std::make_unique<NoDisplayAwake>();
#endif
}
