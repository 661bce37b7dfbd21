#include "../../core/player/fake_player_engine.h"
#include "core/player/player_manager.h"
#include "core/state/playback_state.h"
#include "features/player/presentation/multi_screen_controller.h"
#include "features/player/presentation/playback_recorder.h"
#include "features/player/presentation/player_controller.h"
#include "features/player/presentation/player_screen_controller.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/display_awake.h"
#include "platform/preferences_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QSignalSpy>

#include <QCoro/QCoroSignal>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" ; ").toStdString() << ']'; }

namespace {

// Every write as one line, in the order the screen made them.
class LoggingRecorder final : public PlaybackRecorder {
public:
    void markChannelWatched(const QString& id) override { log << "watched " + id; }
    void saveVodPosition(const QString& id, qint64 s) override { log << QString("position %1 %2").arg(id).arg(s); }
    void recordSession(const QString& id, const QString& title, qint64 s, const QString& type) override {
        log << QString("session %1|%2|%3|%4").arg(id, title).arg(s).arg(type);
    }
    void recordCategoryMinutes(const QString& name, qint64 m) override {
        log << QString("category %1 %2").arg(name).arg(m);
    }
    void recordAchievements(const QString& id, const QString& categoryId, const std::optional<QString>& name, qint64 m,
                            bool live) override {
        log << QString("achievements %1|%2|%3|%4|%5").arg(id, categoryId, name.value_or("-")).arg(m).arg(live);
    }
    void upsertHistory(qint64 sub, const QString& id, const QString& type, qint64 s,
                       const std::optional<QString>& cover, const QString& title, qint64 pos) override {
        log << QString("history %1|%2|%3|%4|%5|%6|%7")
                   .arg(sub)
                   .arg(id, type)
                   .arg(s)
                   .arg(cover.value_or("-"), title)
                   .arg(pos);
    }
    void triggerSpecial(const QString& id) override { log << "special " + id; }

    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
};

class PlayerScreenTest : public ::testing::Test {
protected:
    PlayerScreenTest() {
        manager = std::make_unique<PlayerManager>(preferences, clock, [this](const EngineConfig& config) {
            auto e = std::make_unique<FakePlayerEngine>(config);
            engine = e.get();
            return e;
        });
    }

    PlayerScreenController::Dependencies deps() {
        PlayerScreenController::Dependencies d;
        d.player = manager.get();
        d.preferences = preferences;
        d.clock = clock;
        d.recorder = recorder;
        d.playback = playback;
        d.lockedCategories = [this] { return locked; };
        d.storedCategoryId = [this](PlayerArgs) { return storedCategory(stored); };
        d.askParentalPin = [this] {
            ++pinAsked;
            return answer(pinAnswer);
        };
        d.categoryName = [this](QString id) {
            ++lookups;
            return name(id == "7" ? std::optional<QString>("Films") : std::nullopt);
        };
        d.activeSubProfileId = [this] { return subProfile; };
        d.isInPip = [this] { return inPip; };
        d.togglePip = [this] { inPip = !inPip; };
        d.exitPip = [this] { inPip = false; };
        return d;
    }
    static QCoro::Task<std::optional<QString>> storedCategory(std::optional<QString> value) { co_return value; }
    static QCoro::Task<std::optional<QString>> name(std::optional<QString> value) { co_return value; }
    static QCoro::Task<bool> answer(bool value) { co_return value; }

    std::unique_ptr<PlayerScreenController> open(const PlayerArgs& args) {
        auto screen = std::make_unique<PlayerScreenController>();
        screen->setDependencies(deps());
        screen->setArgs(args.toVariant());
        screen->start();
        return screen;
    }

    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<LoggingRecorder> recorder = std::make_shared<LoggingRecorder>();
    std::shared_ptr<PlaybackState> playback = std::make_shared<PlaybackState>();
    FakePlayerEngine* engine = nullptr;
    std::unique_ptr<PlayerManager> manager;
    QStringList locked;
    std::optional<QString> stored;
    bool pinAnswer = true;
    int pinAsked = 0;
    int lookups = 0;
    std::optional<qint64> subProfile = 3;
    bool inPip = false;
};

PlayerArgs channel() {
    PlayerArgs a;
    a.streamUrl = "http://tv.example/live/{cred}/101.ts";
    a.title = "France <b>2</b>";
    a.isLive = true;
    a.channelId = "101";
    a.logoUrl = "http://tv.example/logo.png";
    a.categoryId = "9";
    a.categoryName = "Sport";
    return a;
}

PlayerArgs movie() {
    PlayerArgs a;
    a.streamUrl = "http://tv.example/movie/{cred}/55.mkv";
    a.title = "Film";
    a.vodId = "55";
    a.categoryId = "7";
    return a;
}

PlayerArgs trailer() {
    PlayerArgs a;
    a.streamUrl = "https://www.youtube.com/watch?v=abc";
    a.title = "Bande-annonce";
    return a;
}

std::vector<PlayerArgs> season(int count) {
    std::vector<PlayerArgs> episodes;
    for (int i = 0; i < count; ++i) {
        PlayerArgs a;
        a.streamUrl = QString("http://tv.example/series/{cred}/%1.mkv").arg(i);
        a.title = QString("Série - Épisode %1").arg(i + 1);
        a.episodeId = QString::number(70 + i);
        a.categoryId = "7";
        episodes.push_back(a);
    }
    return episodes;
}

PlayerArgs episode(int index, int count = 3) {
    PlayerArgs a = season(count).at(std::min(index, count - 1));
    a.episodes = season(count);
    a.episodeIndex = index;
    return a;
}

} // namespace

// Achievements, challenges, experience and season progress advance only through the recorder, and only
// from a first frame: each source of credit, played through without one, gives nothing; with one, its
// credit.
TEST_F(PlayerScreenTest, NoCreditWithoutAFrame) {
    struct Case {
        const char* name;
        std::function<void(bool frame)> play;
        QStringList credited;
    };
    const auto watch = [this](PlayerArgs args, bool frame) {
        auto screen = open(args);
        if (frame) engine->showFrame();
        clock->advance(90s);
        screen->dispose();
    };
    PlayerArgs movedOn = episode(1);
    movedOn.movedOn = true;
    const std::vector<Case> cases{
        {"binge", [&](bool frame) { watch(movedOn, frame); }, {"special binge_series", "session", "achievements"}},
        // The hour of a viewing (early bird at 05:40) and the channels discovered are read from the
        // session the recorder is given: without a session they cannot move.
        {"early bird",
         [&](bool frame) {
             clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(5, 40)));
             watch(movie(), frame);
         },
         {"session", "achievements"}},
        {"new channel", [&](bool frame) { watch(channel(), frame); }, {"watched 101", "session", "achievements"}},
        {"multi-screen",
         [&](bool frame) {
             QList<FakePlayerEngine*> cells;
             MultiScreenController view;
             MultiScreenController::Dependencies d;
             d.engines = [&cells](const EngineConfig& config) -> std::unique_ptr<PlayerEngine> {
                 auto e = std::make_unique<FakePlayerEngine>(config);
                 cells << e.get();
                 return e;
             };
             d.recorder = recorder;
             view.setDependencies(std::move(d));
             runTask(view.start({channel(), movie()}));
             ASSERT_EQ(cells.size(), 2);
             if (frame) {
                 cells[1]->showFrame();
                 cells[0]->showFrame();
             }
         },
         {"special multi_screen"}},
    };
    for (const Case& c : cases) {
        for (bool frame : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (frame ? " with a frame" : " without a frame"));
            recorder->take();
            c.play(frame);
            // What credits: a special event or a channel watched by name, a session and its achievements
            // by kind; the history, the category minutes and the resume point are records, not credit.
            QStringList credited;
            for (const QString& line : recorder->take()) {
                const QString kind = line.section(' ', 0, 0);
                if (kind == "special" || kind == "watched") credited << line;
                else if (kind == "session" || kind == "achievements") credited << kind;
            }
            EXPECT_EQ(credited, frame ? c.credited : QStringList{});
        }
    }
}

// A file played to its end is finished: its next open starts at 0, though the provider declares it two
// hours long and the file lasts 20 s. One that ended and was seeked back into keeps where it stopped.
TEST_F(PlayerScreenTest, AFinishedFileReopensAtTheStart) {
    for (bool seekedBack : {false, true}) {
        SCOPED_TRACE(seekedBack);
        PlayerArgs args = movie();
        args.startPosition = 5;
        auto screen = open(args);
        engine->showFrame();
        clock->advance(15s);
        engine->report(20, 20);
        Q_EMIT engine->endReached();
        if (seekedBack) {
            engine->pause();
            engine->play();
            engine->report(12, 20);
        }
        recorder->take();
        screen->dispose();
        const QStringList log = recorder->take();
        EXPECT_EQ(log.first(), seekedBack ? "position 55 12" : "position 55 0");
        EXPECT_TRUE(log.last().endsWith(seekedBack ? "|Film|12" : "|Film|0")) << log.last().toStdString();
    }
}

TEST_F(PlayerScreenTest, SessionLengthsAndResumePoints) {
    struct Case {
        const char* name;
        PlayerArgs args;
        std::chrono::milliseconds watched;
        double position;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"9.9 s records nothing", channel(), 9900ms, 9.9, {}},
        {"10.0 s: 10 s and 1 minute",
         channel(),
         10000ms,
         10,
         {"session 101|France <b>2</b>|10|live", "category Sport 1", "achievements 101|9|Sport|1|1",
          "history 3|101|live|10|http://tv.example/logo.png|France <b>2</b>|10"}},
        {"61 s: 2 minutes",
         channel(),
         61000ms,
         61,
         {"session 101|France <b>2</b>|61|live", "category Sport 2", "achievements 101|9|Sport|2|1",
          "history 3|101|live|61|http://tv.example/logo.png|France <b>2</b>|61"}},
        {"movie at 10.9 s keeps its resume point",
         movie(),
         30000ms,
         10.9,
         {"session 55|Film|30|vod", "category Films 1", "achievements 55|7|Films|1|0",
          "history 3|55|vod|30|-|Film|10"}},
        {"movie at 11.0 s stores 11",
         movie(),
         30000ms,
         11.0,
         {"position 55 11", "session 55|Film|30|vod", "category Films 1", "achievements 55|7|Films|1|0",
          "history 3|55|vod|30|-|Film|11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open(c.args);
        engine->showFrame();
        recorder->take();
        clock->advance(c.watched);
        engine->position_ = c.position;
        screen->dispose();
        EXPECT_EQ(recorder->take(), c.expected);
    }
}

TEST_F(PlayerScreenTest, WhatIsRecordedFollowsTheItem) {
    // No sub-profile: statistics and achievements, no history.
    subProfile.reset();
    auto screen = open(channel());
    // A channel counts as watched once it shows a picture.
    EXPECT_EQ(recorder->take(), QStringList{});
    engine->showFrame();
    EXPECT_EQ(recorder->take(), QStringList{"watched 101"});
    clock->advance(20s);
    screen->dispose();
    EXPECT_EQ(recorder->take(),
              (QStringList{"session 101|France <b>2</b>|20|live", "category Sport 1", "achievements 101|9|Sport|1|1"}));
    subProfile = 3;

    // A trailer is neither a channel, a movie nor an episode: no session, no history, no lookup.
    screen = open(trailer());
    engine->showFrame();
    clock->advance(20s);
    engine->position_ = 15;
    screen->dispose();
    EXPECT_EQ(recorder->take(), QStringList{});
    EXPECT_EQ(lookups, 0);

    // An episode: "series" under its own id, never a movie position; its category name is looked up.
    screen = open(episode(0));
    engine->showFrame();
    clock->advance(20s);
    engine->position_ = 500;
    screen->dispose();
    EXPECT_EQ(recorder->take(), (QStringList{"session episode:70|Série - Épisode 1|20|series", "category Films 1",
                                             "achievements episode:70|7|Films|1|0",
                                             "history 3|episode:70|series|20|-|Série - Épisode 1|500"}));
    EXPECT_EQ(lookups, 1);
    // The address handed to the engine is the stored one here (no resolver), never a recorded id.
    EXPECT_EQ(engine->opened.last(), "http://tv.example/series/{cred}/0.mkv");
}

TEST_F(PlayerScreenTest, LockedCategoryAsksThePinFirst) {
    locked = {"9"};
    struct Case {
        const char* name;
        PlayerArgs args;
        std::optional<QString> stored;
        int asks;
    };
    PlayerArgs byId = channel();
    byId.categoryId.clear();
    PlayerArgs storedMovie = movie();
    storedMovie.categoryId.clear();
    const std::vector<Case> cases = {
        {"category given", channel(), std::nullopt, 1},
        {"channel read by id", byId, QString("9"), 1},
        {"movie read from its row", storedMovie, QString("9"), 1},
        {"category not locked", movie(), QString("9"), 0},
        {"stored category not locked", byId, QString("4"), 0},
    };
    for (bool accepted : {true, false}) {
        pinAnswer = accepted;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (accepted ? " accepted" : " refused"));
            stored = c.stored;
            pinAsked = 0;
            engine->opened.clear();
            auto screen = open(c.args);
            QSignalSpy leave(screen.get(), &PlayerScreenController::leaveRequested);
            EXPECT_EQ(pinAsked, c.asks);
            const bool plays = c.asks == 0 || accepted;
            EXPECT_EQ(engine->opened.size(), plays ? 1 : 0);
            EXPECT_EQ(screen->hasStartTime(), plays);
            if (plays) engine->showFrame();
            clock->advance(30s);
            screen->dispose();
            const QStringList log = recorder->take();
            if (plays) {
                EXPECT_FALSE(log.isEmpty());
            } else {
                // Refused: nothing played, marked or recorded, and the route goes.
                EXPECT_EQ(log, QStringList{});
            }
        }
    }
    // Unlocked: no PIN and no lookup of the stored row.
    locked.clear();
    pinAsked = 0;
    open(channel())->dispose();
    EXPECT_EQ(pinAsked, 0);
}

TEST_F(PlayerScreenTest, RefusedPinPopsTheRouteOnce) {
    locked = {"9"};
    pinAnswer = false;
    auto screen = std::make_unique<PlayerScreenController>();
    screen->setDependencies(deps());
    screen->setArgs(channel().toVariant());
    QSignalSpy leave(screen.get(), &PlayerScreenController::leaveRequested);
    screen->start();
    EXPECT_EQ(leave.size(), 1);
}

TEST_F(PlayerScreenTest, NextUpCardAppearsNearTheEndAndCancelKeepsItAway) {
    auto screen = open(episode(0));
    engine->report(260, 300); // 40 s left
    EXPECT_FALSE(screen->nextUpShown());
    engine->report(275, 300); // 25 s left
    EXPECT_TRUE(screen->nextUpShown());
    EXPECT_EQ(screen->nextUpTitle(), "Série - Épisode 2");
    screen->cancelNextUp();
    engine->report(276, 300);
    EXPECT_FALSE(screen->nextUpShown());
    // Autoplay still comes at 95 %.
    engine->report(286, 300);
    EXPECT_FALSE(screen->nextUpShown());
    EXPECT_TRUE(screen->controller()->showAutoplayOverlay());

    // The last episode, an index past the list, a short file: no card.
    for (const auto& args : {episode(2), episode(5), episode(0)}) {
        auto other = open(args);
        engine->report(args.episodeIndex == 0 ? 5 : 275, args.episodeIndex == 0 ? 9.5 : 300);
        EXPECT_FALSE(other->nextUpShown());
        EXPECT_FALSE(other->controller()->showAutoplayOverlay());
    }
}

TEST_F(PlayerScreenTest, NextUpCountdownAndPlayNow) {
    for (bool pressNow : {true, false}) {
        SCOPED_TRACE(pressNow ? "Lire maintenant at 7 s" : "countdown runs out");
        auto screen = open(episode(0));
        QSignalSpy replace(screen.get(), &PlayerScreenController::replaceRequested);
        engine->report(275, 300);
        clock->advance(3s);
        EXPECT_EQ(screen->nextUpCountdown(), 7);
        EXPECT_TRUE(replace.isEmpty());
        if (pressNow) screen->playNextNow();
        else clock->advance(7s);
        ASSERT_EQ(replace.size(), 1);
        clock->advance(20s);
        EXPECT_EQ(replace.size(), 1);
        const auto next = PlayerArgs::fromVariant(replace.first().first());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->episodeIndex, 1);
        EXPECT_EQ(next->episodeId, "71");
        EXPECT_EQ(next->episodes.size(), 3u);
        EXPECT_FALSE(next->startPosition);
    }
}

namespace {
// The address comes back once the gate says so.
QCoro::Task<QString> heldUntil(ClockTimer* gate, QString address) {
    co_await qCoro(gate, &ClockTimer::timeout);
    co_return address;
}
// The PIN pad accepts once the gate says so.
QCoro::Task<bool> acceptedWhen(ClockTimer* gate) {
    co_await qCoro(gate, &ClockTimer::timeout);
    co_return true;
}
} // namespace

// The shared player still holds a movie that played to its end (20 s of 20) when an episode's screen
// opens, and may still say something of it before the episode's own open: the screen takes none of it.
// No next-up card, no autoplay, no end and no length until the episode's own length arrives.
TEST_F(PlayerScreenTest, AFileOpenedAfterAFinishedOneStartsFromItsOwnFigures) {
    engine->startsEmpty = true;
    struct Case {
        const char* name;
        std::function<void()> before; // what the player says while the episode's address is resolved
    };
    const Case cases[] = {
        {"nothing more", [] {}},
        {"its last second", [this] { engine->report(19, 20); }},
        {"its end again", [this] { Q_EMIT engine->endReached(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto finished = open(movie());
            engine->showFrame();
            engine->report(20, 20);
            Q_EMIT engine->endReached();
        }
        const std::unique_ptr<ClockTimer> resolved = clock->createTimer();
        auto d = deps();
        d.resolve = [gate = resolved.get()](QString address) { return heldUntil(gate, std::move(address)); };
        PlayerScreenController screen;
        screen.setDependencies(d);
        screen.setArgs(episode(0).toVariant());
        QSignalSpy replace(&screen, &PlayerScreenController::replaceRequested);
        screen.start();
        c.before();
        const auto figures = [&] {
            return QString("%1/%2 ended=%3 nextUp=%4 autoplay=%5 loading=%6")
                .arg(screen.position())
                .arg(screen.duration())
                .arg(screen.ended())
                .arg(screen.nextUpShown())
                .arg(screen.controller()->showAutoplayOverlay())
                .arg(screen.loading());
        };
        EXPECT_EQ(figures(), "0/0 ended=0 nextUp=0 autoplay=0 loading=1");

        const int opens = engine->opened.size();
        Q_EMIT resolved->timeout();
        ASSERT_TRUE(spinUntil([&] { return engine->opened.size() == opens + 1; }));
        EXPECT_EQ(figures(), "0/0 ended=0 nextUp=0 autoplay=0 loading=1");
        clock->advance(30s);
        EXPECT_TRUE(replace.isEmpty());

        // Its own length: the card comes 25 s before its own end.
        engine->duration_ = 300;
        Q_EMIT engine->durationChanged(300);
        engine->showFrame();
        engine->report(275, 300);
        EXPECT_EQ(figures(), "275/300 ended=0 nextUp=1 autoplay=0 loading=0");
        screen.cancelNextUp();
    }
}

// A movie left while its address was still being resolved keeps its own resume point: the position the
// player still held was the file before's.
TEST_F(PlayerScreenTest, AMovieLeftBeforeItsOpenTakesNoResumePointFromTheFileBefore) {
    {
        auto before = open(movie());
        engine->showFrame();
        engine->report(1500, 5400);
        clock->advance(20s);
    }
    recorder->take();
    const std::unique_ptr<ClockTimer> resolved = clock->createTimer();
    auto d = deps();
    d.resolve = [gate = resolved.get()](QString address) { return heldUntil(gate, std::move(address)); };
    PlayerArgs other = movie();
    other.vodId = "56";
    PlayerScreenController screen;
    screen.setDependencies(d);
    screen.setArgs(other.toVariant());
    screen.start();
    clock->advance(20s);
    const int opens = engine->opened.size();
    screen.dispose();
    EXPECT_EQ(recorder->take(), QStringList{});
    // The address comes back after the screen is gone: nothing opens.
    Q_EMIT resolved->timeout();
    drainEvents(20);
    EXPECT_EQ(engine->opened.size(), opens);
}

// Until its first picture the screen says it is loading; each time the player gives up on a stream that
// stayed silent for 15 s and opens it again, the screen says so, until a picture comes.
TEST_F(PlayerScreenTest, ASilentStreamSaysItIsLoadingAndWhatThePlayerDoes) {
    auto screen = open(movie());
    EXPECT_TRUE(screen->loading());
    engine->setBuffering(true);
    const int opens = engine->opened.size();
    clock->advance(14s);
    EXPECT_EQ(screen->stalledReopens(), 0);
    clock->advance(1s);
    EXPECT_EQ(engine->opened.size(), opens + 1);
    EXPECT_EQ(screen->stalledReopens(), 1);
    clock->advance(15s);
    EXPECT_EQ(screen->stalledReopens(), 2);
    EXPECT_TRUE(screen->loading());
    EXPECT_EQ(S::of()->streamReopened(2), QString::fromUtf8("Rien reçu en 15 s : flux rouvert (essai 2)"));
    engine->setBuffering(false);
    engine->showFrame();
    EXPECT_FALSE(screen->loading());
    EXPECT_EQ(screen->stalledReopens(), 0);
}

// Before its file opens, while the address is resolved or behind the parental PIN, the screen already
// says it is loading, and says so to whoever shows it.
TEST_F(PlayerScreenTest, TheScreenIsLoadingBeforeItsFileOpens) {
    const std::unique_ptr<ClockTimer> gate = clock->createTimer();
    for (const bool behindPin : {false, true}) {
        SCOPED_TRACE(behindPin ? "PIN asked" : "address resolved");
        auto d = deps();
        if (behindPin) {
            locked = {"9"};
            d.askParentalPin = [g = gate.get()] { return acceptedWhen(g); };
        } else {
            d.resolve = [g = gate.get()](QString address) { return heldUntil(g, std::move(address)); };
        }
        PlayerScreenController screen;
        screen.setDependencies(d);
        screen.setArgs(channel().toVariant());
        QSignalSpy told(&screen, &PlayerScreenController::loadingChanged);
        const int opens = engine->opened.size();
        screen.start();
        EXPECT_EQ(engine->opened.size(), opens);
        EXPECT_TRUE(screen.loading());
        EXPECT_FALSE(told.isEmpty());
        Q_EMIT gate->timeout();
        drainEvents(20);
        EXPECT_EQ(engine->opened.size(), opens + 1);
        EXPECT_TRUE(screen.loading());
        screen.dispose();
        locked.clear();
    }
}

// A next episode opens on a player that already plays: its screen keeps the display awake from its start,
// while the screen before lets go of its own hold as it goes.
TEST_F(PlayerScreenTest, TheNextEpisodeKeepsTheDisplayAwake) {
    struct Awake final : DisplayAwake {
        void hold(bool on) override { held = on; }
        bool held = false;
    };
    const auto screenWith = [this](const PlayerArgs& args, std::shared_ptr<Awake> awake) {
        auto screen = std::make_unique<PlayerScreenController>();
        auto d = deps();
        d.displayAwake = std::move(awake);
        screen->setDependencies(d);
        screen->setArgs(args.toVariant());
        screen->start();
        return screen;
    };
    const auto before = std::make_shared<Awake>(), next = std::make_shared<Awake>();
    auto outgoing = screenWith(episode(0), before);
    QSignalSpy replace(outgoing.get(), &PlayerScreenController::replaceRequested);
    engine->showFrame();
    EXPECT_TRUE(before->held);
    outgoing->moveToEpisode(1);
    ASSERT_EQ(replace.size(), 1);
    auto incoming = screenWith(*PlayerArgs::fromVariant(replace.first().first()), next);
    outgoing->dispose();
    EXPECT_FALSE(before->held);
    EXPECT_TRUE(next->held);
    engine->pause();
    EXPECT_FALSE(next->held);
}

TEST_F(PlayerScreenTest, NothingCountsDownOverAnError) {
    auto screen = open(episode(0));
    QSignalSpy replace(screen.get(), &PlayerScreenController::replaceRequested);
    engine->showFrame();
    engine->report(286, 300); // the next-up card and the autoplay card are both due
    ASSERT_TRUE(screen->nextUpShown() || screen->controller()->showAutoplayOverlay());
    Q_EMIT engine->playbackBroken("tcp: connection reset");
    ASSERT_TRUE(screen->failed());
    EXPECT_FALSE(screen->nextUpShown());
    EXPECT_FALSE(screen->controller()->showAutoplayOverlay());
    clock->advance(30s);
    EXPECT_TRUE(replace.isEmpty());
}

TEST_F(PlayerScreenTest, MoveRecordsTheOutgoingEpisodeAndLeavesTheNextPlaying) {
    auto outgoing = open(episode(0));
    QSignalSpy replace(outgoing.get(), &PlayerScreenController::replaceRequested);
    engine->showFrame();
    clock->advance(100s);
    engine->report(290, 300);
    outgoing->moveToEpisode(1);
    ASSERT_EQ(replace.size(), 1);
    EXPECT_TRUE(PlayerArgs::fromVariant(replace.first().first())->movedOn);

    // As the router does: the incoming screen opens first, the outgoing one is disposed after.
    clock->advance(2s);
    auto incoming = open(*PlayerArgs::fromVariant(replace.first().first()));
    engine->report(0, 300);
    outgoing->dispose();
    EXPECT_EQ(recorder->take(), (QStringList{"session episode:70|Série - Épisode 1|100|series", "category Films 2",
                                             "achievements episode:70|7|Films|2|0",
                                             "history 3|episode:70|series|100|-|Série - Épisode 1|290"}));
    EXPECT_EQ(engine->stops, 0);
    EXPECT_EQ(engine->opened.last(), "http://tv.example/series/{cred}/1.mkv");
    // The episode moved on to is one more of a binge once it shows a picture, and the page under the
    // player learns it is the one playing.
    EXPECT_EQ(playback->currentArgs()->episodeId, "70");
    engine->showFrame();
    EXPECT_EQ(recorder->take(), QStringList{"special binge_series"});
    EXPECT_EQ(playback->currentArgs()->episodeId, "71");
    incoming->dispose();
    EXPECT_EQ(engine->stops, 1);
}

TEST_F(PlayerScreenTest, ResumePointGoesWithTheOpenAndItsRetry) {
    PlayerArgs args = movie();
    args.startPosition = 300;
    auto screen = open(args);
    // No seek after the fact: the engine opens at the point, so no frame from 0 is ever shown.
    clock->advance(3s);
    Q_EMIT engine->fileLoaded();
    EXPECT_TRUE(engine->seeks.isEmpty());
    EXPECT_EQ(engine->starts.last(), 300);
    // A retry opens at the same point (as every other form of an address does).
    for (int i = 0; i < 10 && !screen->failed(); ++i) Q_EMIT engine->loadFailed("dead");
    ASSERT_TRUE(screen->failed());
    screen->retry();
    for (double start : engine->starts) EXPECT_EQ(start, 300);
    EXPECT_GE(engine->starts.size(), 2); // the open and the retry

    PlayerArgs atZero = movie();
    atZero.startPosition = 0;
    auto fresh = open(atZero);
    EXPECT_EQ(engine->starts.last(), 0);
}

TEST_F(PlayerScreenTest, OnlyTimeWithAPictureThatPlaysCounts) {
    // A load that never shows a frame records nothing, however long the screen stays.
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "every form failed" : "still loading");
        auto screen = open(channel());
        clock->advance(293s);
        if (fails)
            for (int i = 0; i < 10 && !screen->failed(); ++i) Q_EMIT engine->loadFailed("dead");
        clock->advance(60s);
        screen->dispose();
        EXPECT_EQ(recorder->take(), QStringList{});
    }

    // From the first frame; a pause, an error and the end stop the count.
    auto screen = open(movie());
    clock->advance(5s); // loading
    engine->showFrame();
    clock->advance(20s);
    engine->pause();
    clock->advance(100s);
    engine->play();
    clock->advance(5s);
    Q_EMIT engine->endReached();
    EXPECT_TRUE(screen->ended());
    EXPECT_FALSE(screen->failed());
    clock->advance(100s);
    EXPECT_EQ(screen->watchedSeconds(), 25);
    // A seek back from the end that plays on counts again, until the stream breaks.
    engine->pause();
    engine->play();
    EXPECT_FALSE(screen->ended());
    clock->advance(7s);
    Q_EMIT engine->playbackBroken("tcp: connection reset");
    EXPECT_TRUE(screen->failed());
    clock->advance(100s);
    EXPECT_EQ(screen->watchedSeconds(), 32);
    recorder->take();
    screen->dispose();
    EXPECT_EQ(recorder->take().value(0), "session 55|Film|32|vod");
}

TEST_F(PlayerScreenTest, PosterFadesAfterFourSecondsEvenWhileBuffering) {
    PlayerArgs args = movie();
    args.posterUrl = "http://img/p.jpg";
    args.heroTag = "poster_55";
    auto screen = open(args);
    engine->setBuffering(true);
    EXPECT_TRUE(screen->posterVisible());
    clock->advance(3900ms);
    EXPECT_TRUE(screen->posterVisible());
    clock->advance(100ms);
    EXPECT_FALSE(screen->posterVisible());

    auto early = open(args);
    engine->setBuffering(true);
    engine->setBuffering(false);
    EXPECT_FALSE(early->posterVisible());

    args.heroTag.clear();
    EXPECT_FALSE(open(args)->posterVisible());
}

TEST_F(PlayerScreenTest, FinalFailureOffersRetry) {
    auto screen = open(channel());
    engine->setBuffering(true);
    // Every fallback form fails in turn; the last failure is final.
    for (int i = 0; i < 10 && !screen->failed(); ++i) Q_EMIT engine->loadFailed("refused");
    ASSERT_TRUE(screen->failed());
    // The user's language, never the engine's English; the engine's words stay for the details.
    EXPECT_EQ(screen->errorText(), S::of()->cannotOpenStream());
    EXPECT_EQ(screen->errorDetail(), "refused");
    const auto opened = engine->opened.size();
    screen->retry();
    EXPECT_FALSE(screen->failed());
    EXPECT_GT(engine->opened.size(), opened);
}

TEST_F(PlayerScreenTest, KeysThePlayerUsesStayWithIt) {
    auto screen = open(channel());
    QSignalSpy leave(screen.get(), &PlayerScreenController::leaveRequested);
    EXPECT_TRUE(screen->handleKey(Qt::Key_F11, 0, false, true));
    // Opening starts the shared player playing; Space pauses it.
    EXPECT_TRUE(engine->playing_);
    EXPECT_TRUE(screen->handleKey(Qt::Key_Space, 0, false, true));
    EXPECT_FALSE(engine->playing_);
    EXPECT_FALSE(screen->handleKey(Qt::Key_Tab, 0, false, true));
    EXPECT_TRUE(leave.isEmpty());
    EXPECT_TRUE(screen->handleKey(Qt::Key_Escape, 0, false, true));
    EXPECT_TRUE(screen->handleKey(Qt::Key_Escape, 0, false, false));
    EXPECT_EQ(leave.size(), 1);
}

TEST_F(PlayerScreenTest, EnteringPipIsAnAchievementEvent) {
    auto screen = open(channel());
    recorder->take();
    screen->togglePip();
    EXPECT_TRUE(screen->pipActive());
    EXPECT_EQ(recorder->take(), QStringList{"special pip_mode"});
    screen->togglePip();
    EXPECT_EQ(recorder->take(), QStringList{});
    screen->togglePip();
    screen->dispose();
    EXPECT_FALSE(inPip);
}

TEST_F(PlayerScreenTest, SpeedLongPressAndTap) {
    auto screen = open(movie());
    for (int i = 0; i < 3; ++i) screen->cycleSpeed();
    EXPECT_EQ(screen->rate(), 4.0);
    screen->resetSpeed();
    EXPECT_EQ(screen->rate(), 1.0);
    screen->cycleSpeed();
    EXPECT_EQ(screen->rate(), 1.5);
}

TEST_F(PlayerScreenTest, BufferHealthLevels) {
    struct Case {
        std::chrono::milliseconds buffering;
        int level;
    };
    for (const Case& c : {Case{1900ms, 0}, Case{2500ms, 1}, Case{5500ms, 2}}) {
        SCOPED_TRACE(c.buffering.count());
        auto screen = open(channel());
        engine->setBuffering(true);
        clock->advance(c.buffering);
        EXPECT_EQ(screen->healthLevel(), c.level);
        engine->setBuffering(false);
        EXPECT_EQ(screen->healthLevel(), 0);
    }
    // A long pause is not buffering: no spinner and no slow connection.
    auto screen = open(channel());
    engine->setPlaying(true);
    screen->togglePlayPause();
    clock->advance(20s);
    EXPECT_FALSE(screen->buffering());
    EXPECT_EQ(screen->healthLevel(), 0);
}

TEST(PlayerFigures, TimesAndStreamLabels) {
    struct Time {
        double seconds;
        const char* text;
    };
    for (const Time& t : {Time{3725, "1:02:05"}, Time{65, "01:05"}, Time{0, "00:00"}, Time{59.9, "00:59"}}) {
        SCOPED_TRACE(t.seconds);
        EXPECT_EQ(PlayerScreenController::formatTime(t.seconds), t.text);
    }
    struct Info {
        double video, audio;
        int width, height;
        const char* bitrate;
        const char* resolution;
        StreamInfo::Signal signal;
    };
    using S = StreamInfo::Signal;
    for (const Info& i :
         {Info{1800, 200, 1920, 1080, "2.0 Mbps", "1080p", S::TwoBars},
          Info{999.6, 0, 1280, 1079, "1000 kbps", "720p", S::OneBar},
          Info{900, 100, 640, 360, "1.0 Mbps", "640x360", S::OneBar},
          Info{12000, 345, 3840, 2160, "12.3 Mbps", "4K", S::Full}, Info{499, 0, 0, 0, "499 kbps", "—", S::NoBars},
          Info{500, 0, 720, 480, "500 kbps", "480p", S::OneBar}, Info{0, 0, 1920, 1080, "—", "1080p", S::Off}}) {
        SCOPED_TRACE(i.bitrate);
        StreamInfo info;
        info.videoBitrateKbps = i.video;
        info.audioBitrateKbps = i.audio;
        info.width = i.width;
        info.height = i.height;
        EXPECT_EQ(info.bitrateLabel(), i.bitrate);
        EXPECT_EQ(info.resolutionLabel(), i.resolution);
        EXPECT_EQ(info.signal(), i.signal);
    }
}
