/*
 * Checks how the multi-screen view builds and changes its grid of live players, and when it
 * refuses to open. The fixture hands the controller fake engines, an address resolver, a category
 * lookup, a PIN prompt and a recorder, all backed by fixture members that a case can set before
 * starting. Cases act through the controller and read the result from the cell model, the fake
 * engines and the recorded events. Engines are watched through guarded pointers, so a case can
 * tell a kept player from a freed one. One further test reads entries out of a script array.
 */
#include "../../core/player/fake_player_engine.h"
#include "features/player/presentation/multi_screen_controller.h"
#include "features/player/presentation/playback_recorder.h"
#include "l10n/s.h"
#include "support/run_task.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The address carries the placeholders that the resolver in fakes() replaces, so id 1 ends in
// /live/u/p/1.ts once opened. Without a category, a locked session has to look one up by the
// channel id.
PlayerArgs entry(const QString& id, const QString& category = {}) {
    PlayerArgs args;
    args.streamUrl = QStringLiteral("http://tv.example.test/live/{cred}/{cred}/%1.ts").arg(id);
    args.title = QStringLiteral("Chaîne ") + id;
    args.isLive = true;
    args.channelId = id;
    args.categoryId = category;
    return args;
}

// Ids and titles count from 1, so row 0 of a fresh grid shows "Chaîne 1".
QList<PlayerArgs> entries(int count) {
    QList<PlayerArgs> out;
    for (int i = 0; i < count; ++i) out << entry(QString::number(i + 1));
    return out;
}

// Keeps the special events it is given; nothing else happens in the view.
class EventRecorder final : public PlaybackRecorder {
public:
    // The list stays the caller's: ids are appended to it directly, so a case can read them while
    // the controller holds the recorder.
    explicit EventRecorder(QStringList& events) : events_(events) {}
    void markChannelWatched(const QString&) override {}
    void saveVodPosition(const QString&, qint64) override {}
    void recordSession(const QString&, const QString&, qint64, const QString&) override {}
    void recordCategoryMinutes(const QString&, qint64) override {}
    void recordAchievements(const QString&, const QString&, const std::optional<QString>&, qint64, bool) override {}
    void upsertHistory(qint64, const QString&, const QString&, qint64, const std::optional<QString>&, const QString&,
                       qint64) override {}
    void triggerSpecial(const QString& id) override { events_ << id; }

private:
    QStringList& events_;
};

// The view's controller over fake players: every engine it makes is kept track of, addresses resolve
// by putting "u" and "p" in place of the placeholders, and the parental lock is the test's.
class MultiScreenTest : public ::testing::Test {
protected:
    void SetUp() override { controller.setDependencies(fakes()); }

    // Fakes over this fixture's state, for the fixture's controller or one a case makes.
    MultiScreenController::Dependencies fakes() {
        MultiScreenController::Dependencies d;
        // Ownership goes to the caller; the fixture keeps only a guarded pointer, added in
        // creation order.
        d.engines = [this](const EngineConfig& config) -> std::unique_ptr<PlayerEngine> {
            auto engine = std::make_unique<FakePlayerEngine>(config);
            engines << engine.get();
            return engine;
        };
        // The address is taken by value, so the coroutine has its own copy to rewrite. One without
        // placeholders, such as a typed stream, comes back unchanged.
        d.resolve = [](QString address) -> QCoro::Task<QString> {
            address.replace(QStringLiteral("{cred}/{cred}"), QStringLiteral("u/p"));
            co_return address;
        };
        d.categoryOf = [this](QString channelId) -> QCoro::Task<std::optional<QString>> {
            // Noted before the failure check, so a lookup that throws is recorded too. The
            // exception is kept in the task and comes out where the task is awaited.
            lookups << channelId;
            if (lookupFails) throw std::runtime_error("database closed");
            if (!categories.contains(channelId)) co_return std::nullopt;
            co_return categories.value(channelId);
        };
        // Both read the fixture when called, so a case may change the lock after SetUp has already
        // installed the dependencies.
        d.parental.isLocked = [this] { return locked; };
        d.parental.lockedCategoryIds = [this] { return lockedIds; };
        d.askPin = [this]() -> QCoro::Task<bool> {
            ++pinAsked;
            co_return pinAccepted;
        };
        d.recorder = std::make_shared<EventRecorder>(events);
        return d;
    }

    void start(const QList<PlayerArgs>& list) { runTask(controller.start(list)); }

    // Gives null for a row without a cell. The downcast holds because the factory in fakes() makes
    // nothing but fake engines.
    FakePlayerEngine* engineOf(int row) const {
        MultiScreenCell* cell = controller.cellModel().at(row);
        return cell ? static_cast<FakePlayerEngine*>(cell->engine()) : nullptr;
    }
    QStringList titles() const {
        QStringList out;
        for (MultiScreenCell* cell : controller.cellModel().cells()) out << cell->title();
        return out;
    }
    // Only the focused cell is heard.
    void expectHeardOnly(int focused) const {
        const auto& cells = controller.cellModel().cells();
        // A failed ASSERT ends this helper, not the case that called it.
        ASSERT_EQ(controller.focusedIndex(), focused);
        for (int i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(engineOf(i)->volume(), i == focused ? 100.0 : 0.0);
        }
    }

    MultiScreenController controller;
    // A pointer turns null when its engine is freed but its entry stays, so size() counts the
    // engines made since the last clear() and isNull() tells which are gone.
    QList<QPointer<FakePlayerEngine>> engines;
    QStringList events;
    QStringList lookups;
    QHash<QString, QString> categories;
    bool locked = false;
    bool lookupFails = false;
    QStringList lockedIds;
    int pinAsked = 0;
    // Refusal is the default: a case that expects players behind a lock has to set this.
    bool pinAccepted = false;
};

} // namespace

TEST_F(MultiScreenTest, FewerThanTwoEntriesGoBackWithTheMessageAndMakeNoPlayer) {
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        engines.clear();
        MultiScreenController view;
        view.setDependencies(fakes());
        QSignalSpy left(&view, &MultiScreenController::leaveRequested);
        runTask(view.start(entries(count)));
        // wait() counts only signals that arrive while it runs, so this also requires the leave
        // request to come from the event loop after start has finished.
        ASSERT_TRUE(left.wait(1000));
        EXPECT_EQ(left.first().first().toString(), S::of()->multiScreenMinChannels());
        EXPECT_EQ(view.status(), MultiScreenController::Leaving);
        EXPECT_TRUE(engines.isEmpty());
        EXPECT_EQ(view.cellModel().rowCount(), 0);
        EXPECT_TRUE(events.isEmpty());
    }
}

TEST_F(MultiScreenTest, StartsBuildsOpensResolvedAddressesAndReportsOnce) {
    QSignalSpy left(&controller, &MultiScreenController::leaveRequested);
    start(entries(3));
    ASSERT_EQ(controller.cellModel().rowCount(), 3);
    EXPECT_EQ(controller.status(), MultiScreenController::Ready);
    EXPECT_TRUE(controller.openingDone());
    // Three entries: a 2 x 2 grid whose bottom-right slot stays empty.
    EXPECT_EQ(controller.gridMode(), 3);
    EXPECT_EQ(controller.shownCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(engineOf(i)->opened, QStringList{QStringLiteral("http://tv.example.test/live/u/p/%1.ts").arg(i + 1)});
        // The engine's own creation settings: the playable protocols only, and the fixed subtitle look.
        EXPECT_TRUE(engineOf(i)->config.protocolWhitelist.contains("https"));
        EXPECT_FALSE(engineOf(i)->config.protocolWhitelist.contains("file"));
        EXPECT_FALSE(engineOf(i)->config.protocolWhitelist.contains("data"));
        EXPECT_EQ(engineOf(i)->config.demuxerBytes, 32 * 1024 * 1024);
        // Compared with cell 0 rather than a fixed colour: the cells must agree, whatever the look
        // is.
        EXPECT_EQ(engineOf(i)->values.value("sub-color"), engineOf(0)->values.value("sub-color"));
        EXPECT_TRUE(engineOf(i)->values.contains("sub-back-color"));
    }
    expectHeardOnly(0);
    // The view counts once a stream of it is seen, once.
    EXPECT_TRUE(events.isEmpty());
    // Cell 2 is not the focused one, so a frame in a silent cell is enough to count the view; the
    // frame from cell 0 must add nothing.
    engineOf(2)->showFrame();
    engineOf(0)->showFrame();
    EXPECT_EQ(events, QStringList{"multi_screen"});
    // Runs the event loop for 50 ms, so a leave request posted late would be caught too.
    EXPECT_FALSE(left.wait(50));
}

TEST_F(MultiScreenTest, MoreThanFourEntriesKeepTheFirstFour) {
    start(entries(6));
    EXPECT_EQ(titles(), (QStringList{"Chaîne 1", "Chaîne 2", "Chaîne 3", "Chaîne 4"}));
    EXPECT_EQ(controller.gridMode(), 4);
    // An engine made and freed again would still be counted, so the fifth and sixth entries never
    // got one.
    EXPECT_EQ(engines.size(), 4);
}

TEST_F(MultiScreenTest, AnAddressOutsideThePlayableSchemesNeverReachesTheEngine) {
    QList<PlayerArgs> list = entries(2);
    list[1].streamUrl = QStringLiteral("file:///etc/passwd");
    start(list);
    EXPECT_EQ(engineOf(0)->opened.size(), 1);
    // The refused entry keeps its cell and has an engine, but that engine is never given the
    // address.
    EXPECT_TRUE(engineOf(1)->opened.isEmpty());
}

TEST_F(MultiScreenTest, GridToggleDisposesAndRepeatsTheFirstTwo) {
    start(entries(3));
    QPointer<FakePlayerEngine> third = engineOf(2);
    controller.toggleGridMode();
    EXPECT_EQ(controller.gridMode(), 2);
    EXPECT_EQ(controller.cellModel().rowCount(), 2);
    // The third player is stopped and freed at once.
    EXPECT_TRUE(third.isNull());
    expectHeardOnly(0);

    // The third entry is not brought back: slots 2 and 3 repeat entries 0 and 1, each with a
    // player of its own that opens the same address again.
    controller.toggleGridMode();
    EXPECT_EQ(controller.gridMode(), 4);
    EXPECT_EQ(titles(), (QStringList{"Chaîne 1", "Chaîne 2", "Chaîne 1", "Chaîne 2"}));
    EXPECT_EQ(engineOf(2)->opened, engineOf(0)->opened);
    EXPECT_EQ(engineOf(3)->opened, engineOf(1)->opened);
    expectHeardOnly(0);
}

TEST_F(MultiScreenTest, TogglingToTwoMovesTheFocusAndSoundFromCellThreeToCellZero) {
    start(entries(4));
    controller.selectCell(3);
    expectHeardOnly(3);
    // Cell 3 does not exist in a grid of two, so the focus falls back to 0. A focus on cell 1
    // survives the same toggle, as the next test shows.
    controller.toggleGridMode();
    expectHeardOnly(0);
}

TEST_F(MultiScreenTest, DoubleTapExpandsAndMovesTheSoundThenReturnsKeepingTheFocus) {
    start(entries(4));
    controller.toggleExpand(2);
    EXPECT_EQ(controller.expandedIndex(), 2);
    expectHeardOnly(2);
    // The second call on the same cell ends the expansion, but the focus it had moved stays on
    // cell 2.
    controller.toggleExpand(2);
    EXPECT_EQ(controller.expandedIndex(), -1);
    expectHeardOnly(2);
    // A grid toggle also ends an expansion.
    controller.toggleExpand(1);
    controller.toggleGridMode();
    EXPECT_EQ(controller.expandedIndex(), -1);
    expectHeardOnly(1);
}

TEST_F(MultiScreenTest, SwapsExchangeCellsWithoutReopeningAndTheFocusedCellIsHeard) {
    struct Case {
        const char* name;
        int source;
        int target;
        QStringList after;
    };
    const Case cases[] = {
        {"same cell cancels", 1, 1, {"Chaîne 1", "Chaîne 2", "Chaîne 3", "Chaîne 4"}},
        {"first and last", 0, 3, {"Chaîne 4", "Chaîne 2", "Chaîne 3", "Chaîne 1"}},
        {"neighbours", 2, 1, {"Chaîne 1", "Chaîne 3", "Chaîne 2", "Chaîne 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engines.clear();
        MultiScreenController view;
        view.setDependencies(fakes());
        // Attached before start, so the changes the model announces are checked from the first
        // cell on; Fatal aborts the run at the first inconsistent one.
        QAbstractItemModelTester tester(view.cells(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        runTask(view.start(entries(4)));

        view.startSwap(c.source);
        EXPECT_EQ(view.swapSource(), c.source);
        // While an exchange is pending, selecting a cell names its target instead of moving the
        // focus, which is why the focus is still 0 below even after cell 3 was selected.
        view.selectCell(c.target);
        EXPECT_EQ(view.swapSource(), -1);
        QStringList titles;
        for (MultiScreenCell* cell : view.cellModel().cells()) titles << cell->title();
        EXPECT_EQ(titles, c.after);
        // Nothing reopened: each player still has its one open, and no player was made or freed.
        EXPECT_EQ(engines.size(), 4);
        for (const auto& engine : engines) {
            ASSERT_FALSE(engine.isNull());
            EXPECT_EQ(engine->opened.size(), 1);
        }
        // The focus belongs to the position, not to the player: after exchanging 0 and 3, the
        // player that was silent in cell 3 sits in cell 0 and must be at 100, and the one it
        // replaced at 0.
        EXPECT_EQ(view.focusedIndex(), 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(view.cellModel().at(i)->engine()->volume(), i == 0 ? 100.0 : 0.0) << i;
    }
}

TEST_F(MultiScreenTest, KeyboardActivationSelectsThenExpandsAndEndsAnExchange) {
    start(entries(2));
    controller.activateCell(1);
    expectHeardOnly(1);
    EXPECT_EQ(controller.expandedIndex(), -1);
    // Cell 1 has the focus from the first activation, so the same call now expands it, and the one
    // after collapses it.
    controller.activateCell(1);
    EXPECT_EQ(controller.expandedIndex(), 1);
    controller.activateCell(1);
    EXPECT_EQ(controller.expandedIndex(), -1);
    controller.startSwap(0);
    // Cell 1 is still focused, so this call would otherwise expand it; the pending exchange comes
    // first and is completed instead.
    controller.activateCell(1);
    EXPECT_EQ(titles(), (QStringList{"Chaîne 2", "Chaîne 1"}));
    EXPECT_EQ(controller.expandedIndex(), -1);
}

TEST_F(MultiScreenTest, ATypedStreamReplacesTheCellAsALiveChannel) {
    start(entries(2));
    // Focused first, so that the new player has to take over the sound at 100 rather than start
    // silent.
    controller.selectCell(1);
    QPointer<FakePlayerEngine> old = engineOf(1);
    // The spaces around the address are dropped, and a name made of spaces falls back to the
    // generic channel title.
    const QVariantMap result = controller.applyTypedStream(1, "   ", "  https://cdn.example.test/x.m3u8 ");
    EXPECT_TRUE(result.value("close").toBool());
    EXPECT_TRUE(old.isNull());
    MultiScreenCell* cell = controller.cellModel().at(1);
    EXPECT_EQ(cell->title(), S::of()->channel());
    EXPECT_TRUE(cell->args().isLive);
    EXPECT_EQ(cell->args().streamUrl, "https://cdn.example.test/x.m3u8");
    EXPECT_FALSE(cell->args().channelId.has_value());
    EXPECT_EQ(engineOf(1)->opened, QStringList{"https://cdn.example.test/x.m3u8"});
    expectHeardOnly(1);
}

TEST_F(MultiScreenTest, TypedAddressesThatAreBlankOrNotPlayableChangeNothing) {
    struct Case {
        const char* name;
        QString address;
        bool refused; // shows the invalid-address text; otherwise nothing happens at all
    };
    const Case cases[] = {
        {"empty", "", false},
        {"blank", "   \t", false},
        {"file scheme", "file:///etc/passwd", true},
        {"bare path", "/home/user/video.mp4", true},
        {"no scheme", "tv.example.test/live.ts", true},
        {"javascript", "javascript:alert(1)", true},
    };
    // One grid serves all the cases, as none of them may change it.
    start(entries(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap result = controller.applyTypedStream(0, "Nom", c.address);
        EXPECT_FALSE(result.value("close").toBool());
        // Neither outcome closes: a blank address is ignored without a word, a refused one comes
        // back with the text to show.
        EXPECT_EQ(result.value("error").toString(), c.refused ? S::of()->invalidUrl() : QString());
        EXPECT_EQ(engines.size(), 2);
        EXPECT_EQ(titles(), (QStringList{"Chaîne 1", "Chaîne 2"}));
    }
    // A very long address is only an address: it opens (and fails in the engine, leaving the cell dark).
    const QString longAddress = "http://tv.example.test/" + QString(10 * 1024, 'a');
    // All 10263 characters, 23 of prefix and 10240 letters, must reach the engine uncut.
    EXPECT_TRUE(controller.applyTypedStream(0, "Long", longAddress).value("close").toBool());
    EXPECT_EQ(engineOf(0)->opened, QStringList{longAddress});
}

TEST_F(MultiScreenTest, ALockedChannelAsksThePinAndARefusalOpensNothing) {
    locked = true;
    lockedIds = {"adult"};
    // Only the second channel is in the locked category, yet a refused PIN must leave the first
    // without a player too.
    categories = {{"1", "news"}, {"2", "adult"}};
    struct Case {
        const char* name;
        bool locked;
        bool accepted;
        bool asks;
        bool opens;
    };
    const Case cases[] = {
        {"refused", true, false, true, false},
        {"accepted", true, true, true, true},
        {"unlocked session", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        locked = c.locked;
        pinAccepted = c.accepted;
        pinAsked = 0;
        // Each case has its own controller, but the engines and events are the fixture's, so those
        // of the previous case are dropped first.
        engines.clear();
        events.clear();
        MultiScreenController view;
        view.setDependencies(fakes());
        QSignalSpy left(&view, &MultiScreenController::leaveRequested);
        runTask(view.start({entry("1"), entry("2")}));
        EXPECT_EQ(pinAsked, c.asks ? 1 : 0);
        EXPECT_EQ(engines.size(), c.opens ? 2 : 0);
        // Both players show a frame, yet an opened view reports one event. After a refusal the
        // list is empty and nothing is reported.
        for (FakePlayerEngine* engine : engines)
            if (engine) engine->showFrame();
        EXPECT_EQ(events.size(), c.opens ? 1 : 0);
        if (!c.opens) {
            ASSERT_TRUE(left.wait(1000));
            // A refusal leaves without a message, unlike a list that is too short.
            EXPECT_EQ(left.first().first().toString(), QString());
        }
    }
}

TEST_F(MultiScreenTest, AGivenLockedCategoryAsksThePinWithoutALookup) {
    locked = true;
    lockedIds = {"adult"};
    // The first entry's own category settles the matter, so even the second, which has none, is
    // not looked up. The PIN is refused by default, hence no player.
    start({entry("1", "adult"), entry("2")});
    EXPECT_EQ(pinAsked, 1);
    EXPECT_TRUE(lookups.isEmpty());
    EXPECT_EQ(engines.size(), 0);
}

TEST_F(MultiScreenTest, AChannelWhoseCategoryCannotBeReadWhileLockedAsksThePin) {
    locked = true;
    lockedIds = {"adult"};
    // A category that cannot be read is treated as locked. Neither entry carries one, yet the PIN
    // is asked once for the whole list, not once per channel.
    lookupFails = true;
    pinAccepted = true;
    start(entries(2));
    EXPECT_EQ(pinAsked, 1);
    EXPECT_EQ(engines.size(), 2);
}

// The live screen hands the route its list through a script: the array arrives as a script value.
TEST(MultiScreenRoute, AListHandedOverFromAScriptIsRead) {
    // Declared first so that it outlives the script values, which belong to it.
    QJSEngine engine;
    QJSValue array = engine.newArray(2);
    array.setProperty(0, engine.toScriptValue(entry("1")));
    array.setProperty(1, engine.toScriptValue(entry("2")));
    // The variant wraps a QJSValue here, not a QVariantList, so the reader has to unpack the array
    // itself.
    const auto list = PlayerArgs::listFromVariant(QVariant::fromValue(array));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (QList<PlayerArgs>{entry("1"), entry("2")}));
    QJSValue strings = engine.newArray(1);
    strings.setProperty(0, QStringLiteral("http://tv.example.test/1.ts"));
    // An array holding the wrong type gives no list at all, rather than an empty one.
    EXPECT_FALSE(PlayerArgs::listFromVariant(QVariant::fromValue(strings)).has_value());
}

// Each cell says it is loading until its stream shows a frame, and says so when it cannot play, whatever
// the others do; a refused address fails at once.
TEST_F(MultiScreenTest, EachCellSaysLoadingThenItsFailure) {
    PlayerArgs refused = entry("3");
    refused.streamUrl = "file:///etc/passwd";
    start({entry("1"), entry("2"), refused});
    const auto cell = [this](int row) { return controller.cellModel().at(row); };
    for (int row : {0, 1}) {
        EXPECT_TRUE(cell(row)->loading());
        EXPECT_FALSE(cell(row)->failed());
    }
    // This cell has already failed when start returns, without any signal from its engine.
    EXPECT_TRUE(cell(2)->failed());
    EXPECT_FALSE(cell(2)->loading());

    // The spy watches cell 1 alone. Its loading and failed states flip together under one signal,
    // and the frame shown in cell 0 must not add another.
    QSignalSpy changed(cell(1), &MultiScreenCell::stateChanged);
    Q_EMIT engineOf(1)->loadFailed("HTTP error 404");
    engineOf(0)->showFrame();
    EXPECT_FALSE(cell(0)->loading());
    EXPECT_FALSE(cell(0)->failed());
    EXPECT_TRUE(cell(1)->failed());
    EXPECT_FALSE(cell(1)->loading());
    EXPECT_EQ(changed.count(), 1);
    // A stream that played and broke off says so too.
    Q_EMIT engineOf(0)->playbackBroken("tcp: connection reset");
    EXPECT_TRUE(cell(0)->failed());
}
