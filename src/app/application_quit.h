#pragma once

#include <chrono>
#include <memory>

class QCoreApplication;
class QuitSignals;
class ServiceLocator;

// The one way the application ends, whoever asks: its quit dialog (Qt.quit), the last window closed, or
// the system (SIGTERM, SIGINT, SIGHUP, routed here into the same QCoreApplication::quit). Leaving the event
// loop emits aboutToQuit, on which the cast session stops the receiver and closes, and the player records
// the viewing in progress; once the loop has returned, `finish` lets those writes reach the database and
// closes it.
class ApplicationQuit {
public:
    // How long `finish` waits for the writes still under way.
    static constexpr std::chrono::milliseconds kWritesFlush{3000};
    // How long, after that, the writes given up on have to tell their callers.
    static constexpr std::chrono::milliseconds kFailuresHeard{1000};

    // Watches the system's quit signals for the life of this object.
    explicit ApplicationQuit(QCoreApplication& app);
    ~ApplicationQuit();
    ApplicationQuit(const ApplicationQuit&) = delete;
    ApplicationQuit& operator=(const ApplicationQuit&) = delete;

    // After the event loop returned: waits (at most `within`) until the database has no operation under
    // way, then makes those still waiting for a lock fail so that their failures are logged, and closes it.
    // Nothing when the run never made the database.
    static void finish(ServiceLocator& locator, std::chrono::milliseconds within = kWritesFlush);

private:
    std::unique_ptr<QuitSignals> signals_;
};
