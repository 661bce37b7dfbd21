#include "gallery_view.h"
#include "features/series/domain/get_series_detail_use_case.h"
#include "features/series/presentation/series_detail_bloc.h"
#include "features/vod/domain/get_vod_detail_use_case.h"
#include "features/vod/presentation/vod_detail_bloc.h"
#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/profile_queries.h"
#include "core/demo/demo_data.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "features/actors/presentation/actor_controller.h"
#include "platform/bundled_fonts.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

TmdbPersonDetails samplePerson(bool full) {
    TmdbPerson person;
    person.id = 287;
    person.name = "Jean <b>Reno</b>";
    if (full) {
        person.birthday = "1948-07-30";
        person.placeOfBirth = "Casablanca, Maroc";
        person.knownForDepartment = "Acting";
        person.biography = QString("Acteur <i>franco-espagnol</i> aux rôles très variés. ").repeated(12);
        person.alsoKnownAs = {"Juan Moreno", "Jean Moreno", "J. Reno", "Reno"};
    }
    QList<TmdbPersonCredit> credits;
    if (full) {
        for (int i = 0; i < 7; ++i) {
            TmdbPersonCredit credit;
            credit.id = i;
            credit.mediaType = i % 3 == 2 ? "tv" : "movie";
            if (i % 3 != 2)
                credit.title = QString("Un film au titre %1").arg(i == 1 ? QString("très long ").repeated(6) : "court");
            if (i % 3 != 1) credit.releaseDate = "1994-09-14";
            credit.character = i == 0 ? "Léon" : "";
            credits << credit;
        }
    }
    return {person, credits};
}

// The person pages shown in the window: while one opens, the one before may still be on its way out.
void shownActorScreens(QQuickItem* item, QList<QQuickItem*>& out) {
    if (!item || !item->isVisible()) return;
    if (item->objectName() == QLatin1String("actorScreen")) out << item;
    for (QQuickItem* child : item->childItems()) shownActorScreens(child, out);
}

// "/vod/vod1", "/series/ser1" (with the spoiler guard off and on) and a person's page (full, bare and
// failed) on the demo catalogue, in this run's theme at the gallery's three sizes.
TEST(DetailGallery, MovieSeriesAndPersonPages) {
    GalleryApp app;
    BundledFonts::load(qEnvironmentVariable("KRV_SOURCE_DIR") + "/.cache/fonts");
    auto db = serviceLocator().get<AppDatabase>();
    const qint64 demoId = runTask(db->providerProfiles().insertProfile(ProfilesCompanion::insert(
        "Mode Démo", DemoData::kProfileAddress, "demo", ActiveProfileProvider::kSecuredMarker)));
    runTask(db->providerProfiles().setActiveProfile(demoId));
    app.prefs->setInt("active_profile_id", int(demoId));
    app.auth->setState(AuthStatus::authenticated, 1);
    // The pages take their controllers from the container; the program's start registers them.
    auto& locator = serviceLocator();
    locator.registerFactory<VodDetailBloc>(
        [&locator] { return std::make_shared<VodDetailBloc>(locator.get<GetVodDetailUseCase>()); });
    locator.registerFactory<SeriesDetailBloc>(
        [&locator] { return std::make_shared<SeriesDetailBloc>(locator.get<GetSeriesDetailUseCase>()); });

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    GalleryShots shots{view, {}, QStringLiteral("detail-")};
    const QList<QSize> sizes{{1280, 800}, {800, 700}, {420, 800}};
    for (const QSize size : sizes) {
        view.window->resize(size);
        ASSERT_TRUE(spinUntil([&] { return view.window->size() == size; }));
        ASSERT_TRUE(settle(view.window));
        capturedWarnings.clear(); // the test platform's note on size hints
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        for (const bool spoilers : {false, true}) {
            app.prefs->setBool("anti_spoiler_enabled", spoilers);
            const QString suffix = spoilers ? "-spoiler" : "";
            router->go("/vod/vod1");
            ASSERT_TRUE(spinUntil([&] { return findShown(view.window, "vodDetailContent") != nullptr; }))
                << capturedWarnings.join("\n").toStdString()
                << view.routed->property("errorText").toString().toStdString();
            shots.shoot("movie" + suffix);
            router->go("/series/ser1");
            ASSERT_TRUE(spinUntil([&] { return findShown(view.window, "seriesDetailContent") != nullptr; }));
            shots.shoot("series" + suffix);
        }
        app.prefs->setBool("anti_spoiler_enabled", false);

        int personId = 286;
        for (const char* state : {"person", "person-bare", "person-error"}) {
            // A page of its own for each state, so none is reused from the previous one. The page it
            // replaces goes at the next turn of an event loop, which the test's own spinning never
            // reaches: it is let go here, so the shot shows the new page alone.
            router->go(QStringLiteral("/actor/%1?name=Jean%20Reno").arg(++personId));
            QQuickItem* screen = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QList<QQuickItem*> shown;
                shownActorScreens(view.window->contentItem(), shown);
                screen = shown.size() == 1 && shown[0]->property("actorId").toInt() == personId ? shown[0] : nullptr;
                return screen != nullptr;
            })) << state;
            auto* controller = qobject_cast<ActorController*>(screen->property("controller").value<QObject*>());
            ASSERT_TRUE(controller);
            const QString name = QString::fromLatin1(state);
            controller->setDependencies({[name](qint64) -> QCoro::Task<std::optional<TmdbPersonDetails>> {
                                             if (name == "person-error") co_return std::nullopt;
                                             co_return samplePerson(name == "person");
                                         },
                                         Clock::system()});
            ASSERT_TRUE(spinUntil([&] { return controller->status() != "loading"; }));
            shots.shoot(name);
        }
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
