/*
 * Leads the cast picker through its states and saves a picture of each. The controller in the QML
 * scene works on a real cast service, which searches and connects over local sockets to a fake
 * mDNS responder and a fake receiver. What these two answer decides the state reached, so they are
 * set before the click that needs them. The search window runs on a fake clock, while the socket
 * traffic is awaited in real time. The steps build on one another, and a round ends disconnected
 * so that the next size can start afresh.
 */
#include "support/qml_harness.h"
#include "settled_window.h"

#include "core/cast/cast_service.h"
#include "core/services/stream_resolver.h"
#include "features/player/presentation/cast_controller.h"
#include "support/fake_cast_receiver.h"
#include "support/fake_clock.h"
#include "support/gallery_seeder.h"
#include "support/run_task.h"

#include <QDir>
#include <QImage>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

// Registers the statically linked module, without which the scene's `import Korvalune` would fail.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// At file level because a Qt message handler is a plain function and cannot capture the test's
// locals.
QStringList warnings;

// Echoes every message to stderr but keeps only drawing faults; those make the next shot fail.
void captureMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    fprintf(stderr, "%s\n", qPrintable(message));
    if (isDrawingFault(type, message)) warnings << message;
}

// The device picker over the player in each of its states, in the theme of this run, at the three
// widths: searching, nothing found, the list (a long name among them), a failed connection, connecting,
// the app's snack bar after a connection with the shell's cast strip, and the connected picker (the
// receiver in use marked, the stream to send, the others to switch to).
TEST(CastGallery, ThePickerInItsStates) {
    const QString theme = qEnvironmentVariable("KRV_GALLERY_THEME", "dark");
    const QString outDir = qEnvironmentVariable("KRV_GALLERY_DIR", QDir::temp().filePath("gallery"));
    loadPreparedFonts();
    auto prefs = std::make_shared<PreferencesStore>();
    // The theme is stored and the store registered before the scene loads, so its first frame can
    // already use it.
    prefs->setString("theme_mode", theme);
    serviceLocator().registerSingleton<PreferencesStore>(prefs);

    auto clock = std::make_shared<FakeClock>();
    FakeCastReceiver receiver;
    FakeMdnsResponder responder;
    ASSERT_TRUE(receiver.listen() && responder.listen());
    // Queries go to the responder's own port on this machine, so real receivers on the network
    // cannot enter the pictures.
    auto service = std::make_shared<CastService>(
        clock, std::make_shared<StreamResolver>(nullptr), [](const QString&) {},
        MdnsBrowser::Target{QHostAddress::LocalHost, responder.port()});
    QmlScene scene;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    QQuickItem* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Rectangle {
            color: "black"
            CastController { id: c; objectName: "cast" }
            CastShellIndicator { anchors.top: parent.top; width: parent.width; cast: c }
            SnackBar { id: snack }
            Connections {
                target: AppNotice
                function onPosted(text, kind, ms) { snack.show(text, kind, ms) }
            }
            PlayerCastButton {
                objectName: "button"
                anchors.right: parent.right; anchors.bottom: parent.bottom; anchors.margins: 24
                cast: c; streamUrl: "http://tv.example/live/1.m3u8"; isLive: true
            }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    auto* cast = root->findChild<CastController*>("cast");
    // The controller is created by the QML, so it gets its service only now, before the first
    // click.
    cast->setDependencies({service});
    // A search asks the responder once and listens for the window on the fake clock: the window closes
    // only once the responder has answered and its answers have been read.
    int searches = 0;
    auto finishSearch = [&] {
        // Counts over the whole test, as the responder's tally does: four searches a size, so the
        // second size begins by waiting for the fifth query.
        ++searches;
        ASSERT_TRUE(spinUntil([&] { return !clock->pendingDelays().empty() && responder.queries() >= searches; }));
        drainEvents();
        clock->advance(CastService::kDiscoveryWindow);
        ASSERT_TRUE(spinUntil([&] { return !cast->searching(); }));
    };
    int saved = 0, expected = 0;
    QString folder;
    auto shoot = [&](const QString& name) {
        // Counted before the checks, so a picture that could not be written leaves `saved` behind
        // `expected` at the end.
        ++expected;
        EXPECT_TRUE(settle(scene.window.get())) << name.toStdString() << " never settled";
        EXPECT_TRUE(warnings.isEmpty()) << name.toStdString() << ": " << warnings.join("\n").toStdString();
        // Cleared so that a fault is charged to one picture and not to those after it.
        warnings.clear();
        if (scene.window->grabWindow().save(QStringLiteral("%1/cast-%2.png").arg(folder, name))) ++saved;
    };
    auto click = [&](const char* name) { QMetaObject::invokeMethod(scene.find(name), "clicked"); };

    for (const QSize size : {QSize(1280, 800), QSize(800, 700), QSize(420, 800)}) {
        scene.window->resize(size);
        root->setSize(size);
        folder = QStringLiteral("%1/%2/%3x%4").arg(outDir, theme).arg(size.width()).arg(size.height());
        QDir().mkpath(folder);
        // The round before left two answers and a willing receiver; without this reset the first
        // search would find devices and the first connection would succeed.
        responder.answers.clear();
        receiver.launch = FakeCastReceiver::Launch::LaunchError;

        click("button");
        ASSERT_TRUE(spinUntil([&] { return cast->searching() && scene.find("castSearching"); }));
        shoot("searching");
        finishSearch();
        shoot("nothing-found");

        // Both names lead to the same fake receiver's port, so either row can be clicked and
        // `receiver.launch` alone decides the outcome.
        responder.answers = {
            DnsPacketBuilder::receiver("fake-salon", "Salon", "salon.local", "127.0.0.1", receiver.device().port),
            DnsPacketBuilder::receiver("fake-ch", "Téléviseur de la chambre d'Émilie au deuxième étage", "ch.local",
                                       "127.0.0.1", receiver.device().port)};
        click("castSearchAgain");
        finishSearch();
        shoot("list");

        click("castDevice0");
        ASSERT_TRUE(spinUntil([&] { return !cast->errorText().isEmpty(); }));
        shoot("error");

        // Retrying searches again before the list returns, hence another window to finish.
        click("castRetry");
        finishSearch();
        // A receiver that stays silent holds the controller in "connecting" long enough to be
        // pictured.
        receiver.launch = FakeCastReceiver::Launch::NoAnswer;
        click("castDevice1");
        ASSERT_TRUE(spinUntil([&] { return cast->connecting(); }));
        shoot("connecting");
        click("castCancelConnect");
        // Waits for the list to be back as well, since the next click needs its first row.
        ASSERT_TRUE(spinUntil([&] { return !cast->connecting() && scene.find("castDevice0"); }));

        receiver.launch = FakeCastReceiver::Launch::Status;
        click("castDevice0");
        ASSERT_TRUE(spinUntil([&] { return cast->connected(); }));
        shoot("connected-snack");

        // Opening the picker starts a search even while connected; it must end before the shot.
        click("button");
        finishSearch();
        shoot("connected-header");
        click("castDisconnect");
        // Still connected, the next size would open on the connected picker instead of the plain
        // search.
        ASSERT_TRUE(spinUntil([&] { return !cast->connected(); }));
        ASSERT_TRUE(settle(scene.window.get()));
    }
    EXPECT_EQ(saved, expected);
    qInstallMessageHandler(previous);
}

} // namespace
