/*
 * Runs the profile and cosmetics screens over a real database and preferences file, with the clock
 * and the figures under the test's control. SetUp registers the services in the global locator, so
 * screens are loaded after it. While `held` is set, a load waits on the gate until release() fires
 * it, which lets a test look at the screen before and after its figures arrive.
 */
#pragma once

#include "support/qml_harness.h"

#include "core/database/app_database.h"
#include "core/database/game_queries.h"
#include "core/di/service_locator.h"
#include "core/profile/owned_cosmetics_service.h"
#include "core/profile/profile_manager.h"
#include "features/profile/presentation/profile_figures.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QCoro/QCoroSignal>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

class FiguresGate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// Figures that arrive when the test says so (or at once when not held back).
class HeldFigures final : public ProfileFiguresSource {
public:
    QCoro::Task<ProfileFigures> load() override {
        // Copied before the wait, so a change made to `figures` while a load is held does not
        // reach that load; set them before loading the screen.
        const ProfileFigures answer = figures;
        if (held) {
            // The coroutine keeps its own reference, so the gate lives until the wait is over even
            // if this source is destroyed meanwhile.
            auto waiting = gate;
            co_await qCoro(waiting.get(), &FiguresGate::opened);
        }
        co_return answer;
    }
    void release() {
        // Cleared before the signal, so a load started in response to it answers at once and does
        // not wait for another release.
        held = false;
        Q_EMIT gate->opened();
    }

    ProfileFigures figures;
    bool held = false;
    std::shared_ptr<FiguresGate> gate = std::make_shared<FiguresGate>();
};

// A popup is no item: found among the screen's objects, shown while `opened`.
inline bool sheetOpen(const QmlScene& scene, const char* name) {
    QObject* sheet = scene.root ? scene.root->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
    return sheet && sheet->property("opened").toBool();
}

inline QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }

// A real database file and a real preferences file in the scene's data root, the profile services over
// them, and figures under the test's control.
class ProfileScreens : public ::testing::Test {
protected:
    void SetUp() override {
        serviceLocator().reset();
        clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
        db = std::make_shared<AppDatabase>(clock);
        prefs = std::make_shared<PreferencesStore>(QDir(scene.root_.path()).filePath(QStringLiteral("prefs.json")));
        profiles = std::make_shared<ProfileManager>(prefs);
        owned = std::make_shared<OwnedCosmeticsService>(db);
        auto& l = serviceLocator();
        l.registerSingleton<PreferencesStore>(prefs);
        l.registerSingleton<ProfileManager>(profiles);
        l.registerSingleton<OwnedCosmeticsService>(owned);
        l.registerSingleton<ProfileFiguresSource>(std::static_pointer_cast<ProfileFiguresSource>(figures));
    }
    void TearDown() override {
        // The scene goes first and pending events run while the services are still registered;
        // only then are the locator and database let go.
        scene.root.reset();
        scene.window.reset();
        drainEvents();
        serviceLocator().reset();
        db.reset();
    }

    void grant(const char* type, const char* id, const char* source = "season") {
        runTask(db->game().grantCosmetic(OwnedCosmeticsCompanion::insert(type, id, source)));
    }

    QmlScene scene;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<PreferencesStore> prefs;
    std::shared_ptr<ProfileManager> profiles;
    std::shared_ptr<OwnedCosmeticsService> owned;
    std::shared_ptr<HeldFigures> figures = std::make_shared<HeldFigures>();
};
