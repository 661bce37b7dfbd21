/*
 * Plays the splash timeline once, as a coroutine that outlives the call to start(). It waits on
 * the clock, raises the line flag, shows and hides the late-night message if that mode was chosen,
 * then emits the route picked by the onboarding check. After each wait it reads a shared alive
 * flag before it touches the controller.
 */
#include "features/splash/presentation/splash_controller.h"

#include "features/onboarding/domain/onboarding_status.h"
#include "platform/clock.h"

#include <QPointer>
#include <QTime>

using namespace std::chrono_literals;

SplashController::SplashController(QObject* parent) : QObject(parent) {}

// The running coroutine shares this flag, so it can still read it once the controller is gone.
SplashController::~SplashController() { *alive_ = false; }

void SplashController::setDependencies(Dependencies dependencies) {
    clock_ = std::move(dependencies.clock);
    preferences_ = std::move(dependencies.preferences);
}

bool SplashController::isLateNight(const QTime& time) { return time.hour() == 3 && time.minute() == 33; }

void SplashController::start() {
    if (started_) return;
    started_ = true;
    if (!clock_) setDependencies(wiredDependencies<SplashController>());
    lateNight_ = isLateNight(clock_->now().time());
    if (lateNight_) emit lateNightChanged();

    // Everything comes in as parameters because those are copied into the coroutine's frame;
    // captures would die with the temporary lambda at the first wait.
    [](SplashController* self, std::shared_ptr<bool> alive, std::shared_ptr<Clock> clock,
       std::shared_ptr<PreferencesStore> preferences, bool late) -> QCoro::Task<> {
        co_await clock->delay(600ms);
        if (!*alive) co_return;
        self->lineStarted_ = true;
        emit self->lineStartedChanged();
        if (late) {
            co_await clock->delay(800ms);
            if (!*alive) co_return;
            self->messageVisible_ = true;
            emit self->messageVisibleChanged();
            co_await clock->delay(2500ms);
            if (!*alive) co_return;
            self->messageVisible_ = false;
            emit self->messageVisibleChanged();
            co_await clock->delay(400ms);
        } else {
            // 600 + 1400 = 2000 ms; the late branch adds up to 600 + 800 + 2500 + 400 = 4300 ms.
            co_await clock->delay(1400ms);
        }
        if (!*alive) co_return;
        bool showOnboarding = true;
        try {
            showOnboarding = co_await shouldShowOnboarding(preferences);
        } catch (...) {
            // No readable store: the introduction counts as not seen.
        }
        if (!*alive) co_return;
        emit self->navigate(showOnboarding ? QStringLiteral("/onboarding") : QStringLiteral("/login"));
    }(this, alive_, clock_, preferences_, lateNight_);
}
