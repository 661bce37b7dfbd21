/*
 * Runs the cast service against a fake receiver on local sockets and checks both what the service
 * reports and what the receiver got, message by message and in order. Sockets work in real time
 * while time-outs, pings and playing positions follow a fake clock. The tests therefore wait with
 * spinUntil for a message to arrive before they advance the clock past a limit. They cover
 * connecting, loading, switching receivers, the ways a session ends, and the message order on
 * leaving.
 */
#include "core/cast/cast_service.h"
#include "core/services/stream_resolver.h"
#include "platform/cast/cast_session.h"

#include "support/fake_cast_receiver.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonArray>
#include <QSslSocket>
#include <QTcpServer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Holds one receiver, "Salon", and one service, and records what the service reports. Tests that
// need a second receiver make their own.
class CastServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(receiver.listen());
        // The changed signal can come without a new connection state, so a repeated state is
        // recorded once. The list then shows the transitions alone.
        QObject::connect(service.get(), &CastService::changed, [this] {
            if (states.isEmpty() || states.last() != service->connectionState()) states << service->connectionState();
        });
        QObject::connect(service.get(), &CastService::connectionLost, [this](const QString& name) {
            ++lost;
            lostName = name;
        });
    }

    // True when the service ended up connected. By then the launch has been answered, but later
    // messages may still be on their way to the receiver.
    bool connect() { return runTask(service->connectToDevice(receiver.device())); }
    // Returns when the receiver has exactly one more media message than before. Its answer may not
    // have reached the service yet, so tests that depend on the answer wait for it separately.
    void load(const QString& url, bool live) {
        const int before = receiver.received(cast_ns::media).size();
        runTask(service->loadMedia(url, live));
        ASSERT_TRUE(spinUntil([&] { return receiver.received(cast_ns::media).size() == before + 1; }));
    }
    // Index in everything the receiver got of the first message of that type on that namespace.
    int indexOf(const QString& nameSpace, const QString& type, const QString& destination = {}) const {
        // An empty destination matches messages to whatever receiver id.
        const auto& all = receiver.received();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].envelope.nameSpace == nameSpace && all[i].json.value("type").toString() == type &&
                (destination.isEmpty() || all[i].envelope.destinationId == destination))
                return i;
        return -1;
    }
    // Moves the fake clock in 1 s steps, letting the sockets talk for a moment of real time after each (a
    // ping's answer has ten steps to arrive before the silence limit).
    void advance(std::chrono::milliseconds total) {
        // The last step is shortened to the remainder: 2500 ms gives steps of 1000, 1000 and 500.
        // Stepping lets pings and their answers alternate; one big jump would pass the silence
        // limit before an answer could arrive.
        for (auto done = 0ms; done < total; done += 1s) {
            clock->advance(std::min(1000ms, total - done));
            QElapsedTimer spun;
            spun.start();
            while (spun.elapsed() < 20) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    LogCapture log;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeCastReceiver receiver;
    // The ids passed to the callback given to the service below; a successful connection reports
    // cast_first.
    QStringList specials;
    QList<CastConnectionState> states;
    // Counts connectionLost, which stands for an end that neither the user nor a stopped
    // application caused.
    int lost = 0;
    QString lostName;
    // Declared last so that the fixture lets go of it first, while the lists and counters that its
    // callbacks write to still exist.
    std::shared_ptr<CastService> service = std::make_shared<CastService>(
        clock, std::make_shared<StreamResolver>(nullptr), [this](const QString& id) { specials << id; });
};

// Follows a whole connection: open the channel, launch the media application, read its transport
// from the status, and connect to that transport. The connected state is reached once, with no
// step in between shown to the user.
TEST_F(CastServiceTest, ConnectedOnlyOnceTheMediaApplicationIsJoined) {
    EXPECT_EQ(toString(service->connectionState()), "CastConnectionState.disconnected");
    ASSERT_TRUE(connect());
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
    EXPECT_EQ(states, (QList{CastConnectionState::connecting, CastConnectionState::connected}));
    EXPECT_EQ(service->device()->displayName, "Salon");
    EXPECT_EQ(specials, QStringList{"cast_first"});

    const auto launch = receiver.received(cast_ns::receiver);
    // One LAUNCH and no other request on this namespace, with the first request id.
    ASSERT_EQ(launch.size(), 1);
    EXPECT_EQ(launch[0].json, (QJsonObject{{"type", "LAUNCH"}, {"appId", "CC1AD845"}, {"requestId", 1}}));
    // The sender id is made from the clock's time. The fake clock has not moved since connecting,
    // so the same number can be worked out here.
    EXPECT_EQ(launch[0].envelope.sourceId, "korvalune-" + QString::number(clock->nowMs()));
    // The platform connection first, then the media receiver's (listed second), never the other one.
    ASSERT_TRUE(spinUntil([&] { return receiver.received(cast_ns::connection).size() == 2; }));
    QStringList connects;
    for (const auto& m : receiver.received(cast_ns::connection)) connects << m.envelope.destinationId;
    EXPECT_EQ(connects, QStringList({"receiver-0", FakeCastReceiver::kTransportId}));
    EXPECT_EQ(log.count("Cast message: RECEIVER_STATUS"), 1);
}

// Sends six loads over one connection and checks type, stream kind and destination of each. The
// content type follows the extension, and the live flag decides where there is none.
TEST_F(CastServiceTest, EachPressSendsOneLoadWhoseTypeFollowsTheAddress) {
    ASSERT_TRUE(connect());
    struct Case {
        const char* url;
        bool live;
        const char* contentType;
    };
    // The second address shows that upper case is accepted and that the .mp4 in the query is
    // ignored. The last one has .ts in its query alone, so it counts as having no extension and
    // becomes a plain movie. In the fourth the extension decides the content type, while the live
    // flag still sets the stream kind.
    const Case cases[] = {
        {"http://tv.example:8080/live/u/p/1.m3u8", true, "application/x-mpegURL"},
        {"http://tv.example:8080/live/u/p/2.TS?token=a.mp4", true, "video/mp2t"},
        {"http://tv.example:8080/movie/u/p/3.mkv", false, "video/x-matroska"},
        {"http://tv.example:8080/movie/u/p/4.mp4", true, "video/mp4"},
        {"http://tv.example:8080/live/u/p/5", true, "application/x-mpegURL"},
        {"http://tv.example:8080/play?id=6.ts", false, "video/mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        load(c.url, c.live);
        const auto last = receiver.received(cast_ns::media).last();
        EXPECT_TRUE(last.delivered);
        EXPECT_EQ(last.envelope.destinationId, FakeCastReceiver::kTransportId);
        const QJsonObject media{{"contentId", c.url},
                                {"contentType", c.contentType},
                                {"streamType", c.live ? "LIVE" : "BUFFERED"},
                                {"metadata", QJsonObject{{"type", 0}, {"metadataType", 0}, {"title", "Korvalune"}}}};
        // The request id is 2 for each of the loads; it is not counted up from one press to the
        // next.
        EXPECT_EQ(last.json, (QJsonObject{{"type", "LOAD"}, {"media", media}, {"autoplay", true}, {"requestId", 2}}));
        // The address stays out of the log: status messages carry it back.
        for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("tv.example")) << line.toStdString();
    }
    // One LOAD per press, six in all: none is repeated or sent again by a later press.
    EXPECT_EQ(receiver.types(cast_ns::media).count("LOAD"), int(std::size(cases)));
    // The receiver needs a connection to the application's transport before it accepts media
    // messages addressed to it.
    EXPECT_LT(indexOf(cast_ns::connection, "CONNECT", FakeCastReceiver::kTransportId), indexOf(cast_ns::media, "LOAD"));
    // The media order is kept on the wire as written.
    const QByteArray wire = receiver.received(cast_ns::media).first().envelope.payload;
    // Checked in the raw bytes, because comparing QJsonObjects does not see the order of keys.
    // Sorted keys would put metadata before streamType, so the second line tells written order
    // from sorted order.
    EXPECT_LT(wire.indexOf("contentId"), wire.indexOf("contentType"));
    EXPECT_LT(wire.indexOf("streamType"), wire.indexOf("metadata"));
}

// Loading, stopping and disconnecting without a session must end quietly and must not open a
// connection of their own.
TEST_F(CastServiceTest, NothingIsSentWithoutAConnection) {
    runTask(service->loadMedia("http://tv.example/1.m3u8", true));
    service->stop();
    runTask(service->disconnect());
    EXPECT_EQ(receiver.connectionsAccepted(), 0);
    // Disconnecting may announce the disconnected state again or stay silent; the test accepts
    // both but no other state.
    EXPECT_TRUE(states == QList{CastConnectionState::disconnected} || states.isEmpty());
}

// Runs two failures one after the other on the same service, so the second also shows that a
// failed attempt does not block the next.
TEST_F(CastServiceTest, ALaunchErrorOrNoStatusFailsWithItsReasonAndALateStatusChangesNothing) {
    struct Case {
        FakeCastReceiver::Launch launch;
        CastConnectFailure failure;
    };
    for (const Case& c : {Case{FakeCastReceiver::Launch::LaunchError, CastConnectFailure::launchRefused},
                          Case{FakeCastReceiver::Launch::NoAnswer, CastConnectFailure::noAnswer}}) {
        SCOPED_TRACE(int(c.launch));
        receiver.launch = c.launch;
        // Taken before the attempt: 0 in the first round and 1 in the second. One more gives the
        // number of launches and error lines expected after it.
        const int connectionIndex = receiver.connectionsAccepted();
        auto outcome = startTask(service->connectWithReason(receiver.device()));
        // A refusal arrives by itself, while silence ends only when the clock reaches the limit.
        // The LAUNCH must have arrived first, so that the time counts against the wait for the
        // status and not against opening the channel.
        if (c.launch == FakeCastReceiver::Launch::NoAnswer) {
            ASSERT_TRUE(
                spinUntil([&] { return receiver.types(cast_ns::receiver).count("LAUNCH") == connectionIndex + 1; }));
            // One second short of the limit the attempt must still be running; the last second
            // ends it.
            advance(CastService::kLaunchTimeout - 1s);
            EXPECT_FALSE(outcome->done);
            EXPECT_EQ(service->connectionState(), CastConnectionState::connecting);
            advance(1s);
        }
        ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
        EXPECT_EQ(*outcome->value, c.failure);
        EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
        EXPECT_FALSE(service->hasSession());
        EXPECT_FALSE(service->device());
        // A failed attempt does not earn the report that a successful connection gives.
        EXPECT_TRUE(specials.isEmpty());
        EXPECT_EQ(log.count("Cast connect error: "), connectionIndex + 1);
        // The socket is closed: a status that comes now reaches nobody.
        ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(); }));
        receiver.sendReceiverStatus();
        // Gives a wrong reaction time to show before the state is checked.
        drainEvents(20);
        EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
    }
    // An attempt that never got through is not a lost connection, so no such report is made.
    EXPECT_EQ(lost, 0);
}

// The two ways of not getting a channel must stay distinct: a refusal comes from the system at
// once, while a peer that says nothing is given up by the clock.
TEST_F(CastServiceTest, AChannelThatCannotBeOpenedSaysWhy) {
    // Nothing listens on port 1: refused at once.
    CastReceiver nowhere = receiver.device();
    nowhere.port = 1;
    EXPECT_EQ(runTask(service->connectWithReason(nowhere)), CastConnectFailure::connectionRefused);
    EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
    EXPECT_EQ(log.count("Cast connect error: "), 1);

    // A peer that takes the connection but never speaks TLS: the open's time-out.
    QTcpServer mute;
    // The port is chosen by the system. The server takes the connection and sends nothing, so the
    // TLS handshake never finishes.
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost, 0));
    CastReceiver silentPeer = receiver.device();
    silentPeer.port = mute.serverPort();
    auto outcome = startTask(service->connectWithReason(silentPeer));
    // The connection must exist before the clock moves; then the time-out falls in the handshake
    // and not before the peer was reached.
    ASSERT_TRUE(spinUntil([&] { return mute.hasPendingConnections(); }));
    advance(CastService::kOpenTimeout);
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(*outcome->value, CastConnectFailure::timedOut);
    EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
    EXPECT_TRUE(specials.isEmpty());
}

// The user gives up while the launch is still unanswered. The waiting call must end as cancelled,
// which differs from the time-out and from a refusal.
TEST_F(CastServiceTest, DisconnectWhileConnectingCancelsTheAttempt) {
    receiver.launch = FakeCastReceiver::Launch::NoAnswer;
    auto outcome = startTask(service->connectWithReason(receiver.device()));
    // Waiting for the LAUNCH puts the disconnect at the last stage of the attempt, with the
    // channel open and the status pending.
    ASSERT_TRUE(spinUntil([&] { return receiver.types(cast_ns::receiver).contains("LAUNCH"); }));
    EXPECT_EQ(service->connectionState(), CastConnectionState::connecting);
    runTask(service->disconnect());
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(*outcome->value, CastConnectFailure::cancelled);
    EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
    ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(); }));
    // A status now finds nothing to revive.
    receiver.sendReceiverStatus();
    drainEvents(20);
    EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
    // Leaving by choice is not reported as a lost connection.
    EXPECT_EQ(lost, 0);
}

// However the receiver breaks off, by closing the socket, by closing the application's connection
// or by sending bytes that cannot be read, the service must end disconnected and report it once.
TEST_F(CastServiceTest, TheReceiverEndingTheSessionDisconnects) {
    struct Case {
        const char* name;
        std::function<void(FakeCastReceiver&)> end;
    };
    // The three raw rows are a zero length, a length of 0x00010001, which is 65,537 and so one
    // more than 64 KiB, and a length of 4 followed by bytes that do not form a message.
    const Case cases[] = {
        {"socket closed", [](FakeCastReceiver& r) { r.dropClient(); }},
        {"application connection closed",
         [](FakeCastReceiver& r) {
             r.send(cast_ns::connection, QJsonObject{{"type", "CLOSE"}});
         }},
        {"broken frame", [](FakeCastReceiver& r) { r.sendRaw(QByteArray::fromHex("00000000")); }},
        {"length over 64 KiB", [](FakeCastReceiver& r) { r.sendRaw(QByteArray::fromHex("00010001") + "x"); }},
        {"not a message", [](FakeCastReceiver& r) { r.sendRaw(QByteArray::fromHex("00000004ffffffff")); }},
    };
    int ended = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round connects again on the same service, so it also shows that a lost session
        // leaves nothing behind that hinders the next.
        ASSERT_TRUE(connect());
        c.end(receiver);
        ASSERT_TRUE(spinUntil([&] { return service->connectionState() == CastConnectionState::disconnected; }));
        EXPECT_FALSE(service->device());
        // Said once, with the receiver's name.
        EXPECT_EQ(lost, ++ended);
        EXPECT_EQ(lostName, "Salon");
    }
}

// When the application is gone from the receiver's status, the service ends the session and
// reports playbackStopped instead of connectionLost. A status that still lists the application, or
// lists nothing, must not end it.
TEST_F(CastServiceTest, AStatusWithoutTheApplicationEndsTheSessionOneWithItKeepsIt) {
    int stopped = 0;
    QString stoppedName;
    QObject::connect(service.get(), &CastService::playbackStopped, [&](const QString& name) {
        ++stopped;
        stoppedName = name;
    });
    // Three entries for the status. The last has the same application id as ours but another
    // transport and session, so comparing application ids alone would take it for our own.
    const QJsonObject backdrop{{"appId", "E8C28D3C"}, {"transportId", "web-1"}, {"sessionId", "s-9"}};
    const QJsonObject ours{{"appId", "CC1AD845"}, {"transportId", "web-7"}, {"sessionId", "s-1"}};
    const QJsonObject anotherSenders{{"appId", "CC1AD845"}, {"transportId", "web-8"}, {"sessionId", "s-2"}};
    // Request id 0 marks a status sent unasked, and it comes from receiver-0, the platform and not
    // the application.
    const auto status = [&](const QJsonArray& apps) {
        receiver.send(
            cast_ns::receiver,
            QJsonObject{{"type", "RECEIVER_STATUS"}, {"requestId", 0}, {"status", QJsonObject{{"applications", apps}}}},
            "receiver-0");
    };

    ASSERT_TRUE(connect());
    // Still running (a volume change, say): nothing changes.
    status({backdrop, ours});
    // This status has no list of applications at all. It says nothing about ours, so it must not
    // be read as the application being gone.
    receiver.send(cast_ns::receiver, QJsonObject{{"type", "RECEIVER_STATUS"}, {"requestId", 0}}, "receiver-0");
    drainEvents(20);
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
    // A disconnect by the user does not count as stopped playback: the first row below still
    // expects a count of 1.
    runTask(service->disconnect());

    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"stopped from the TV", [&] { receiver.stopApplicationOnTv(); }},
        {"only the backdrop left", [&] { status({backdrop}); }},
        {"another sender's session", [&] { status({anotherSenders}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(connect());
        // Connections are numbered from 0, so the newest one is the count less one. It separates
        // this round's messages from the earlier ones.
        const int connection = receiver.connectionsAccepted() - 1;
        load("http://tv.example/1.m3u8", true);
        c.end();
        ASSERT_TRUE(spinUntil([&] { return service->connectionState() == CastConnectionState::disconnected; }));
        // The row's place in the table, from 1: one report per round, adding up over the rounds.
        EXPECT_EQ(stopped, &c - cases + 1);
        EXPECT_EQ(stoppedName, "Salon");
        EXPECT_FALSE(service->hasSession());
        // Nothing is left to stop; the platform connection is closed.
        const auto ending = [&] {
            // Collects this connection's messages without the heartbeats, whose timing varies, and
            // drops the first three: CONNECT, LAUNCH and CONNECT.
            QStringList sequence;
            for (const auto& m : receiver.received())
                if (m.connection == connection && m.envelope.nameSpace != cast_ns::heartbeat)
                    sequence << m.json.value("type").toString() + " " + m.envelope.destinationId;
            return sequence.mid(3);
        };
        ASSERT_TRUE(spinUntil([&] { return ending().size() >= 3; })) << ending().join(", ").toStdString();
        // No STOP stands between the LOAD and the two CLOSE messages, as the application has
        // already gone. The application's connection is closed before the platform's.
        EXPECT_EQ(ending(), QStringList({"LOAD web-7", "CLOSE web-7", "CLOSE receiver-0"}));
        ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(); }));
        // The next press finds no session instead of a transport that is gone.
        runTask(service->loadMedia("http://tv.example/2.m3u8", true));
        EXPECT_EQ(receiver.types(cast_ns::media).count("LOAD"), &c - cases + 1);
    }
    // In none of the rounds was the end also reported as a lost connection.
    EXPECT_EQ(lost, 0);
}

// Connecting to another receiver while something plays moves it there. A movie goes on from the
// place it had reached, a live channel starts without a place, and the old receiver is stopped and
// closed in order.
TEST_F(CastServiceTest, ASwitchWhileCastingCarriesTheStreamToTheNewReceiverAndStopsTheOldOne) {
    FakeCastReceiver chambre;
    ASSERT_TRUE(chambre.listen());
    // Set apart from the id used by the first receiver, so the two sessions cannot be mistaken for
    // each other.
    chambre.mediaSessionId = 7;
    struct Case {
        const char* name;
        const char* url;
        bool live;
        const char* playerState;             // the old receiver's own report at 600 s, 5 s before the switch
        std::optional<double> timeOnRequest; // what it answers when asked (else "BUFFERING", no time)
        bool answers;                        // whether it answers the request at all
        std::optional<double> startAt;
    };
    // A playing movie reported at 600 s goes on for the 5 s before the switch and starts at 605. A
    // paused one stays at 600. A time given in answer to the request, 31, is taken as it is, since
    // it is fresh.
    const Case cases[] = {
        {"movie playing", "http://tv.example/movie/u/p/3.mkv", false, "PLAYING", {}, true, 605.0},
        {"movie paused", "http://tv.example/movie/u/p/3.mkv", false, "PAUSED", {}, true, 600.0},
        {"movie told only on request", "http://tv.example/movie/u/p/4.mp4", false, nullptr, 31.0, true, 31.0},
        // Nothing usable: the LOAD's start (0) and the 5 s since it.
        {"movie never past buffering", "http://tv.example/movie/u/p/4.mp4", false, nullptr, {}, true, 5.0},
        // ... and the wait for the answer that never came.
        {"movie, no answer",
         "http://tv.example/movie/u/p/4.mp4",
         false,
         nullptr,
         {},
         false,
         5.0 + double(CastService::kStatusWait.count()) / 1000},
        {"live channel", "http://tv.example/live/u/p/1.m3u8", true, "PLAYING", {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before connecting, so that they hold for the whole round.
        receiver.timeOnRequest = c.timeOnRequest;
        receiver.answersStatus = c.answers;
        ASSERT_TRUE(connect());
        const int salon = receiver.connectionsAccepted() - 1;
        const int statuses = log.count("Cast message: MEDIA_STATUS");
        load(c.url, c.live);
        // The answer to the LOAD has to be in before the receiver reports a time or the clock
        // moves; the 5 s are then counted from a known point.
        ASSERT_TRUE(spinUntil([&] { return log.count("Cast message: MEDIA_STATUS") == statuses + 1; }));
        if (c.playerState) {
            // Sent as the receiver's own report, before the clock moves, so the service has to
            // work out the 5 s that follow by itself.
            receiver.sendMediaTime(600, c.playerState);
            ASSERT_TRUE(spinUntil([&] { return log.count("Cast message: MEDIA_STATUS") == statuses + 2; }));
        }
        advance(5s);

        // The second receiver keeps its messages from round to round, so the new LOAD is found by
        // comparing with the count before.
        const int loadsBefore = chambre.types(cast_ns::media).count("LOAD");
        const int asked = receiver.types(cast_ns::media).count("GET_STATUS");
        const auto switched = startTask(service->connectToDevice(chambre.device("Chambre")));
        // A receiver that answers lets the switch go on by itself. A silent one holds it until the
        // status wait has run out, and that wait starts with the GET_STATUS.
        if (!c.answers) {
            ASSERT_TRUE(spinUntil([&] { return receiver.types(cast_ns::media).count("GET_STATUS") == asked + 1; }));
            advance(CastService::kStatusWait);
        }
        ASSERT_TRUE(spinUntil([&] { return switched->done; }));
        ASSERT_TRUE(switched->value.value_or(false));
        ASSERT_TRUE(spinUntil([&] { return chambre.types(cast_ns::media).count("LOAD") == loadsBefore + 1; }));
        const QJsonObject loaded = chambre.received(cast_ns::media).last().json;
        EXPECT_EQ(loaded.value("media").toObject().value("contentId").toString(), c.url);
        EXPECT_EQ(loaded.value("media").toObject().value("streamType").toString(), c.live ? "LIVE" : "BUFFERED");
        // A channel must have no currentTime at all, which is different from a value of 0.
        if (c.startAt) EXPECT_DOUBLE_EQ(loaded.value("currentTime").toDouble(), *c.startAt);
        else EXPECT_FALSE(loaded.contains("currentTime"));
        EXPECT_EQ(chambre.received(cast_ns::media).last().envelope.destinationId, FakeCastReceiver::kTransportId);

        // The old receiver's player and application were stopped before its session closed.
        ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(salon); }));
        QStringList ended;
        for (const auto& m : receiver.received())
            if (m.connection == salon && (m.json.value("type") == "STOP" || m.json.value("type") == "CLOSE"))
                ended << m.json.value("type").toString() + " " + m.envelope.destinationId;
        // The player is stopped first, then the application, and only then are the two connections
        // closed, the inner one first. Closing earlier would leave no way to deliver the stops.
        EXPECT_EQ(ended, QStringList({"STOP web-7", "STOP receiver-0", "CLOSE web-7", "CLOSE receiver-0"}));
        // A movie's place was asked for before anything was stopped; a channel has none.
        QStringList media;
        for (const auto& m : receiver.received(cast_ns::media))
            if (m.connection == salon) media << m.json.value("type").toString();
        // The place is asked for even when the receiver has already reported one, as the first two
        // rows show.
        EXPECT_EQ(media, c.live ? QStringList({"LOAD", "STOP"}) : QStringList({"LOAD", "GET_STATUS", "STOP"}));
        EXPECT_EQ(service->device()->displayName, "Chambre");
        // Ends the session on the second receiver, so that the next round starts from the first
        // with nothing to carry over.
        runTask(service->disconnect());
    }
    // A switch after a disconnect has nothing to carry.
    ASSERT_TRUE(connect());
    ASSERT_TRUE(runTask(service->connectToDevice(chambre.device("Chambre"))));
    drainEvents(20);
    // Six loads for the six rows: the last switch, with nothing loaded in its session, added none.
    EXPECT_EQ(chambre.types(cast_ns::media).count("LOAD"), int(std::size(cases)));
}

// A switch first asks the old receiver where the movie has got to. Given up during that wait, by a
// disconnect or by a newer connect, it goes no further: its receiver is not connected to and plays
// nothing, and a newer connect takes the movie to its own receiver.
TEST_F(CastServiceTest, ASwitchGivenUpWhileItAsksTheOldReceiverPlaysNothingOnItsReceiver) {
    FakeCastReceiver chambre, bureau;
    ASSERT_TRUE(chambre.listen());
    ASSERT_TRUE(bureau.listen());
    const QString movie = "http://tv.example/movie/u/p/3.mkv";
    // Without an answer the switch stays in its waiting stage until the clock moves, which leaves
    // time to give it up there.
    receiver.answersStatus = false;
    for (const bool newerConnect : {false, true}) {
        SCOPED_TRACE(newerConnect ? "a newer connect" : "a disconnect");
        ASSERT_TRUE(connect());
        load(movie, false);
        const int asked = receiver.types(cast_ns::media).count("GET_STATUS");
        const auto switched = startTask(service->connectWithReason(chambre.device("Chambre")));
        ASSERT_TRUE(spinUntil([&] { return receiver.types(cast_ns::media).count("GET_STATUS") == asked + 1; }));
        // Stays null in the disconnect round and serves below to tell the two rounds apart.
        std::shared_ptr<TaskOutcome<CastConnectFailure>> newer;
        if (newerConnect) newer = startTask(service->connectWithReason(bureau.device("Bureau")));
        else runTask(service->disconnect());
        // Lets the first switch's wait run out. If it did not notice that it had been given up, it
        // would go on to its receiver at this point.
        advance(CastService::kStatusWait);
        ASSERT_TRUE(spinUntil([&] { return switched->done; }));
        // The given-up call ends as cancelled in both rounds, even though the newer connect
        // succeeds.
        EXPECT_EQ(switched->value, CastConnectFailure::cancelled);
        if (newer) {
            ASSERT_TRUE(spinUntil([&] { return newer->done; }));
            EXPECT_EQ(newer->value, CastConnectFailure::none);
            ASSERT_TRUE(spinUntil([&] { return bureau.types(cast_ns::media).count("LOAD") == 1; }));
            // The movie was loaded in the old session, yet the newer connect still carries it
            // over: giving up the first switch must not lose what was playing.
            EXPECT_EQ(bureau.received(cast_ns::media).last().json.value("media").toObject().value("contentId"), movie);
            EXPECT_EQ(service->device()->displayName, "Bureau");
        } else {
            EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
        }
        // Time for a switch that went on to have connected, launched and loaded.
        advance(3s);
        // Checks the connection itself and not just the load, since merely reaching the receiver
        // would already be a step too far.
        EXPECT_EQ(chambre.connectionsAccepted(), 0);
        EXPECT_EQ(chambre.types(cast_ns::media).count("LOAD"), 0);
        runTask(service->disconnect());
    }
}

// Messages from a foreign namespace or sender, or with unusable content, must be passed over
// without ending the session. That differs from a broken frame, after which the stream can no
// longer be read.
TEST_F(CastServiceTest, OddMessagesAreIgnored) {
    ASSERT_TRUE(connect());
    receiver.send("urn:x-cast:com.example.other", QJsonObject{{"type", "CLOSE"}});
    // A CLOSE ends the session when it comes from the application's transport; from an unknown
    // sender it means nothing here.
    receiver.send(cast_ns::connection, QJsonObject{{"type", "CLOSE"}}, "someone-else");
    // Both frames are well formed and it is their payload that is unusable: one is not JSON, the
    // other is JSON but not an object.
    receiver.sendRaw(cast_frame::encode(CastEnvelope{"web-7", "x", cast_ns::media, "not json {"}));
    receiver.sendRaw(cast_frame::encode(CastEnvelope{"web-7", "x", cast_ns::media, "[1,2]"}));
    // Sent last as a marker. Messages are read in order, so the PONG proves that the odd ones
    // before it have been handled.
    receiver.send(cast_ns::heartbeat, QJsonObject{{"type", "PING"}}, "receiver-0");
    ASSERT_TRUE(spinUntil([&] { return receiver.types(cast_ns::heartbeat).contains("PONG"); }));
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
    // Half a frame: the rest may still come.
    receiver.sendRaw(cast_frame::encode(CastEnvelope{"web-7", "x", cast_ns::media, "{}"}).left(6));
    drainEvents(20);
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
}

// Heartbeats go both ways: the service answers the receiver's pings, sends its own, and treats a
// long silence as a lost connection.
TEST_F(CastServiceTest, PingsAreAnsweredAndSentAndSilenceDisconnects) {
    ASSERT_TRUE(connect());
    receiver.send(cast_ns::heartbeat, QJsonObject{{"type", "PING"}}, "receiver-0");
    // The clock has not moved yet, so the service has sent no ping of its own and the PONG stands
    // alone.
    ASSERT_TRUE(spinUntil([&] { return receiver.types(cast_ns::heartbeat) == QStringList{"PONG"}; }));
    EXPECT_EQ(receiver.received(cast_ns::heartbeat)[0].envelope.destinationId, "receiver-0");

    // Answered pings keep it up well past the limit.
    advance(30s);
    // Six in thirty seconds, which is one every five seconds.
    EXPECT_EQ(receiver.types(cast_ns::heartbeat).count("PING"), 6);
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);

    // From here the receiver no longer answers, and the silence counts from the last answer. One
    // second before the limit the session must still stand, and the next second must end it.
    receiver.silent = true;
    advance(CastSession::kSilenceLimit - 1s);
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
    EXPECT_EQ(lost, 0);
    advance(1s);
    EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
    EXPECT_EQ(lost, 1);
}

// Leaving must stop what plays and the application before the connections close, whether by a
// disconnect or on quitting. A STOP for the media is sent only when something was loaded.
TEST_F(CastServiceTest, DisconnectAndQuitStopTheMediaAndTheReceiverApplicationThenClose) {
    struct Case {
        const char* name;
        bool loaded;
        bool quit;
    };
    // The quit row has to stay last, because it destroys the service and no round could follow it.
    const Case cases[] = {{"disconnect after a load", true, false},
                          {"disconnect with nothing loaded", false, false},
                          {"quit after a load", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where this round's messages begin in the receiver's list, which runs on through the
        // rounds.
        const int first = receiver.received().size();
        const int statuses = log.count("Cast message: MEDIA_STATUS");
        ASSERT_TRUE(connect());
        if (c.loaded) {
            load("http://tv.example/1.m3u8", true);
            // The STOP names the media session, which the service learns from this answer. Without
            // the wait, it might not know the id yet.
            ASSERT_TRUE(spinUntil([&] { return log.count("Cast message: MEDIA_STATUS") == statuses + 1; }));
        }
        if (c.quit) {
            service->endForQuit();
            // Quitting, the process gets no later turn: the session goes at once, and what it had queued
            // must already be on its way.
            service.reset();
            // Objects handed to deleteLater are destroyed here, before the event loop turns again,
            // so a message that had been put off until later would be lost and the comparison
            // below would fail.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            runTask(service->disconnect());
            EXPECT_EQ(service->connectionState(), CastConnectionState::disconnected);
        }
        // Two CLOSE messages per round, one for the application and one for the platform, added up
        // over the rounds so far.
        ASSERT_TRUE(
            spinUntil([&] { return receiver.types(cast_ns::connection).count("CLOSE") >= 2 * (&c - cases + 1); }));
        ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(); }));
        QStringList sequence;
        for (int i = first; i < receiver.received().size(); ++i) {
            const auto& m = receiver.received()[i];
            // Heartbeats depend on timing and are no part of the order being checked.
            if (m.envelope.nameSpace == cast_ns::heartbeat) continue;
            sequence << m.json.value("type").toString() + " " + m.envelope.destinationId;
        }
        QStringList expected{"CONNECT receiver-0", "LAUNCH receiver-0", "CONNECT web-7"};
        // Without a load there is no media session to stop, so the list goes straight to the
        // application's STOP.
        if (c.loaded)
            expected << "LOAD web-7"
                     << "STOP web-7";
        expected << "STOP receiver-0"
                 << "CLOSE web-7"
                 << "CLOSE receiver-0";
        EXPECT_EQ(sequence, expected);
        if (c.loaded) {
            // The media session id comes from the receiver's status. The request ids 5 here and 6
            // below differ from the 2 of a LOAD, so an answer can be matched to its kind of
            // request.
            EXPECT_EQ(receiver.received(cast_ns::media).last().json,
                      (QJsonObject{{"type", "STOP"}, {"mediaSessionId", 42}, {"requestId", 5}}));
        }
        // The application's session as the receiver reported it.
        EXPECT_EQ(receiver.received(cast_ns::receiver).last().json,
                  (QJsonObject{{"type", "STOP"}, {"sessionId", "s-1"}, {"requestId", 6}}));
        // Neither disconnecting nor quitting is reported as a lost connection.
        EXPECT_EQ(lost, 0);
    }
}

// The receiver answers a LOAD with a status or with one of three errors. Each must be reported
// with its own reason, and a refused address must leave the session open for another try.
TEST_F(CastServiceTest, TheReceiversAnswerToALoadIsReportedAndARefusalKeepsTheSession) {
    ASSERT_TRUE(connect());
    QStringList loaded;
    QList<CastMediaError> failed;
    QObject::connect(service.get(), &CastService::mediaLoaded, [&](const QString& name) { loaded << name; });
    // A failure also adds the receiver's name to the loaded list. That list therefore counts both
    // kinds of report, which the last check of the test makes use of.
    QObject::connect(service.get(), &CastService::mediaFailed, [&](const QString& name, CastMediaError error) {
        failed << error;
        loaded << name;
    });
    load("http://tv.example/1.m3u8", true);
    ASSERT_TRUE(spinUntil([&] { return loaded.size() == 1; }));
    EXPECT_TRUE(failed.isEmpty());

    struct Case {
        FakeCastReceiver::LoadReply reply;
        CastMediaError error;
    };
    const Case cases[] = {{FakeCastReceiver::LoadReply::LoadFailed, CastMediaError::loadFailed},
                          {FakeCastReceiver::LoadReply::LoadCancelled, CastMediaError::loadCancelled},
                          {FakeCastReceiver::LoadReply::InvalidRequest, CastMediaError::invalidRequest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reply));
        receiver.loadReply = c.reply;
        const int before = failed.size();
        load("http://tv.example/2.m3u8", true);
        ASSERT_TRUE(spinUntil([&] { return failed.size() == before + 1; }));
        EXPECT_EQ(failed.last(), c.error);
        EXPECT_EQ(loaded.last(), "Salon");
        // The error concerns the media alone: state, session and socket must all be as before.
        EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
        EXPECT_TRUE(service->hasSession());
        EXPECT_TRUE(receiver.clientConnected());
    }
    // A status the receiver sends on its own (request id 0) is no answer to a load.
    receiver.send(cast_ns::media, QJsonObject{{"type", "MEDIA_STATUS"}, {"requestId", 0}, {"status", QJsonArray{}}});
    // Request id 5 belongs to a STOP and not to a LOAD, so this error must not be reported as a
    // failed load.
    receiver.send(cast_ns::media, QJsonObject{{"type", "INVALID_REQUEST"}, {"requestId", 5}});
    drainEvents(20);
    // One success and three failures make four reports; the two messages just sent must not have
    // added a fifth.
    EXPECT_EQ(loaded.size(), 1 + int(std::size(cases)));
}

// Connecting again, even to the same receiver, replaces the session: the old one is ended in full
// while the new one stays up.
TEST_F(CastServiceTest, ASecondConnectClosesTheFirstSession) {
    ASSERT_TRUE(connect());
    ASSERT_TRUE(connect());
    EXPECT_EQ(receiver.connectionsAccepted(), 2);
    // The argument is the connection's number, 0 for the first. The second goes to the same
    // receiver, so asking about just one client would not do.
    ASSERT_TRUE(spinUntil([&] { return !receiver.clientConnected(0); }));
    // The first receiver's player is stopped before its session closes: nothing plays on there.
    QStringList ended;
    for (const auto& m : receiver.received())
        if (m.connection == 0 && (m.json.value("type") == "CLOSE" || m.json.value("type") == "STOP"))
            ended << m.json.value("type").toString() + " " + m.envelope.destinationId;
    // Nothing was loaded, so there is no STOP for the media, but the application is still stopped
    // before the connections close.
    EXPECT_EQ(ended, QStringList({"STOP receiver-0", "CLOSE web-7", "CLOSE receiver-0"}));
    EXPECT_TRUE(receiver.clientConnected(1));
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
    // One report per successful connection.
    EXPECT_EQ(specials, QStringList({"cast_first", "cast_first"}));
}

// The cast channel takes the receiver's certificate although ordinary checking refuses it. That
// leniency must stay with the channel's own socket and not become a setting for the whole process.
TEST_F(CastServiceTest, OnlyTheCastChannelAcceptsTheReceiversCertificate) {
    ASSERT_TRUE(connect());
    // Any other TLS socket of the process still checks the certificate.
    QSslSocket other;
    bool refused = false;
    // The handler notes the error and does not ask to ignore it, so the handshake is given up as
    // it is by default.
    QObject::connect(&other, &QSslSocket::sslErrors, [&](const QList<QSslError>&) { refused = true; });
    other.connectToHostEncrypted("127.0.0.1", receiver.device().port);
    // Waits for either outcome, so that a certificate accepted by mistake fails at the checks
    // below and not through a time-out.
    ASSERT_TRUE(spinUntil([&] { return refused || other.isEncrypted(); }));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(other.isEncrypted());
    EXPECT_EQ(service->connectionState(), CastConnectionState::connected);
}

} // namespace
