#include "../../shared/widgets/qml_harness.h"
#include "core/parental/parental_control.h"
#include "core/services/stream_health_checker.h"
#include "features/live/domain/get_live_categories_use_case.h"
#include "features/live/domain/get_live_channels_use_case.h"
#include "features/live/domain/search_channels_use_case.h"
#include "features/live/domain/toggle_favorite_use_case.h"
#include "features/live/presentation/live_bloc.h"
#include "features/live/presentation/live_screen_controller.h"
#include "shared/widgets/key_hold.h"

#include "fake_live_repository.h"
#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>
#include <QSignalSpy>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using namespace std::chrono_literals;

// One tile in a window, with or without the live screen's controller behind it, driven by the keys.
class ChannelTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ParentalControl::resetForTests();
        ParentalControl::attach(secure, prefs, clock);
        Channel c;
        c.id = "a0";
        c.name = "TF1 HD";
        c.categoryId = "a";
        c.streamUrl = "http://127.0.0.1:9/live/{cred}/{cred}/a0.ts";
        repo->categories = {{"a", "FR Général"}};
        repo->channels = {c};
    }
    void TearDown() override {
        scene.reset();
        screen.reset();
        bloc.reset();
        clock->advance(60s);
        drainEvents();
        ParentalControl::resetForTests();
    }
    QQuickItem* tile(bool withController) {
        scene = std::make_unique<QmlScene>();
        QQuickItem* root = scene->load(R"(
            import QtQuick
            import Korvalune
            Item {
                property int opens: 0
                ChannelTile {
                    objectName: "tile"
                    width: 400
                    row: 0
                    channelId: "a0"
                    name: "TF1 HD"
                    health: "online"
                    onOpen: parent.opens++
                }
            })");
        EXPECT_TRUE(root) << scene->errors.toStdString();
        if (!root) return nullptr;
        QQuickItem* t = scene->find("tile");
        if (withController) {
            bloc = std::make_shared<LiveBloc>(LiveBloc::Dependencies{
                std::make_shared<GetLiveCategoriesUseCase>(repo), std::make_shared<GetLiveChannelsUseCase>(repo), checker,
                std::make_shared<SearchChannelsUseCase>(repo), std::make_shared<ToggleFavoriteUseCase>(repo), prefs,
                nullptr, clock});
            screen = std::make_unique<LiveScreenController>();
            screen->setBloc(bloc);
            bloc->add(LiveStarted{});
            drainEvents();
            t->setProperty("controller", QVariant::fromValue(screen.get()));
        }
        t->findChild<KeyActivation*>()->setClock(clock);
        t->forceActiveFocus();
        return t;
    }
    void key(QEvent::Type type, bool repeat = false) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(scene->window.get(), &event);
    }
    int opens() const { return scene->root->property("opens").toInt(); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    std::shared_ptr<FakeLiveRepository> repo = std::make_shared<FakeLiveRepository>(clock);
    std::shared_ptr<StreamHealthChecker> checker = std::make_shared<StreamHealthChecker>(prefs, clock);
    std::shared_ptr<LiveBloc> bloc;
    std::unique_ptr<LiveScreenController> screen;
    std::unique_ptr<QmlScene> scene;
};

TEST_F(ChannelTileTest, EnterOpensOnReleaseAndAHoldTogglesTheFavouriteOnce) {
    QQuickItem* t = tile(true);
    ASSERT_TRUE(t);
    EXPECT_TRUE(scene->find("tileHealth")->isVisible());
    EXPECT_TRUE(scene->find("tileStar")->isEnabled());
    QSignalSpy notices(screen.get(), &LiveScreenController::notice);

    key(QEvent::KeyPress);
    EXPECT_EQ(opens(), 0);
    key(QEvent::KeyRelease);
    EXPECT_EQ(opens(), 1);

    key(QEvent::KeyPress);
    clock->advance(600ms);
    for (int i = 0; i < 4; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
        clock->advance(300ms);
    }
    key(QEvent::KeyRelease);
    drainEvents();
    EXPECT_EQ(opens(), 1);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), "Ajouté aux favoris");
    EXPECT_EQ(repo->count("favorite:a0"), 1);
}

TEST_F(ChannelTileTest, WithoutAControllerNoDotAnInertStarAndAHeldKeyStillOpens) {
    QQuickItem* t = tile(false);
    ASSERT_TRUE(t);
    EXPECT_FALSE(scene->find("tileHealth")->isVisible());
    EXPECT_FALSE(scene->find("tileStar")->isEnabled());
    key(QEvent::KeyPress);
    clock->advance(2s);
    key(QEvent::KeyRelease, true);
    key(QEvent::KeyPress, true);
    key(QEvent::KeyRelease);
    EXPECT_EQ(opens(), 1);
}

} // namespace
