/*
 * Builds live controllers for tests from shared parts: the clock, the preferences and the
 * in-memory catalogue go by shared pointer into what is built, so a test steers it through those
 * same objects. A test attaches the parental control first, then makes its controller, and settles
 * the clock once that controller is gone.
 */
#pragma once

#include "core/parental/parental_control.h"
#include "core/services/stream_health_checker.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/live/presentation/live_bloc.h"
#include "platform/preferences_store.h"

#include "fake_live_repository.h"
#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <memory>

// What the live screens' tests build their live controllers from: an in-memory catalogue on a fake
// clock, a preferences store and the parental control over them.
struct LiveControllerParts {
    // Declared first because the initializers of the catalogue and the checker below read it, and
    // members are initialized in declaration order.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<ParentalControl> parental;
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<FakeLiveRepository> repo = std::make_shared<FakeLiveRepository>(clock);
    std::shared_ptr<StreamHealthChecker> checker = std::make_shared<StreamHealthChecker>(prefs, clock);

    // Must run before makeBloc, which copies this pointer into the controller and would otherwise
    // pass null.
    void attachParentalControl() {
        parental = std::make_shared<ParentalControl>(secure, prefs, clock);
        parental->setIterationsForNewPins(1000);
    }
    // Whatever still waits on the clock ends now, so no handler outlives the test.
    void settle() {
        clock->advance(std::chrono::seconds(60));
        drainEvents();
    }
    std::shared_ptr<LiveBloc> makeBloc() const {
        return std::make_shared<LiveBloc>(LiveBloc::Dependencies{
            std::make_shared<GetLiveCategoriesUseCase>(repo), std::make_shared<GetLiveChannelsUseCase>(repo), checker,
            std::make_shared<SearchChannelsUseCase>(repo), std::make_shared<ToggleFavoriteUseCase>(repo), prefs,
            nullptr, clock, parental});
    }
};

inline Channel liveChannel(const QString& id, const QString& name, const QString& category, const QString& url = {}) {
    Channel c;
    c.id = id;
    c.name = name.isEmpty() ? id : name;
    c.categoryId = category;
    // The default address is on the local machine, and the scan tests expect such a channel to end
    // offline.
    c.streamUrl = url.isEmpty() ? QStringLiteral("http://127.0.0.1:9/live/{cred}/{cred}/") + id + ".ts" : url;
    return c;
}
