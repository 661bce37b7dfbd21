/*
 * Plays the cast picker, the player's cast button and the shell indicator as real QML against fake
 * receivers and a fake mDNS responder on the local machine. A press in the scene goes through
 * CastController to CastService, which searches, connects and loads. The tests then check both
 * ends: the items shown and notices posted, and the messages and connections the receiver saw.
 * Time runs on a fake clock but sockets and QML are real, so tests wait with spinUntil and move
 * the clock only once the expected delay is pending.
 */
#include "support/qml_harness.h"

#include "core/cast/cast_service.h"
#include "core/services/stream_resolver.h"
#include "features/player/presentation/cast_controller.h"
#include "l10n/s.h"
#include "platform/cast/cast_session.h"
#include "support/fake_cast_receiver.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QColor>
#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

#include <algorithm>

// Links in and registers the statically built QML module, without which the scenes below could not
// import it.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

using namespace std::chrono_literals;

// The service is created for each test, while the controller comes out of the QML scene and is
// joined to the service in load. A test can therefore connect before or after the scene exists.
class CastPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.listen());
        ASSERT_TRUE(other.listen());
        ASSERT_TRUE(responder.listen());
        // The resolver has no profile provider because these tests need no account, and the
        // browser is pointed at the fake responder's port on the local host instead of the
        // network.
        service = std::make_shared<CastService>(
            clock, std::make_shared<StreamResolver>(nullptr), [](const QString&) {},
            MdnsBrowser::Target{QHostAddress::LocalHost, responder.port()});
    }

    // Returns null when the QML does not compile, so callers assert on the result and print
    // scene.errors. The controller is found by its object name and gets the service only after the
    // scene is built.
    QQuickItem* load(const QByteArray& qml) {
        QQuickItem* root = scene.load(qml);
        if (!root) return nullptr;
        cast = root->findChild<CastController*>("cast");
        if (cast) cast->setDependencies({service});
        return root;
    }
    // False for an item that is missing as well as for one that is hidden, so a negative check
    // holds whether the picker hides a part or never creates it.
    bool shown(const char* name) const {
        QQuickItem* item = scene.find(name);
        return item && item->isVisible();
    }
    // The picker's items are gone once it closed and was destroyed.
    bool pickerGone() const { return !scene.find("castDeviceList"); }
    // The item must exist, so callers first make sure that the part of the picker holding it is
    // shown.
    QString text(const char* name) const { return scene.find(name)->property("text").toString(); }
    // Emits the clicked signal directly, without a pointer event, so position and overlap play no
    // part. The assertion ends only this helper, not the test that called it.
    void click(const char* name) {
        QQuickItem* item = scene.find(name);
        ASSERT_TRUE(item) << name;
        QMetaObject::invokeMethod(item, "clicked");
    }
    // Lets the search's listening time run out on the fake clock. The time that runs sends a connected
    // receiver its heartbeat too: its answer is awaited, else three searches in a row (15 s of fake time) reach
    // the session's silence limit whenever the answers come late.
    void finishSearch() {
        // The search's delay must be pending before the clock moves; otherwise the time would pass
        // before the delay is set and the search would never end.
        ASSERT_TRUE(spinUntil([&] { return !clock->pendingDelays().empty(); }));
        // The answers travel over real sockets, so they get a moment to arrive before the fake
        // time closes the search.
        drainEvents(20);
        clock->advance(CastService::kDiscoveryWindow);
        ASSERT_TRUE(spinUntil([&] { return !cast->searching(); }));
        if (cast->connected()) {
            // A pending delay equal to the full silence limit is the sign that the receiver's
            // answer came in and the count started over.
            ASSERT_TRUE(spinUntil([&] {
                const auto delays = clock->pendingDelays();
                return std::find(delays.begin(), delays.end(), CastSession::kSilenceLimit) != delays.end();
            }));
        }
    }
    // Announces the port the fake receiver really listens on, so pressing the found row opens a
    // real connection to it.
    void answerWithTheReceiver() {
        responder.answers = {
            DnsPacketBuilder::receiver("fake-Salon", "Salon", "salon.local", "127.0.0.1", receiver.device().port)};
    }
    // Adds a second receiver after the first. The tests count on "Salon" being castDevice0 and
    // "Chambre" being castDevice1.
    void answerWithBoth() {
        answerWithTheReceiver();
        responder.answers << DnsPacketBuilder::receiver("fake-Chambre", "Chambre", "chambre.local", "127.0.0.1",
                                                        other.device().port);
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeCastReceiver receiver;
    FakeCastReceiver other;
    FakeMdnsResponder responder;
    std::shared_ptr<CastService> service;
    QmlScene scene;
    // Belongs to the loaded scene and is not deleted here. It stays null until load has found a
    // controller.
    CastController* cast = nullptr;
};

// A picker on its own, which records the names it reports as connected. The array is assigned back
// to itself after push, since push alone changes it in place without a change signal.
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

// A plain QObject is enough here, as the tests only invoke open and read visible by name.
QObject* picker(QQuickItem* root) { return root->findChild<QObject*>("picker"); }

// Walks one picker through its states in order: a search without result, a second search that
// finds a receiver, a refused launch, and a retry that connects.
TEST_F(CastPickerTest, SearchingNothingFoundTheListAFailureAndAConnection) {
    QQuickItem* root = load(kPicker);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QMetaObject::invokeMethod(picker(root), "open");
    ASSERT_TRUE(spinUntil([&] { return shown("castSearching"); }));
    EXPECT_FALSE(shown("castNothingFound"));
    EXPECT_FALSE(shown("castDisconnect"));

    // The responder has no answers yet, so this search has to end empty.
    finishSearch();
    EXPECT_TRUE(shown("castNothingFound"));
    EXPECT_FALSE(shown("castSearching"));

    answerWithTheReceiver();
    click("castSearchAgain");
    // Checked without waiting: the press itself must switch the picker back to searching.
    EXPECT_TRUE(shown("castSearching"));
    finishSearch();
    ASSERT_TRUE(spinUntil([&] { return shown("castDevice0"); }));
    EXPECT_EQ(scene.find("castDevice0")->property("displayName").toString(), "Salon");
    EXPECT_EQ(scene.find("castDevice0")->property("host").toString(), "127.0.0.1");

    // The connection is accepted but the application's launch is refused, which must give the
    // launch text and not the one for a receiver that cannot be reached.
    receiver.launch = FakeCastReceiver::Launch::LaunchError;
    click("castDevice0");
    ASSERT_TRUE(spinUntil([&] { return shown("castError"); }));
    EXPECT_EQ(text("castErrorText"), S::of()->castLaunchRefused("Salon"));
    EXPECT_TRUE(shown("castRetry"));

    click("castRetry");
    // Retry searches again instead of connecting straight away, so the search has to be finished
    // before the row is back.
    finishSearch();
    ASSERT_TRUE(spinUntil([&] { return shown("castDevice0"); }));
    // The row is pressed from the keyboard this time.
    receiver.launch = FakeCastReceiver::Launch::Status;
    // Key events go to the item with the active focus, so the row needs it before the key is sent.
    scene.find("castDevice0")->forceActiveFocus();
    // Both halves of the key stroke are sent, since a button may act only on the release.
    for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(scene.window.get(), &key);
    }
    ASSERT_TRUE(spinUntil([&] { return !picker(root)->property("visible").toBool(); }));
    // One entry proves that the signal came once, and that the refused attempt before it reported
    // nothing.
    EXPECT_EQ(root->property("names").toStringList(), QStringList{"Salon"});
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
}

TEST_F(CastPickerTest, TheConnectedHeaderDisconnects) {
    answerWithTheReceiver();
    // Connects through the service before the scene exists, so the picker has to show a session
    // that it did not start itself.
    ASSERT_TRUE(runTask(service->connectToDevice(receiver.device("Salon"))));
    QQuickItem* root = load(kPicker);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QMetaObject::invokeMethod(picker(root), "open");
    ASSERT_TRUE(spinUntil([&] { return shown("castConnectedBox"); }));
    EXPECT_EQ(text("castConnectedText"), "Connecté à Salon");
    EXPECT_TRUE(shown("castDisconnect"));
    EXPECT_EQ(text("castDisconnect"), "Déconnecter");
    // Drawn as what it is, the end of the session: in red, not in the style's neutral colour.
    EXPECT_EQ(scene.find("castDisconnectText")->property("color").value<QColor>(), QColor("#F44336"));

    click("castDisconnect");
    // The state changes first, and the picker must be closed by then. The receiver's side of the
    // connection may end a little later, so that is awaited separately.
    ASSERT_TRUE(spinUntil([&] { return service->connectionState() == CastConnectionState::disconnected; }));
    EXPECT_FALSE(picker(root)->property("visible").toBool());
    ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(); }));
}

// Covers the time between pressing a row and the receiver's answer, which is normally too short to
// observe.
TEST_F(CastPickerTest, WhileConnectingThePickerNamesTheReceiverAndCancels) {
    answerWithTheReceiver();
    QQuickItem* root = load(kPicker);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QMetaObject::invokeMethod(picker(root), "open");
    finishSearch();
    ASSERT_TRUE(spinUntil([&] { return shown("castDevice0"); }));

    // The receiver stays silent after the launch request, which holds the picker in its connecting
    // state until the test cancels.
    receiver.launch = FakeCastReceiver::Launch::NoAnswer;
    click("castDevice0");
    ASSERT_TRUE(spinUntil([&] { return shown("castConnecting"); }));
    EXPECT_EQ(text("castConnectingText"), S::of()->castConnectingTo("Salon"));
    EXPECT_FALSE(shown("castSearching"));
    EXPECT_FALSE(shown("castDeviceList"));
    EXPECT_EQ(text("castCancelConnect"), S::of()->cancel());

    click("castCancelConnect");
    // The list comes back with the receiver found earlier, without a new search being run.
    ASSERT_TRUE(spinUntil([&] { return shown("castDeviceList"); }));
    EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
    EXPECT_FALSE(shown("castConnecting"));
    // Cancelled by the user: no failure to read.
    EXPECT_FALSE(shown("castError"));
    EXPECT_TRUE(picker(root)->property("visible").toBool());
}

// The shell indicator and the player's button share one controller, as both have to reflect the
// same session. Each notice is recorded as its kind, a space and its text, for example "success
// Connecté à Salon", so one comparison covers both.
const QByteArray kButtonAndShell = R"(
    import QtQuick
    import Korvalune
    Item {
        property var notices: []
        width: 800; height: 600
        CastController { id: c; objectName: "cast" }
        Column {
            width: parent.width
            CastShellIndicator { width: parent.width; cast: c }
            PlayerCastButton { objectName: "button"; cast: c; streamUrl: "http://tv.example/live/1.m3u8"; isLive: true }
        }
        Connections {
            target: AppNotice
            function onPosted(text, kind, ms) { notices.push(kind + " " + text); notices = notices }
        }
    })";

// Follows one session from the first press to the end across two receivers, with the button, the
// shell and the notices checked at each stage. The steps build on each other: the notice list is
// never cleared, so its size grows from 1 to 3.
TEST_F(CastPickerTest, TheButtonOpensTheConnectedPickerThatSendsDisconnectsAndSwitches) {
    answerWithBoth();
    QQuickItem* root = load(kButtonAndShell);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QQuickItem* button = scene.find("button");
    EXPECT_EQ(button->property("iconName").toString(), "cast");
    EXPECT_EQ(button->property("tooltipText").toString(), S::of()->castDisconnected());
    EXPECT_FALSE(shown("castShellIndicator"));

    // Not connected: the picker searches; a row connects and the app's snack bar says so.
    click("button");
    finishSearch();
    ASSERT_TRUE(spinUntil([&] { return shown("castDevice1"); }));
    EXPECT_FALSE(shown("castConnectedBox"));
    click("castDevice0");
    ASSERT_TRUE(spinUntil([&] { return service->connectionState() == CastConnectionState::connected; }));
    ASSERT_TRUE(spinUntil([&] { return pickerGone(); }));
    EXPECT_EQ(root->property("notices").toStringList(), QStringList{"success Connecté à Salon"});
    // Connecting alone must not start playback, so no media message may have arrived yet.
    EXPECT_TRUE(receiver.received(cast_ns::media).isEmpty());
    EXPECT_EQ(button->property("iconName").toString(), "cast_connected");
    EXPECT_EQ(button->property("tooltipText").toString(), S::of()->castConnected());
    // The shell shows where the session is.
    EXPECT_TRUE(shown("castShellIndicator"));
    EXPECT_EQ(text("castShellText"), S::of()->castConnectedTo("Salon"));

    // Connected: the press opens the picker in its connected state, and sends nothing by itself.
    click("button");
    ASSERT_TRUE(spinUntil([&] { return shown("castConnectedBox"); }));
    EXPECT_TRUE(shown("castDisconnect"));
    EXPECT_TRUE(receiver.received(cast_ns::media).isEmpty());
    finishSearch();
    ASSERT_TRUE(spinUntil([&] { return shown("castDevice1"); }));
    EXPECT_EQ(scene.find("castDevice0")->property("inUse").toBool(), true);
    EXPECT_EQ(scene.find("castDevice1")->property("inUse").toBool(), false);
    // Pressing the receiver in use changes nothing.
    click("castDevice0");
    // Leaves time for a wrongly started second connection to show up before the count is read.
    drainEvents(20);
    EXPECT_EQ(receiver.connectionsAccepted(), 1);

    // The stream goes to the receiver; its answer reaches the snack bar once, through the shell.
    click("castSendStream");
    ASSERT_TRUE(spinUntil([&] { return receiver.types(cast_ns::media).count("LOAD") == 1; }));
    // The first notice came from connecting, so the answer to the load must bring the list to
    // exactly two.
    ASSERT_TRUE(spinUntil([&] { return root->property("notices").toStringList().size() == 2; }));
    EXPECT_EQ(root->property("notices").toStringList().last(), "success " + S::of()->castPlayingOn("Salon"));
    // From here the receiver refuses to load. That must add an error notice but leave the session
    // connected, as the last check of this step shows.
    receiver.loadReply = FakeCastReceiver::LoadReply::LoadFailed;
    click("button");
    ASSERT_TRUE(spinUntil([&] { return shown("castSendStream"); }));
    click("castSendStream");
    ASSERT_TRUE(spinUntil([&] { return root->property("notices").toStringList().size() == 3; }));
    EXPECT_EQ(root->property("notices").toStringList().last(), "error " + S::of()->castLoadFailed("Salon"));
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);

    // Switching: the other row ends the first session (its player stopped) and connects there.
    click("button");
    finishSearch();
    ASSERT_TRUE(spinUntil([&] { return shown("castDevice1"); }));
    click("castDevice1");
    // The state is already connected to "Salon" when the row is pressed, so the device name has to
    // be checked along with it, or the wait would end at once.
    ASSERT_TRUE(spinUntil([&] {
        return service->connectionState() == CastConnectionState::connected &&
               service->device()->displayName == "Chambre";
    }));
    ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(); }));
    // The old receiver's application must be stopped and not just left, or it would go on playing
    // after the switch.
    EXPECT_TRUE(receiver.types(cast_ns::receiver).contains("STOP"));
    EXPECT_EQ(text("castShellText"), S::of()->castConnectedTo("Chambre"));

    // "Déconnecter" ends it: media and receiver stops, closes.
    ASSERT_TRUE(spinUntil([&] { return pickerGone(); }));
    // The earlier picker has to be gone first, or the lookup by name could find its items instead
    // of those of the new one.
    click("button");
    ASSERT_TRUE(spinUntil([&] { return shown("castDisconnect"); }));
    click("castDisconnect");
    ASSERT_TRUE(spinUntil([&] { return service->connectionState() == CastConnectionState::disconnected; }));
    ASSERT_TRUE(spinUntil([&] { return !other.clientConnected(); }));
    // An exact list: the second receiver was launched once and stopped once, with nothing else in
    // between.
    EXPECT_EQ(other.types(cast_ns::receiver), QStringList({"LAUNCH", "STOP"}));
    EXPECT_EQ(other.types(cast_ns::connection).count("CLOSE"), 2);
    EXPECT_FALSE(shown("castShellIndicator"));
    EXPECT_EQ(button->property("iconName").toString(), "cast");
}

// Ends the session from the receiver's side in two ways, and expects one notice of the right kind
// for each: an error for a broken connection, plain information for a stop on the TV.
TEST_F(CastPickerTest, AReceiverThatGoesOrStopsOnTheTvIsSaidOnceAndTheButtonGoesBack) {
    QQuickItem* root = load(kButtonAndShell);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    QQuickItem* button = scene.find("button");
    struct Case {
        const char* name;
        std::function<void()> end;
        QString notice;
    };
    const Case cases[] = {
        {"lost", [&] { receiver.abortClients(); }, "error " + S::of()->castConnectionLost("Salon")},
        {"stopped on the TV", [&] { receiver.stopApplicationOnTv(); }, "info " + S::of()->castStoppedOn("Salon")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the comparison below sees only this case's notice.
        // Connecting through the service adds none of its own, unlike pressing a row in the
        // picker.
        root->setProperty("notices", QStringList{});
        ASSERT_TRUE(runTask(service->connectToDevice(receiver.device())));
        EXPECT_EQ(button->property("iconName").toString(), "cast_connected");
        EXPECT_TRUE(shown("castShellIndicator"));

        c.end();
        ASSERT_TRUE(spinUntil([&] { return button->property("iconName").toString() == "cast"; }));
        ASSERT_TRUE(spinUntil([&] { return !root->property("notices").toStringList().isEmpty(); }));
        // Waits a little longer after the first notice so that a second one would be caught by the
        // comparison.
        drainEvents(20);
        EXPECT_EQ(root->property("notices").toStringList(), QStringList{c.notice});
        EXPECT_FALSE(shown("castShellIndicator"));
    }
}

// Guards against a press landing on the wrong button: the sheet must not change its layout under
// the user's finger when results replace the searching state.
TEST_F(CastPickerTest, TheConnectedSheetKeepsItsButtonsStillWhenTheSearchEnds) {
    QQuickItem* root = load(kButtonAndShell);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    ASSERT_TRUE(runTask(service->connectToDevice(receiver.device())));
    // Where the stream's button is drawn once the sheet has stopped moving.
    const auto settledSendButton = [&] {
        QPointF last(-1, -1);
        for (int i = 0; i < 100; ++i) {
            drainEvents(10);
            const QPointF now = scene.find("castSendStream")->mapToScene(QPointF(0, 0));
            if (now == last) return now;
            last = now;
        }
        return QPointF(-1, -1);
    };
    // No result, a short list and a long one, because each fills the space below the buttons
    // differently.
    for (const int found : {0, 2, 8}) {
        SCOPED_TRACE(found);
        responder.answers.clear();
        // The entries differ in name and host but share one port, which is enough since they are
        // only listed here and never pressed.
        for (int i = 0; i < found; ++i)
            responder.answers << DnsPacketBuilder::receiver(QString("fake-%1").arg(i), QString("TV %1").arg(i),
                                                            QString("tv%1.local").arg(i), "127.0.0.1",
                                                            other.device().port);
        click("button");
        // Waits for the button and the running search together, so that the first position is
        // surely taken before any result is shown.
        ASSERT_TRUE(spinUntil([&] { return shown("castSendStream") && cast->searching(); }));
        const QPointF during = settledSendButton();
        finishSearch();
        ASSERT_TRUE(spinUntil([&] { return found == 0 ? shown("castNothingFound") : shown("castDevice0"); }));
        EXPECT_EQ(settledSendButton(), during);
        QObject* sheet = nullptr;
        // The open sheet is picked out by its opened property, as the object name alone does not
        // tell whether a sheet is the one on screen.
        for (QObject* shown : scene.window->findChildren<QObject*>("castDevicePicker"))
            if (shown->property("opened").toBool()) sheet = shown;
        ASSERT_TRUE(sheet);
        QMetaObject::invokeMethod(sheet, "close");
        // The next round opens a new sheet, so the items of this one must be gone before they are
        // looked up by name again.
        ASSERT_TRUE(spinUntil([&] { return pickerGone(); }));
    }
}

// Each reason is told in its own words, so a swapped or shared text fails here, not only a missing one.
TEST(CastFailureTexts, EachReasonHasItsOwnWords) {
    const QString name = "Salon";
    const auto s = S::of();
    const struct {
        CastConnectFailure failure;
        QString text;
    } cases[] = {
        {CastConnectFailure::noAnswer, s->castNoAnswer(name)},
        {CastConnectFailure::launchRefused, s->castLaunchRefused(name)},
        {CastConnectFailure::connectionRefused, s->castConnectionRefused(name)},
        {CastConnectFailure::timedOut, s->castTimedOut(name)},
        {CastConnectFailure::cancelled, QString()},
        {CastConnectFailure::none, QString()},
    };
    QSet<QString> texts;
    for (const auto& c : cases) {
        EXPECT_EQ(CastController::failureText(c.failure, name), c.text) << int(c.failure);
        // A cancelled attempt and no failure at all have no text, so they are left out of the name
        // check and the count.
        if (c.text.isEmpty()) continue;
        EXPECT_TRUE(c.text.contains(name)) << c.text.toStdString();
        texts.insert(c.text);
    }
    // The set drops duplicates, so two reasons sharing a text would leave three entries.
    EXPECT_EQ(texts.size(), 4) << "four reasons, four texts";
    EXPECT_EQ(CastController::mediaErrorText(CastMediaError::loadFailed, name), s->castLoadFailed(name));
    EXPECT_EQ(CastController::mediaErrorText(CastMediaError::loadCancelled, name), s->castLoadCancelled(name));
    EXPECT_EQ(CastController::mediaErrorText(CastMediaError::invalidRequest, name), s->castInvalidRequest(name));
}

} // namespace
