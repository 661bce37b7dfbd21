/*
 * Drives the sign-in state machine with a fake profile repository and a counting provider session,
 * and checks the exact sequence of states each event emits. An event passes through the bloc to
 * the use cases, which share one fake repository, and the outcome comes back as state changes
 * recorded by the fixture. The usual path is validating, then profileAdded for a new profile, then
 * authenticated; a failure ends in error with the stored profiles still listed. Events are queued
 * and handled one at a time, so tests wait until the bloc is idle, or hold a gate to look at it
 * midway.
 */
#include "features/auth/presentation/auth_bloc.h"

#include "fake_profile_repository.h"
#include "features/auth/domain/add_profile_use_case.h"
#include "features/auth/domain/delete_profile_use_case.h"
#include "features/auth/domain/get_profiles_use_case.h"
#include "features/auth/domain/validate_profile_use_case.h"
#include "features/auth/presentation/provider_session.h"
#include "features/auth/presentation/quick_connect.h"
#include "core/database/database_exception.h"
#include "core/errors/exceptions.h"
#include "l10n/s.h"
#include "platform/deployment_config.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <sqlite3.h>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using K = AuthState::Kind;

// Counts the calls instead of dropping anything, so a test can tell that a profile switch
// invalidated the provider.
class FakeProviderSession final : public ProviderSession {
public:
    void invalidate() override { ++invalidations; }
    int invalidations = 0;
};

class AuthBlocTest : public ::testing::Test {
protected:
    // All four use cases get the same repository, so a profile stored by one is seen by the others
    // and by the test. The last constructor argument is the live reset callback, replaced here by
    // a counter.
    void SetUp() override {
        repo = std::make_shared<FakeProfileRepository>();
        providers = std::make_shared<FakeProviderSession>();
        bloc = std::make_unique<AuthBloc>(
            std::make_shared<GetProfilesUseCase>(repo), std::make_shared<AddProfileUseCase>(repo),
            std::make_shared<DeleteProfileUseCase>(repo), std::make_shared<ValidateProfileUseCase>(repo), providers,
            [this] { ++liveResets; });
        // Connected before any event is sent, so no emitted state is missed; the initial state is
        // not emitted and has to be read from state().
        QObject::connect(bloc.get(), &AuthBloc::stateChanged, [this](const AuthState& s) { states.push_back(s); });
    }

    // Sends the event, waits until every queued event is handled, returns the kinds emitted by it.
    std::vector<K> send(AuthEvent e) {
        // Cleared first, so that the result and states[0], states[1] belong to this event only.
        states.clear();
        bloc->add(std::move(e));
        // An EXPECT because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
        std::vector<K> kinds;
        for (const auto& s : states) kinds.push_back(s.kind());
        return kinds;
    }

    std::shared_ptr<FakeProfileRepository> repo;
    std::shared_ptr<FakeProviderSession> providers;
    std::unique_ptr<AuthBloc> bloc;
    std::vector<AuthState> states;
    int liveResets = 0;
};

TEST_F(AuthBlocTest, StartListsStoredProfilesOrUnauthenticated) {
    // Before the first event the bloc is in checking, which is neither signed in nor signed out.
    EXPECT_EQ(bloc->state().kind(), K::checking);
    EXPECT_EQ(send(AuthStarted{}), std::vector<K>({K::unauthenticated}));

    repo->insert("A", "http://a", "u", "p", ProviderType::xtream);
    repo->insert("B", "http://b", "u", "p", ProviderType::m3u);
    EXPECT_EQ(send(AuthStarted{}), std::vector<K>({K::profilesLoaded}));
    ASSERT_EQ(bloc->state().profiles().size(), 2);
    EXPECT_EQ(bloc->state().profiles()[0].name, "B") << "newest first";
    EXPECT_TRUE(send(AuthStarted{}).empty()) << "an equal state is not emitted again";
}

TEST_F(AuthBlocTest, AddingProfilesOfEachKind) {
    EXPECT_EQ(send(AuthXtreamProfileAdded{"X", "http://x", "u", "p"}),
              std::vector<K>({K::validating, K::profileAdded, K::authenticated}));
    EXPECT_EQ(bloc->state().profile()->name, "X");
    EXPECT_TRUE(bloc->state().profile()->isActive);
    EXPECT_EQ(send(AuthM3UProfileAdded{"M", "http://m/list.m3u"}),
              std::vector<K>({K::validating, K::profileAdded, K::authenticated}));
    // The lists in the fake grow over the whole test, so a single entry here shows that the Xtream
    // profile was validated and the M3U one, added after it, was not.
    EXPECT_EQ(repo->validatedUrls, QStringList({"http://x"})) << "M3U has no account to validate";
    EXPECT_EQ(repo->checkedPlaylists, QStringList({"http://m/list.m3u"})) << "its playlist is fetched first";
    EXPECT_EQ(send(AuthFastOgtProfileAdded{"F", "https://f", "u", "p"}),
              std::vector<K>({K::validating, K::profileAdded, K::authenticated}));
    EXPECT_EQ(repo->checkedFastOgt, QStringList({"https://f"})) << "its server signs the account in first";
}

TEST_F(AuthBlocTest, FailedXtreamValidationStoresNothing) {
    // The fake refuses this address with the given text; the test below expects that text
    // unchanged, with no prefix.
    repo->failingUrls["http://x"] = "Timeout : le serveur ne répond pas";
    EXPECT_EQ(send(AuthXtreamProfileAdded{"X", "http://x", "u", "p"}), std::vector<K>({K::validating, K::error}));
    EXPECT_EQ(bloc->state().message(), "Timeout : le serveur ne répond pas") << "a failure shows its message";
    EXPECT_TRUE(repo->profiles.isEmpty());
}

TEST_F(AuthBlocTest, ARefusedPlaylistStoresNothingAndSaysWhy) {
    using R = PlaylistRefused::Reason;
    // Each refusal reason has its own localized sentence. The same address is refused again on
    // each pass, with the new reason replacing the previous one.
    const std::pair<R, QString> cases[] = {
        {R::scheme, S::of()->m3uSchemeRefused()},
        {R::empty, S::of()->m3uEmptyAnswer()},
        {R::notPlaylist, S::of()->m3uNotAPlaylist()},
        {R::noChannel, S::of()->m3uNoChannel()},
    };
    for (const auto& [reason, text] : cases) {
        repo->refusedPlaylists["http://m/list.m3u"] = reason;
        EXPECT_EQ(send(AuthM3UProfileAdded{"M", "http://m/list.m3u"}), std::vector<K>({K::validating, K::error}));
        EXPECT_EQ(bloc->state().message(), text);
        send(AuthErrorCleared{});
    }
    EXPECT_TRUE(repo->profiles.isEmpty());
    // A playlist that cannot be fetched at all is a different failure from a refused one: it has
    // no reason to translate, so its own text is shown.
    repo->failingPlaylists["http://down/list.m3u"] = "Connexion impossible.";
    EXPECT_EQ(send(AuthM3UProfileAdded{"M", "http://down/list.m3u"}), std::vector<K>({K::validating, K::error}));
    EXPECT_EQ(bloc->state().message(), "Connexion impossible.");
    EXPECT_TRUE(repo->profiles.isEmpty());
}

TEST_F(AuthBlocTest, ARefusedFastOgtSignInStoresNothingAndSaysWhy) {
    using R = SignInRefused::Reason;
    // The reasons keep apart cases a user would act on differently, such as a server reachable
    // only without https or one that speaks Xtream instead.
    const std::pair<R, QString> cases[] = {
        {R::credentialsRefused, S::of()->failureAuth()}, {R::serverError, S::of()->failureServer()},
        {R::unreachable, S::of()->signInUnreachable()},  {R::httpsUnreachable, S::of()->signInTryHttp()},
        {R::notFastOgt, S::of()->signInNotFastOgt()},    {R::xtreamServer, S::of()->signInXtreamServer()},
    };
    for (const auto& [reason, text] : cases) {
        repo->refusedFastOgt["https://f"] = reason;
        EXPECT_EQ(send(AuthFastOgtProfileAdded{"F", "https://f", "u", "p"}), std::vector<K>({K::validating, K::error}));
        EXPECT_EQ(bloc->state().message(), text);
        EXPECT_FALSE(bloc->state().message().contains("FastOGT login failed")) << "the detail is for the log";
        send(AuthErrorCleared{});
    }
    EXPECT_TRUE(repo->profiles.isEmpty());
    // Neither a profile nor an active id is left behind, so a later start would not find a
    // half-made sign-in.
    EXPECT_FALSE(repo->activeId);
}

TEST_F(AuthBlocTest, DemoTwiceStoresOneProfile) {
    EXPECT_EQ(send(AuthDemoModeActivated{}), std::vector<K>({K::validating, K::profileAdded, K::authenticated}));
    // A copy, because the state it comes from is replaced by the logout and second activation
    // below.
    const Profile first = *bloc->state().profile();
    EXPECT_EQ(first.name, "🎬 Mode Démo");
    EXPECT_EQ(first.url, "demo://localhost");
    EXPECT_EQ(first.username, "vask");
    EXPECT_TRUE(repo->validatedUrls.isEmpty());
    send(AuthLoggedOut{});
    EXPECT_EQ(send(AuthDemoModeActivated{}), std::vector<K>({K::validating, K::profileAdded, K::authenticated}));
    // The second activation emits the same three states, profileAdded included, but reuses the
    // stored row: the count stays at 1 and the id is the same.
    EXPECT_EQ(repo->profiles.size(), 1);
    EXPECT_EQ(bloc->state().profile()->id, first.id);
}

// After a start without a working keychain a saved password reads as empty: "Lancer" must not sign in
// with it, but ask; the password typed again is checked, kept, and signs in. A playlist whose address held a
// password is asked the same; one whose address held none needs nothing.
TEST_F(AuthBlocTest, AnUnreadablePasswordIsAskedForInsteadOfSentEmpty) {
    const auto xt = repo->insert("X", "http://x", "u", "", ProviderType::xtream);
    const auto fast = repo->insert("F", "https://f", "u", "", ProviderType::fastogt);
    const auto m3u = repo->insert("M", "http://m", "", "", ProviderType::m3u);
    // The {cred} mark in the stored address shows that it held a password. With the password
    // empty, this playlist needs one typed in, while the M3U profile above has no mark and signs
    // in as it is.
    const auto panel =
        repo->insert("P", "http://p/get.php?username=u&password={cred}&type=m3u_plus", "u", "", ProviderType::m3u);

    // One profile of each kind that needs a password. The fourth stored profile, the plain
    // playlist, is counted in the list but not switched to here.
    for (const qint64 id : {xt.id, fast.id, panel.id}) {
        EXPECT_EQ(send(AuthProfileSwitched{id}), std::vector<K>({K::validating, K::error}));
        EXPECT_EQ(bloc->state().message(), S::of()->profilePasswordUnreadable());
        EXPECT_EQ(bloc->state().profiles().size(), 4) << "the stored profiles stay listed";
    }
    EXPECT_TRUE(repo->validatedUrls.isEmpty()) << "nothing is sent with an empty password";
    EXPECT_EQ(send(AuthProfileSwitched{m3u.id}), std::vector<K>({K::validating, K::authenticated}));

    // The optional second value of the event is the password typed again. It is used for this
    // sign-in and saved once the sign-in succeeds.
    EXPECT_EQ(send(AuthProfileSwitched{panel.id, QString("p@ss")}), std::vector<K>({K::validating, K::authenticated}));
    EXPECT_EQ(bloc->state().profile()->password, "p@ss");
    EXPECT_EQ(repo->savedPasswords, QList<qint64>({panel.id}));
    // Emptied so that the next check on savedPasswords sees only the Xtream profile.
    repo->savedPasswords.clear();

    EXPECT_EQ(send(AuthProfileSwitched{xt.id, QString("secret")}), std::vector<K>({K::validating, K::authenticated}));
    // Still a single validation: the three switches without a password and the two playlist
    // sign-ins sent none.
    EXPECT_EQ(repo->validatedUrls, QStringList({"http://x"}));
    EXPECT_EQ(bloc->state().profile()->password, "secret");
    EXPECT_EQ(repo->savedPasswords, QList<qint64>({xt.id}));

    // A refused password is not kept.
    repo->failingUrls["http://x"] = "Authentification échouée: Disabled";
    EXPECT_EQ(send(AuthProfileSwitched{xt.id, QString("wrong")}), std::vector<K>({K::validating, K::error}));
    // The one entry is from the earlier "secret"; the refused "wrong" added nothing.
    EXPECT_EQ(repo->savedPasswords.size(), 1);
}

TEST_F(AuthBlocTest, DemoErrorsShowTheFailureTextForm) {
    repo->addFailure = "Refusé";
    EXPECT_EQ(send(AuthDemoModeActivated{}), std::vector<K>({K::validating, K::error}));
    // Compares the whole state, not just the message. The demo path puts the failure's kind before
    // its text, here "AuthFailure: ".
    EXPECT_EQ(bloc->state(), AuthState::error("AuthFailure: Refusé"));
}

// Sign-in's own refusals keep their words; any other failure says its kind, and its text goes to the log.
TEST_F(AuthBlocTest, AFailureSignInHasNoWordsForSaysItsKind) {
    // A null "logged" marks failures whose own words are shown. The others show a localized
    // sentence, and "logged" is a piece of the technical text that must appear in the log instead.
    const struct {
        const char* label;
        std::exception_ptr error;
        QString shown;
        const char* logged;
    } cases[] = {
        {"full disk",
         std::make_exception_ptr(
             SqliteException(SQLITE_FULL, "database or disk is full", "executing INSERT INTO profiles")),
         S::of()->failureDiskFull(), "INSERT INTO profiles"},
        {"unknown failure", std::make_exception_ptr(UnknownFailure("StateError: Bad state")), S::of()->failureUnknown(),
         "Bad state"},
        {"refused address", std::make_exception_ptr(std::invalid_argument("Schéma URL non autorisé")),
         "Schéma URL non autorisé", nullptr},
        {"provider refusal", std::make_exception_ptr(AuthException("Echec d'authentification auprès du serveur")),
         "Echec d'authentification auprès du serveur", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        repo->addError = c.error;
        // Both events store a profile and so meet addError, but they word their messages
        // differently, which is why the two are tried for each error.
        for (AuthEvent event :
             {AuthEvent(AuthM3UProfileAdded{"M", "http://m/list.m3u"}), AuthEvent(AuthDemoModeActivated{})}) {
            // A new capture for each event, so a line logged for the first cannot satisfy the
            // check for the second.
            LogCapture log;
            EXPECT_EQ(send(std::move(event)), std::vector<K>({K::validating, K::error}));
            // Only "contains" holds for every case, since the demo path may put the failure's kind
            // in front. Where the text goes to the log, the message must be exactly the localized
            // sentence, as checked below.
            EXPECT_TRUE(bloc->state().message().contains(c.shown)) << bloc->state().message().toStdString();
            if (c.logged) {
                EXPECT_EQ(bloc->state().message(), c.shown);
                EXPECT_TRUE(log.lines().join('\n').contains(c.logged));
            }
        }
    }
}

TEST_F(AuthBlocTest, SwitchingValidatesOnlyXtreamAndFailedSwitchListsProfilesAgain) {
    const auto m3u = repo->insert("M", "http://m", "", "", ProviderType::m3u);
    const auto fast = repo->insert("F", "https://f", "u", "p", ProviderType::fastogt);
    const auto xt = repo->insert("X", "http://x", "u", "p", ProviderType::xtream);
    // Stored with the xtream type, so the type alone would have it validated; its demo address is
    // what sets it apart.
    const auto demo = repo->insert("🎬 Mode Démo", "demo://localhost", "vask", "vask", ProviderType::xtream);

    EXPECT_EQ(send(AuthProfileSwitched{m3u.id}), std::vector<K>({K::validating, K::authenticated}));
    EXPECT_EQ(send(AuthProfileSwitched{fast.id}), std::vector<K>({K::validating, K::authenticated}));
    EXPECT_TRUE(repo->validatedUrls.isEmpty());
    EXPECT_EQ(send(AuthProfileSwitched{xt.id}), std::vector<K>({K::validating, K::authenticated}));
    EXPECT_EQ(repo->validatedUrls, QStringList({"http://x"}));

    repo->failingUrls["http://x"] = "Timeout : le serveur ne répond pas après 10s.";
    // Taken just before the failing switch, since the successful ones above may have raised both
    // counters already.
    const int resetsBefore = liveResets, invalidationsBefore = providers->invalidations;
    EXPECT_EQ(send(AuthProfileSwitched{xt.id}), std::vector<K>({K::validating, K::error}));
    EXPECT_EQ(bloc->state().profiles().size(), 4) << "listed under the error";
    // Index 0 is validating and 1 is the error. The message is built in layers: the connection
    // prefix, the failure's kind, then the text set in failingUrls.
    EXPECT_EQ(states[1].message(),
              "Erreur de connexion : NetworkFailure: Timeout : le serveur ne répond pas après 10s.");
    EXPECT_EQ(repo->activeId, xt.id) << "the failed profile stays recorded as active";
    EXPECT_GT(liveResets, resetsBefore) << "caches of the previous profile are dropped even when the check fails";
    EXPECT_GT(providers->invalidations, invalidationsBefore);

    // The demo profile from the saved strip starts the built-in catalogue: no server is asked.
    repo->validatedUrls.clear();
    EXPECT_EQ(send(AuthProfileSwitched{demo.id}), std::vector<K>({K::validating, K::authenticated}));
    EXPECT_TRUE(repo->validatedUrls.isEmpty());

    // No stored profile has this id. The message stands alone, without the connection prefix used
    // for a failed switch.
    EXPECT_EQ(send(AuthProfileSwitched{999}), std::vector<K>({K::validating, K::error}));
    EXPECT_EQ(bloc->state().message(), "Profil introuvable");

    // A switch the file refuses (a full disk) fails like a server that does not answer: the list comes back.
    repo->switchError = std::make_exception_ptr(
        SqliteException(SQLITE_FULL, QStringLiteral("database or disk is full"), QStringLiteral("COMMIT")));
    // An M3U switch asks no server, so the only thing that can fail here is recording the switch.
    EXPECT_EQ(send(AuthProfileSwitched{m3u.id}), std::vector<K>({K::validating, K::error}));
    EXPECT_TRUE(states[1].message().startsWith("Erreur de connexion : Le disque est plein"))
        << states[1].message().toStdString();
    EXPECT_EQ(bloc->state().profiles().size(), 4);
}

// Signed out with profiles stored, any sign-in that fails (an unreachable server, a refused playlist or account,
// a file that refuses the write, a profile gone) says why above the stored profiles, and closing its message
// lists them again; with none stored there is nothing to list.
TEST_F(AuthBlocTest, AFailedSignInOfAnyKindKeepsTheStoredProfilesListed) {
    repo->failingUrls["http://down"] = "Connexion impossible.";
    repo->failingPlaylists["http://down/list.m3u"] = "Connexion impossible.";
    repo->refusedFastOgt["https://down"] = SignInRefused::Reason::unreachable;
    // Events are made by a function because send consumes its event and each case runs twice.
    // "arrange" sets up a failure that must not be in place for the other cases.
    const struct {
        const char* label;
        std::function<AuthEvent()> event;
        std::function<void()> arrange;
    } cases[] = {
        {"quick connect or the Xtream form",
         [] {
             return AuthXtreamProfileAdded{"X", "http://down", "u", "p"};
         },
         {}},
        {"playlist",
         [] {
             return AuthM3UProfileAdded{"M", "http://down/list.m3u"};
         },
         {}},
        {"FastOGT",
         [] {
             return AuthFastOgtProfileAdded{"F", "https://down", "u", "p"};
         },
         {}},
        {"demo on a full disk", [] { return AuthDemoModeActivated{}; },
         [this] {
             repo->addError = std::make_exception_ptr(
                 SqliteException(SQLITE_FULL, "database or disk is full", "executing INSERT INTO profiles"));
         }},
        {"a profile gone", [] { return AuthProfileSwitched{999}; }, {}},
    };
    // The pass without profiles has to come first, since the profile inserted for the second stays
    // in the repository.
    for (const bool stored : {false, true}) {
        if (stored) repo->insert("Salon", "http://salon", "u", "p", ProviderType::xtream);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (stored ? ", a profile stored" : ", none stored"));
            // Removes the full-disk error that the demo case of the previous pass left behind.
            repo->addError = nullptr;
            if (c.arrange) c.arrange();
            // Logging out gives every case the same start, the signed-out state, whatever the
            // previous case ended in.
            send(AuthLoggedOut{});
            EXPECT_EQ(bloc->state().kind(), stored ? K::profilesLoaded : K::unauthenticated);
            EXPECT_EQ(send(c.event()), std::vector<K>({K::validating, K::error}));
            EXPECT_FALSE(bloc->state().message().isEmpty());
            // Compared with the repository itself, so the check holds for both passes: an empty
            // list in the first, one profile in the second.
            EXPECT_EQ(bloc->state().profiles(), repo->profiles);
            EXPECT_EQ(send(AuthErrorCleared{}), std::vector<K>({stored ? K::profilesLoaded : K::unauthenticated}));
            EXPECT_EQ(bloc->state().profiles(), repo->profiles);
        }
    }
    EXPECT_EQ(repo->profiles.size(), 1) << "nothing failed was stored";
}

TEST_F(AuthBlocTest, DeleteLogoutAndErrorCleared) {
    const auto a = repo->insert("A", "http://a", "u", "p", ProviderType::m3u);
    const auto b = repo->insert("B", "http://b", "u", "p", ProviderType::m3u);
    send(AuthProfileSwitched{a.id});
    // Read after the switch, so that the difference of exactly 1 below belongs to the logout.
    const int resets = liveResets;
    EXPECT_EQ(send(AuthLoggedOut{}), std::vector<K>({K::profilesLoaded}));
    EXPECT_EQ(liveResets, resets + 1);
    EXPECT_EQ(repo->activeId, a.id) << "logout keeps the active profile recorded";

    EXPECT_EQ(send(AuthProfileDeleted{a.id}), std::vector<K>({K::profilesLoaded}));
    // After A is gone the remaining stored profile is B; deleting it as well leads to
    // unauthenticated instead of an empty list.
    EXPECT_EQ(bloc->state().profiles(), QList<Profile>({repo->profiles[0]}));
    EXPECT_EQ(send(AuthProfileDeleted{b.id}), std::vector<K>({K::unauthenticated}));
}

// A deletion may take seconds (a large catalogue): the list leaves the profile out at once, and shows it again
// if the deletion fails.
TEST_F(AuthBlocTest, ADeletedProfileLeavesTheListAtOnceAndComesBackIfItStays) {
    const auto a = repo->insert("A", "http://a", "u", "p", ProviderType::m3u);
    const auto b = repo->insert("B", "http://b", "u", "p", ProviderType::m3u);
    send(AuthStarted{});
    Gate gate;
    repo->deleteGate = &gate;
    // Added directly because send would wait for the bloc to become idle, which cannot happen
    // while the gate is closed.
    bloc->add(AuthProfileDeleted{a.id});
    drainEvents();
    ASSERT_FALSE(bloc->isIdle());
    // The list has changed although the deletion is still waiting at the gate.
    EXPECT_EQ(bloc->state().profiles(), QList<Profile>({b}));
    gate.open();
    ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
    // The finished deletion leaves the list as it was already shown.
    EXPECT_EQ(bloc->state().profiles(), QList<Profile>({b}));

    repo->deleteGate = nullptr;
    repo->deleteError = std::make_exception_ptr(std::runtime_error("database or disk is full"));
    // B is the only profile left, so leaving it out first gives unauthenticated; the failure then
    // brings the list back. Two states are emitted for one event.
    EXPECT_EQ(send(AuthProfileDeleted{b.id}), std::vector<K>({K::unauthenticated, K::profilesLoaded}));
    EXPECT_EQ(bloc->state().profiles(), QList<Profile>({b}));
}

TEST_F(AuthBlocTest, EventsAreHandledOneAtATime) {
    Gate gate;
    // Holds the Xtream validation open, so the second event arrives while the first is still being
    // handled.
    repo->gate = &gate;
    states.clear();
    bloc->add(AuthXtreamProfileAdded{"X", "http://x", "u", "p"});
    bloc->add(AuthDemoModeActivated{});
    drainEvents();
    // The single state is the validating of the first event; the demo event has emitted nothing
    // yet.
    EXPECT_EQ(states.size(), 1u) << "the demo press waits for the validation";
    EXPECT_TRUE(repo->profiles.isEmpty());
    // Taken out of the repository before it opens, so that work started afterwards does not wait
    // on it.
    repo->gate = nullptr;
    gate.open();
    ASSERT_TRUE(spinUntil([&] { return bloc->isIdle(); }));
    std::vector<K> kinds;
    for (const auto& s : states) kinds.push_back(s.kind());
    // The first sign-in runs through all its states before the second begins. The demo profile,
    // handled last, ends up as the one signed in.
    EXPECT_EQ(kinds, std::vector<K>({K::validating, K::profileAdded, K::authenticated, K::validating, K::profileAdded,
                                     K::authenticated}));
    EXPECT_EQ(bloc->state().profile()->url, "demo://localhost");
    EXPECT_EQ(bloc->state().profile()->id, *repo->activeId) << "the signed-in profile is the active one";
}

TEST(QuickConnect, OnlyFromTheDeploymentSettings) {
    DeploymentConfig config;
    EXPECT_FALSE(QuickConnect::event(config));
    config.quickConnectName = "Serveur rapide";
    config.quickConnectServer = "http://quick.example:80";
    config.quickConnectUsername = "abcd1234abcd1234";
    // Name, server and username are set but the password is not, so three values of four still
    // give nothing.
    EXPECT_FALSE(QuickConnect::isAvailable(config)) << "all four values are needed";
    config.quickConnectPassword = "wxyz5678wxyz5678";
    const auto e = QuickConnect::event(config);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->url, "http://quick.example:80");
    EXPECT_EQ(e->password, "wxyz5678wxyz5678");
}

TEST(AuthState, TextFormsHideThePassword) {
    // The password is a distinctive word, so finding it in any text form would show that it was
    // printed.
    Profile p{12, "Salon", "http://h:8080", "bob", "s3cret", ProviderType::xtream, {}, true, {}};
    EXPECT_EQ(AuthState::authenticated(p).toString(),
              "AuthState.authenticated(activeProfile: Profile(id: 12, name: Salon, url: http://h:8080, username: bob, "
              "password: ****, providerType: ProviderType.xtream))");
    EXPECT_EQ(AuthState::error("x").toString(), "AuthState.error(message: x)");
    EXPECT_FALSE(AuthState::profilesLoaded({p}).toString().contains("s3cret"));
    // Equality does compare the password, though the text form hides it. This matters because an
    // equal state is not emitted again: a profile that differs only in its password must still
    // count as a change.
    Profile q = p;
    q.password = "other";
    EXPECT_NE(AuthState::authenticated(p), AuthState::authenticated(q));
}

} // namespace
