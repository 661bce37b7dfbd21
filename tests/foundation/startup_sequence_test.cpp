/*
 * Runs the start-up sequence on recorded steps and a fake clock, then compares the order in which
 * the steps began and ended. Each test swaps one or two steps for failing, slow or hook-driven
 * ones and checks whether start-up goes on, stops or shows the database page. The last tests run
 * the backend services by themselves, where errors end in the log, and check the hooks that the
 * real container binds. Time moves only when a test advances the clock, so a sequence has to be
 * started first and then pushed forward.
 */
#include "core/di/service_locator.h"
#include "core/di/startup_hooks.h"
#include "core/di/startup_sequence.h"
#include "core/errors/exceptions.h"
#include "support/configured_container.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Steps that record their names; awaited steps take a second of fake time so an order mistake shows.
struct Recorder {
    FakeClock clock;
    QStringList order;

    std::function<void()> sync(const QString& name) {
        // The step keeps a pointer to this Recorder, which must therefore stay in place and
        // outlive the sequence.
        return [this, name] { order << name; };
    }
    std::function<QCoro::Task<>()> async(const QString& name) {
        // Leaves two marks, one on each side of the delay. If the sequence did not await the
        // container step, "migrate>" would land between "container>" and "container<". The
        // captures live in the lambda and not in the coroutine, so the stored function must
        // survive until the delay is over.
        return [this, name]() -> QCoro::Task<> {
            order << name + ">";
            co_await clock.delay(1s);
            order << name + "<";
        };
    }

    // Leaves openDatabase and showDatabaseError unset; the database test fills them in.
    StartupSequence::Steps steps() {
        StartupSequence::Steps s;
        s.initMediaLibrary = sync("media");
        s.configureDependencies = async("container");
        s.migratePasswords = async("migrate");
        s.initStealth = async("stealth");
        s.initVisualFilters = sync("filters");
        s.initCollections = sync("collections");
        s.startInactivity = sync("inactivity");
        s.initTvDetector = async("tv");
        s.initWindowManager = async("wm");
        s.prepareWindow = async("window");
        s.startBackendServices = sync("backend");
        s.installErrorHooks = sync("hooks");
        s.runRootView = sync("root");
        return s;
    }

    void run(StartupSequence& sequence) {
        auto run = startTask(sequence.run());
        // The six awaited steps take one fake second each, so 20 turns are ample, and a sequence
        // that hangs ends as a failure instead of an endless loop.
        for (int i = 0; i < 20 && !run->done; ++i) clock.advance(1s);
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(run->done);
        ASSERT_FALSE(run->error) << errorText(run->error).toStdString();
    }
};

} // namespace

TEST(StartupSequence, RunsTheStepsInOrderAwaitingEachAsyncOne) {
    Recorder r;
    StartupSequence sequence(r.steps());
    r.run(sequence);
    EXPECT_EQ(r.order, QStringList({"media", "container>", "container<", "migrate>", "migrate<", "stealth>", "stealth<",
                                    "filters", "collections", "inactivity", "tv>", "tv<", "wm>", "wm<", "window>",
                                    "window<", "backend", "hooks", "root"}));
}

TEST(StartupSequence, AFailedPasswordMoveIsLoggedOnceAndStartUpGoesOn) {
    Recorder r;
    auto steps = r.steps();
    steps.migratePasswords = []() -> QCoro::Task<> {
        throw std::runtime_error("base verrouillée");
        // Never reached, but it makes the lambda a coroutine: the exception is then kept in the
        // task and comes out where the sequence awaits it, not from the call itself.
        co_return;
    };
    StartupSequence sequence(steps);
    LogCapture log;
    r.run(sequence);
    EXPECT_EQ(log.count("[SECURITY] Password migration deferred: "), 1);
    EXPECT_TRUE(log.lines().contains("[SECURITY] Password migration deferred: base verrouillée"));
    EXPECT_EQ(r.order.last(), "root");
}

TEST(StartupSequence, OtherFailuresStopStartUp) {
    Recorder r;
    auto steps = r.steps();
    steps.initStealth = []() -> QCoro::Task<> {
        throw std::runtime_error("x");
        co_return;
    };
    StartupSequence sequence(steps);
    // Driven by hand, because Recorder::run() asserts that the sequence ends without an error.
    auto run = startTask(sequence.run());
    for (int i = 0; i < 20 && !run->done; ++i) r.clock.advance(1s);
    EXPECT_TRUE(errorOf<std::runtime_error>(*run));
    // The step right after the failed one; root, checked next, is the last of all.
    EXPECT_FALSE(r.order.contains("filters"));
    EXPECT_FALSE(r.order.contains("root"));
}

TEST(StartupSequence, HooksBoundAfterTheStepsAreBuiltAreUsed) {
    Recorder r;
    StartupHooks hooks;
    // The hooks are still empty here and get bound only while configureDependencies runs, so the
    // steps have to look them up when called. Functions copied at this point would stay empty, and
    // "migrate<" would never be recorded.
    auto steps = StartupSequence::withHooks(r.steps(), hooks);
    steps.configureDependencies = [&]() -> QCoro::Task<> {
        // configureDependencies binds the hooks of the services it registers.
        hooks.migratePasswords = r.async("migrate");
        hooks.initCollections = r.sync("collections");
        co_return;
    };
    StartupSequence sequence(steps);
    r.run(sequence);
    EXPECT_TRUE(r.order.contains("migrate<"));
    EXPECT_TRUE(r.order.contains("collections"));
    EXPECT_FALSE(r.order.contains("stealth>")); // unbound: skipped
    EXPECT_EQ(r.order.last(), "root");
}

TEST(StartupSequence, AnUnreadableDatabaseShowsItsPageAndStartsNothingThatReadsIt) {
    struct Case {
        const char* name;
        std::function<void()> fail; // how the open fails
        QStringList tail;           // what start-up does after the container
        const char* logLine;
    };
    // An unreadable file skips everything from the password move to the TV detector, as well as
    // the backend services, and the page takes the place of the root view. The window steps still
    // run before the page is shown. A locked file only adds a log line, and the full order
    // follows.
    const std::vector<Case> cases{
        {"not a database",
         [] { throw UnreadableDatabaseException(26, "file is not a database", "/d/korvalune.db"); },
         {"wm>", "wm<", "window>", "window<", "hooks", "page /d/korvalune.db (file is not a database)"},
         "[DB] The database cannot be opened, the app is not started: /d/korvalune.db (file is not a database). The "
         "file "
         "was left untouched."},
        // Another program holds the file: it is not the file's fault, the app starts as it always did.
        {"busy",
         [] { throw SqliteException(5, "database is locked"); },
         {"migrate>", "migrate<", "stealth>", "stealth<", "filters", "collections", "inactivity", "tv>", "tv<", "wm>",
          "wm<", "window>", "window<", "backend", "hooks", "root"},
         "[DB] The database did not open: SqliteException(5): database is locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        auto steps = r.steps();
        steps.openDatabase = [fail = c.fail]() -> QCoro::Task<> {
            fail();
            co_return;
        };
        // Recorded in the same list as the steps, so the comparison also fixes when the page
        // appears: after the error hooks.
        steps.showDatabaseError = [&r](const UnreadableDatabaseException& e) {
            r.order << QStringLiteral("page %1 (%2)").arg(e.path(), e.sqliteMessage());
        };
        StartupSequence sequence(steps);
        LogCapture log;
        r.run(sequence);
        EXPECT_EQ(r.order, QStringList({"media", "container>", "container<"}) + c.tail);
        EXPECT_EQ(log.lines().count(c.logLine), 1) << log.lines().join("\n").toStdString();
        // The password move succeeds in the busy case and never starts in the other, so neither
        // may log a deferral.
        EXPECT_EQ(log.count("[SECURITY]"), 0);
    }
}

TEST(StartupSequence, BackendServicesAreNotAwaited) {
    Recorder r;
    StartupHooks hooks;
    bool checked = false;
    bool syncStarted = false;
    hooks.isAccountAuthenticated = [&]() -> QCoro::Task<bool> {
        co_await r.clock.delay(30s); // the account service is slow or unreachable
        co_return true;
    };
    hooks.startPeriodicSync = [&] { syncStarted = true; };
    hooks.checkForUpdate = [&]() -> QCoro::Task<> {
        checked = true;
        co_return;
    };
    auto steps = r.steps();
    // The returned task is dropped, so the sequence has nothing to wait for; QCoro starts a
    // coroutine at once and lets it run on without its task.
    steps.startBackendServices = [&] { initBackendServices(hooks); };
    StartupSequence sequence(steps);
    LogCapture log;
    auto run = startTask(sequence.run());
    // Enough for the six one-second steps, but too short for the 30-second answer. The second
    // advance brings the total to 40 seconds, past the latest moment the answer can be due.
    r.clock.advance(10s);
    EXPECT_TRUE(run->done); // the first screen is handed over while the account service has not answered
    EXPECT_FALSE(syncStarted);
    r.clock.advance(30s);
    EXPECT_TRUE(syncStarted);
    EXPECT_TRUE(checked);
    EXPECT_EQ(log.count("[MAIN] SyncService started (user authenticated)"), 1);
}

TEST(BackendServices, SignedOutStartsNoSyncButChecksForUpdates) {
    StartupHooks hooks;
    bool checked = false;
    bool syncStarted = false;
    hooks.isAccountAuthenticated = []() -> QCoro::Task<bool> { co_return false; };
    hooks.startPeriodicSync = [&] { syncStarted = true; };
    hooks.checkForUpdate = [&]() -> QCoro::Task<> {
        checked = true;
        co_return;
    };
    LogCapture log;
    runTask(initBackendServices(hooks));
    EXPECT_FALSE(syncStarted);
    EXPECT_TRUE(checked);
    EXPECT_EQ(log.count("[MAIN] SyncService started"), 0);
}

TEST(BackendServices, ErrorsAreLoggedAndSwallowed) {
    struct Case {
        bool failAuth;
        bool failUpdate;
    };
    // One failure at a time, so the single log line expected below can be tied to the hook that
    // threw.
    for (const auto c : {Case{true, false}, Case{false, true}}) {
        StartupHooks hooks;
        hooks.isAccountAuthenticated = [c]() -> QCoro::Task<bool> {
            if (c.failAuth) throw NetworkException("Serveur injoignable");
            co_return false;
        };
        hooks.checkForUpdate = [c]() -> QCoro::Task<> {
            if (c.failUpdate) throw NetworkException("Serveur injoignable");
            co_return;
        };
        LogCapture log;
        EXPECT_NO_THROW(runTask(initBackendServices(hooks)));
        // Lets queued events run before the count, so that a second, late message would be
        // noticed.
        drainEvents();
        EXPECT_EQ(log.lines().count("[MAIN] Backend services init deferred: NetworkException: Serveur injoignable"), 1);
    }
}

// The other tests bind the hooks by hand: this one holds the composition root to binding every one, so a
// step it forgot to bind cannot start as a silent no-op.
TEST(StartupSequence, TheCompositionRootBindsEveryHook) {
    ConfiguredContainer app;
    const StartupHooks& hooks = app.hooks;
    // An unbound std::function converts to false. The hooks are listed by hand, so one added to
    // StartupHooks is covered only once it has its own line here.
    EXPECT_TRUE(hooks.migratePasswords);
    EXPECT_TRUE(hooks.loadParentalControl);
    EXPECT_TRUE(hooks.initStealth);
    EXPECT_TRUE(hooks.initVisualFilters);
    EXPECT_TRUE(hooks.initCollections);
    EXPECT_TRUE(hooks.isAccountAuthenticated);
    EXPECT_TRUE(hooks.startPeriodicSync);
    EXPECT_TRUE(hooks.checkForUpdate);
}
