#include "gallery_view.h"
#include "app/configure_dependencies.h"
#include "core/di/service_locator.h"
#include "core/epg/epg_reminder_service.h"
#include "core/router/app_router.h"
#include "core/router/auth_state_source.h"
#include "features/epg/domain/epg_repository.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

#include "../features/live/fake_live_repository.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

QDateTime hourStart() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), 0));
}

// Programmes of varied lengths from two hours before the present hour to well after the window.
class SampleGuide final : public EpgRepository {
public:
    QCoro::Task<QList<EpgProgram>> getShortEpg(QString channelId, int limit) override {
        QList<EpgProgram> out;
        const int seed = channelId.mid(1).toInt();
        QDateTime start = hourStart().addSecs(-3600 - 600 * (seed % 4));
        const QStringList titles{"Journal de la nuit",
                                 "Météo",
                                 "Le grand débat du soir en direct",
                                 "Documentaire animalier",
                                 "Série policière",
                                 "Flash info",
                                 "Cinéma : un film en version originale sous-titrée"};
        const int minutes[] = {45, 15, 95, 60, 25, 10, 120};
        for (int i = 0; out.size() < limit; ++i) {
            const int length = minutes[(i + seed) % 7];
            out << EpgProgram{channelId, titles[(i + seed) % 7], std::nullopt, start, start.addSecs(length * 60)};
            start = start.addSecs(length * 60);
        }
        co_return out;
    }
};

// The guide with rows, a reminder and its notice, the reminders dialog with one entry and empty, and
// one category chosen, in this run's theme at the three widths.
TEST(EpgGuideGallery, GuideStates) {
    GalleryApp app;
    auto live = std::make_shared<FakeLiveRepository>(Clock::system());
    live->categories = {{"fr", "FR | Généralistes"},
                        {"news", "FR | Information"},
                        {"sport", "FR | Sport"},
                        {"kids", "FR | Jeunesse"},
                        {"empty", "FR | Bientôt"}};
    const QStringList names{"TF1",      "France 2",    "France 3 Provence-Alpes-Côte d'Azur",
                            "Canal+",   "BFM TV",      "franceinfo",
                            "L'Équipe", "Eurosport 1", "Gulli",
                            "Canal J",  "Arte",        "M6"};
    const QStringList categories{"fr", "fr", "fr", "fr", "news", "news", "sport", "sport", "kids", "kids", "fr", "fr"};
    for (int i = 0; i < names.size(); ++i) {
        Channel c;
        c.id = QString("c%1").arg(i);
        c.name = names[i];
        c.categoryId = categories[i];
        live->channels << c;
    }
    std::sort(live->channels.begin(), live->channels.end(),
              [](const Channel& a, const Channel& b) { return a.name < b.name; });
    auto& locator = serviceLocator();
    locator.replaceLazySingleton<EpgRepository>([] { return std::make_shared<SampleGuide>(); });
    locator.replaceLazySingleton<GetLiveCategoriesUseCase>(
        [live] { return std::make_shared<GetLiveCategoriesUseCase>(live); });
    locator.replaceLazySingleton<GetLiveChannelsUseCase>(
        [live] { return std::make_shared<GetLiveChannelsUseCase>(live); });
    app.auth->setState(AuthStatus::authenticated, 1);

    QQmlApplicationEngine engine;
    const GalleryView view = openGallery(engine);
    ASSERT_TRUE(view.window && view.routed);
    auto* router = serviceLocator().get<AppRouter>().get();
    ASSERT_TRUE(spinUntil([&] { return router->current().pattern == "/sub-profiles"; }));

    // Items of the page on top (pages of the layouts used at other widths may still be alive), or of
    // the whole window for the dialog, which lives in the overlay.
    const auto findIn = [](QQuickItem* from, const QString& name) -> QQuickItem* {
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName() == name) return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = walk(child)) return found;
            return nullptr;
        };
        return from ? walk(from) : nullptr;
    };
    const auto onPage = [&](const QString& name) {
        return findIn(view.routed->property("topItem").value<QQuickItem*>(), name);
    };
    const auto findVisual = [&](const QString& name) { return findIn(view.window->contentItem(), name); };
    const auto press = [&](QQuickItem* target) {
        EXPECT_TRUE(target);
        if (target) QMetaObject::invokeMethod(target, "clicked");
    };

    GalleryShots shots{view, {}, QStringLiteral("epg-guide-")};
    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        view.window->resize(size);
        shots.folder = QStringLiteral("%1/%2/%3x%4").arg(app.outDir, app.theme).arg(size.width()).arg(size.height());
        QDir().mkpath(shots.folder);
        router->go("/home");
        ASSERT_TRUE(settle(view.window));
        router->go("/epg-guide");
        ASSERT_TRUE(spinUntil([&] { return onPage("epgBlock_0_3") != nullptr; }));
        capturedWarnings.clear();
        press(onPage("epgGoToNow"));
        shots.shoot("grid");

        // A programme after the present time gains a reminder, with its notice.
        QQuickItem* future = nullptr;
        for (int i = 0; i < 10 && !future; ++i) {
            QQuickItem* block = onPage(QString("epgBlock_1_%1").arg(i));
            if (block && block->isEnabled()) future = block;
        }
        ASSERT_TRUE(future);
        QMetaObject::invokeMethod(future, "clicked");
        shots.shoot("reminder-added");

        press(onPage("epgRemindersButton"));
        shots.shoot("reminders");
        QQuickItem* del = findVisual("epgReminderDelete_0");
        ASSERT_TRUE(del);
        QMetaObject::invokeMethod(del, "clicked");
        ASSERT_TRUE(spinUntil([&] {
            auto* none = findVisual("epgRemindersEmpty");
            return none && none->isVisible();
        }));
        shots.shoot("reminders-empty");
        press(findVisual("epgRemindersClose"));

        QQuickItem* chip = onPage("epgChip_sport");
        ASSERT_TRUE(chip);
        QMetaObject::invokeMethod(chip, "clicked");
        shots.shoot("category");
    }
    EXPECT_EQ(shots.saved, shots.expected);
    qInstallMessageHandler(view.previous);
}

} // namespace
