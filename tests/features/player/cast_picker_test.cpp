#include "../../shared/widgets/qml_harness.h"

#include "core/cast/cast_service.h"
#include "core/services/stream_resolver.h"
#include "features/player/presentation/cast_controller.h"
#include "l10n/s.h"
#include "platform/cast/cast_session.h"
#include "support/fake_cast_receiver.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using namespace std::chrono_literals;

class CastPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.listen());
        ASSERT_TRUE(responder.listen());
        service = std::make_shared<CastService>(clock, std::make_shared<StreamResolver>(nullptr),
                                                [](const QString&) {},
                                                MdnsBrowser::Target{QHostAddress::LocalHost, responder.port()});
    }

    QQuickItem* load(const QByteArray& qml) {
        QQuickItem* root = scene.load(qml);
        if (!root) return nullptr;
        cast = root->findChild<CastController*>("cast");
        if (cast) cast->setService(service);
        return root;
    }
    bool shown(const char* name) const {
        QQuickItem* item = scene.find(name);
        return item && item->isVisible();
    }
    QString text(const char* name) const { return scene.find(name)->property("text").toString(); }
    void click(const char* name) {
        QQuickItem* item = scene.find(name);
        ASSERT_TRUE(item) << name;
        QMetaObject::invokeMethod(item, "clicked");
    }
    // Lets the search's listening time run out on the fake clock.
    void finishSearch() {
        ASSERT_TRUE(spinUntil([&] { return !clock->pendingDelays().empty(); }));
        drainEvents(20);
        clock->advance(CastService::kDiscoveryWindow);
        ASSERT_TRUE(spinUntil([&] { return !cast->searching(); }));
    }
    void answerWithTheReceiver() {
        responder.answers = {DnsPacketBuilder::receiver("fake-salon", "Salon", "salon.local", "127.0.0.1",
                                                        receiver.device().port)};
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeCastReceiver receiver;
    FakeMdnsResponder responder;
    std::shared_ptr<CastService> service;
    QmlScene scene;
    CastController* cast = nullptr;
};

const QByteArray kPicker = R"(
    import QtQuick
    import Korvalune
    Item {
        property var names: []
        CastController { id: c; objectName: "cast" }
        CastDevicePicker {
            objectName: "picker"
            cast: c
            onConnectedTo: (name) => { names.push(name); names = names }
        }
    })";

QObject* picker(QQuickItem* root) { return root->findChild<QObject*>("picker"); }

TEST_F(CastPickerTest, SearchingNothingFoundTheListAFailureAndAConnection) {
    QQuickItem* root = load(kPicker);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QMetaObject::invokeMethod(picker(root), "open");
    ASSERT_TRUE(spinUntil([&] { return shown("castSearching"); }));
    EXPECT_FALSE(shown("castNothingFound"));
    EXPECT_FALSE(shown("castDisconnect"));

    finishSearch();
    EXPECT_TRUE(shown("castNothingFound"));
    EXPECT_FALSE(shown("castSearching"));

    answerWithTheReceiver();
    click("castSearchAgain");
    EXPECT_TRUE(shown("castSearching"));
    finishSearch();
    ASSERT_TRUE(spinUntil([&] { return shown("castDevice0"); }));
    EXPECT_EQ(scene.find("castDevice0")->property("displayName").toString(), "Salon");
    EXPECT_EQ(scene.find("castDevice0")->property("host").toString(), "127.0.0.1");

    receiver.launch = FakeCastReceiver::Launch::LaunchError;
    click("castDevice0");
    EXPECT_TRUE(shown("castSearching"));
    ASSERT_TRUE(spinUntil([&] { return shown("castError"); }));
    EXPECT_EQ(text("castErrorText"), "Échec de connexion à Salon");
    EXPECT_TRUE(shown("castRetry"));

    click("castRetry");
    finishSearch();
    ASSERT_TRUE(spinUntil([&] { return shown("castDevice0"); }));
    // The row is pressed from the keyboard this time.
    receiver.launch = FakeCastReceiver::Launch::Status;
    scene.find("castDevice0")->forceActiveFocus();
    for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.window.get(), &key);
    }
    ASSERT_TRUE(spinUntil([&] { return !picker(root)->property("visible").toBool(); }));
    EXPECT_EQ(root->property("names").toStringList(), QStringList{"Salon"});
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
}

TEST_F(CastPickerTest, TheConnectedHeaderDisconnects) {
    answerWithTheReceiver();
    ASSERT_TRUE(runTask(service->connectToDevice(receiver.device("Salon"))));
    QQuickItem* root = load(kPicker);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QMetaObject::invokeMethod(picker(root), "open");
    ASSERT_TRUE(spinUntil([&] { return shown("castConnectedBox"); }));
    EXPECT_EQ(text("castConnectedText"), "Connecté à Salon");
    EXPECT_TRUE(shown("castDisconnect"));
    EXPECT_EQ(text("castDisconnect"), "Déconnecter");

    click("castDisconnect");
    ASSERT_TRUE(spinUntil([&] { return service->connectionState() == CastConnectionState::disconnected; }));
    EXPECT_FALSE(picker(root)->property("visible").toBool());
    ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(); }));
}

TEST_F(CastPickerTest, TheButtonFollowsTheStateAndSendsTheStreamWhenConnected) {
    QQuickItem* root = load(R"(
        import QtQuick
        import Korvalune
        Item {
            CastController { id: c; objectName: "cast" }
            PlayerCastButton { objectName: "button"; cast: c; streamUrl: "http://tv.example/live/1.m3u8"; isLive: true }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QQuickItem* button = scene.find("button");
    EXPECT_EQ(button->property("iconName").toString(), "cast");
    EXPECT_EQ(button->property("tooltipText").toString(), S::of()->castDisconnected());

    // Not connected: the press opens the picker.
    click("button");
    ASSERT_TRUE(spinUntil([&] { return shown("castSearching"); }));
    EXPECT_TRUE(receiver.received(cast_ns::media).isEmpty());

    ASSERT_TRUE(runTask(service->connectToDevice(receiver.device())));
    EXPECT_EQ(button->property("iconName").toString(), "cast_connected");
    EXPECT_EQ(button->property("tooltipText").toString(), S::of()->castConnected());
    for (int press = 1; press <= 2; ++press) {
        click("button");
        ASSERT_TRUE(spinUntil([&] { return receiver.types(cast_ns::media).count("LOAD") == press; }));
    }

    receiver.dropClient();
    ASSERT_TRUE(spinUntil([&] { return button->property("iconName").toString() == "cast"; }));
}

} // namespace
