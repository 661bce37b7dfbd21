/*
 * Walks through the introduction's pages, then stores that it was seen and asks for the login
 * page. next() does not change the page itself: it emits moveToPage, and setCurrentPage records
 * the page reached.
 */
#include "features/onboarding/presentation/onboarding_controller.h"

#include "core/gamification/achievements_catalog.h"
#include "features/onboarding/domain/onboarding_status.h"
#include "platform/log.h"

#include <QtGlobal>

OnboardingController::OnboardingController(QObject* parent) : QObject(parent) {}

// The flag is shared with a finish() still waiting for its write, which must not touch this object
// afterwards.
OnboardingController::~OnboardingController() { *alive_ = false; }

void OnboardingController::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    hasDependencies_ = true;
}

void OnboardingController::setCurrentPage(int page) {
    page = qBound(0, page, kPageCount - 1);
    if (page == page_) return;
    page_ = page;
    emit currentPageChanged();
}

void OnboardingController::next() {
    if (onLastPage()) {
        finish();
        return;
    }
    emit moveToPage(page_ + 1);
}

void OnboardingController::finish() {
    // Skip and the last button may both be pressed before the write completes: one navigation.
    if (finishing_) return;
    finishing_ = true;
    if (!hasDependencies_) setDependencies(wiredDependencies<OnboardingController>());
    // Everything is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would vanish with the temporary lambda at its first
    // suspension.
    [](OnboardingController* self, std::shared_ptr<bool> alive,
       std::shared_ptr<PreferencesStore> preferences) -> QCoro::Task<> {
        try {
            co_await markOnboardingSeen(preferences);
        } catch (const std::exception& e) {
            // A failed write is only logged, and the navigation below still follows.
            klog::line(QStringLiteral("[MAIN] onboarding_seen not stored: ") + QString::fromUtf8(e.what()));
        }
        if (!*alive) co_return;
        emit self->navigate(QStringLiteral("/login"));
    }(this, alive_, preferences_);
}

int OnboardingController::trophyCount() { return int(AchievementsCatalog::achievements().size()); }
