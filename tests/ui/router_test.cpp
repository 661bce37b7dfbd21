/*
 * Checks how a location becomes a screen. The static redirect rule and the static route matcher
 * are first tried on their own, without a router object. A router on a hand-driven sign-in source
 * then shows both at work: go() and setState() can end on another location, and screenProperties()
 * turns the resulting match into what the screen receives. State is read right after each call,
 * with no event loop run between, so the router has to react synchronously.
 */
#include "core/router/app_router.h"
#include "core/state/player_args.h"

#include <gtest/gtest.h>

namespace {

// Used in failure messages. With no default in the switch, a compiler can warn about a status
// added later; the last return covers a value outside the enumerators.
const char* statusName(AuthStatus s) {
    switch (s) {
    case AuthStatus::checking: return "checking";
    case AuthStatus::authenticated: return "authenticated";
    case AuthStatus::unauthenticated: return "unauthenticated";
    case AuthStatus::validating: return "validating";
    case AuthStatus::profileAdded: return "profileAdded";
    case AuthStatus::error: return "error";
    case AuthStatus::profilesLoaded: return "profilesLoaded";
    }
    return "?";
}

TEST(AppRouter, RedirectByStateAndLocation) {
    using S = AuthStatus;
    const std::vector<const char*> locations = {"/splash",       "/onboarding", "/login",          "/demo",
                                                "/sub-profiles", "/home",       "/actor/3?name=x", "/nowhere"};
    // The columns pair with locations by index and the loop runs to locations.size(), so a new
    // location needs a new entry in every row.
    struct Row {
        AuthStatus status;
        std::vector<const char*> expected; // same order as locations; "" = stays
    };
    // Signed in, only /login redirects. Unauthenticated, the first five locations stay, while
    // profilesLoaded closes /sub-profiles too. Both send /nowhere to /login, so the error page is
    // not reached from there.
    const std::vector<Row> rows = {
        {S::authenticated, {"", "", "/sub-profiles", "", "", "", "", ""}},
        {S::unauthenticated, {"", "", "", "", "", "/login", "/login", "/login"}},
        {S::profilesLoaded, {"", "", "", "", "/login", "/login", "/login", "/login"}},
        {S::checking, {"", "", "", "", "", "", "", ""}},
        {S::validating, {"", "", "", "", "", "", "", ""}},
        {S::profileAdded, {"", "", "", "", "", "", "", ""}},
        {S::error, {"", "", "", "", "", "", "", ""}},
    };
    for (const auto& row : rows) {
        for (size_t i = 0; i < locations.size(); ++i) {
            // No redirect becomes a null QString, which compares equal to the table's "".
            const auto redirect = AppRouter::redirectFor(row.status, locations[i]);
            EXPECT_EQ(redirect.value_or(QString()), QString::fromLatin1(row.expected[i]))
                << statusName(row.status) << " at " << locations[i];
        }
    }
}

TEST(AppRouter, MatchesPathsQueriesAndUnknownLocations) {
    // The query plays no part in the pattern, and its %20 arrives decoded as a space.
    const RouteMatch actor = AppRouter::match("/actor/287?name=Jean%20Reno");
    EXPECT_EQ(actor.pattern, "/actor/:id");
    EXPECT_EQ(actor.pathParameters.value("id").toString(), "287");
    EXPECT_EQ(actor.queryParameters.value("name").toString(), "Jean Reno");
    EXPECT_FALSE(actor.inShell);

    const RouteMatch movie = AppRouter::match("/vod/12345");
    EXPECT_EQ(movie.pattern, "/vod/:id");
    EXPECT_EQ(movie.screen, "VodDetailScreen");
    EXPECT_TRUE(movie.inShell);
    EXPECT_EQ(AppRouter::match("/vod").screen, "VodScreen");
    // Routes of their own, not children of /friends or /settings.
    EXPECT_EQ(AppRouter::match("/friends/add").screen, "AddFriendScreen");
    EXPECT_EQ(AppRouter::match("/settings/network-diagnostic").screen, "NetworkDiagnosticScreen");
    EXPECT_EQ(AppRouter::match("/").pattern, "/splash");

    // A location without a route still gives a RouteMatch; the failure lies in its error text,
    // which names the location.
    const RouteMatch unknown = AppRouter::match("/nope/deeper");
    EXPECT_TRUE(unknown.isError());
    EXPECT_TRUE(unknown.error.contains("/nope/deeper"));
    // :id takes a single segment, so the further /2 finds no route.
    EXPECT_TRUE(AppRouter::match("/vod/1/2").isError());
    EXPECT_EQ(AppRouter::routes().size(), 37);
}

TEST(AppRouter, NavigatesWithRedirectsAndFollowsTheSignInState) {
    auto auth = std::make_shared<ManualAuthStateSource>();
    AppRouter router(auth);
    int changes = 0;
    // Connected before the first router() call, so that a change made while opening is counted
    // too.
    QObject::connect(&router, &AppRouter::currentChanged, [&] { ++changes; });
    router.router();
    // Building the router starts the sign-in controller once and opens the splash.
    EXPECT_EQ(auth->starts(), 1);
    EXPECT_EQ(router.location(), "/splash");
    router.router();
    EXPECT_EQ(auth->starts(), 1);

    // Unauthenticated: the shell's screens send to the sign-in page, the demo stays.
    router.go("/home");
    EXPECT_EQ(router.location(), "/login");
    router.go("/demo");
    EXPECT_EQ(router.location(), "/demo");

    // Signing in while the sign-in page shows moves to the picker with the profile's id.
    router.go("/login");
    auth->setState(AuthStatus::authenticated, 42);
    EXPECT_EQ(router.location(), "/sub-profiles");
    EXPECT_EQ(router.screenProperties(router.current()).value("profileId").toInt(), 42);

    router.go("/live");
    // go() replaces the stack and push() adds to it: despite the earlier visits the depth is 2,
    // /live below and /vod/7 on top.
    router.push("/vod/7");
    EXPECT_EQ(router.depth(), 2);
    EXPECT_EQ(router.screenProperties(router.current()).value("vodId").toString(), "7");
    router.pop();
    EXPECT_EQ(router.location(), "/live");
    // The last entry cannot be popped, so /live stays.
    router.pop();
    EXPECT_EQ(router.location(), "/live");

    // Signing out anywhere but the exempt pages moves to the sign-in page.
    auth->setState(AuthStatus::profilesLoaded);
    EXPECT_EQ(router.location(), "/login");
    auth->setState(AuthStatus::validating);
    EXPECT_EQ(router.location(), "/login");

    // Not signed in, the picker gets 0.
    auth->setState(AuthStatus::unauthenticated);
    router.go("/sub-profiles");
    EXPECT_EQ(router.screenProperties(router.current()).value("profileId").toInt(), 0);

    // Unknown locations give the error page.
    auth->setState(AuthStatus::authenticated, 1);
    // Signed in beforehand, because unauthenticated this location would redirect to /login
    // instead.
    router.go("/definitely/not/here");
    EXPECT_TRUE(router.current().isError());
    EXPECT_GT(changes, 5);
}

TEST(AppRouter, ScreenArgumentsAndTheirFaults) {
    auto auth = std::make_shared<ManualAuthStateSource>();
    // Without this sign-in, /actor and /player could redirect to /login before their arguments
    // were looked at.
    auth->setState(AuthStatus::authenticated, 5);
    AppRouter router(auth);

    router.go("/actor/287?name=X");
    auto props = router.screenProperties(router.current());
    EXPECT_EQ(props.value("actorId").toInt(), 287);
    EXPECT_EQ(props.value("actorName").toString(), "X");
    router.go("/actor/287");
    EXPECT_EQ(router.screenProperties(router.current()).value("actorName").toString(), "");
    // The route still matches, as :id takes any text here; the failed conversion shows up as an
    // __error entry among the properties.
    router.go("/actor/abc");
    EXPECT_TRUE(router.screenProperties(router.current()).contains("__error"));

    router.go("/player");
    EXPECT_TRUE(router.screenProperties(router.current()).contains("__error"));
    PlayerArgs args;
    args.streamUrl = "http://127.0.0.1/x.ts";
    router.go("/player", args.toVariant());
    EXPECT_EQ(router.screenProperties(router.current()).value("args").value<PlayerArgs>().streamUrl,
              "http://127.0.0.1/x.ts");
    // The right key in a plain map is not enough: the extra value has to be what
    // PlayerArgs::toVariant() makes.
    router.go("/player", QVariantMap{{"streamUrl", "http://127.0.0.1/x.ts"}});
    EXPECT_TRUE(router.screenProperties(router.current()).contains("__error"));
    router.go("/multi-screen", args.toVariant());
    EXPECT_TRUE(router.screenProperties(router.current()).contains("__error"));
    // One wrong element fails the whole list, even beside a valid one.
    router.go("/multi-screen", QVariantList{args.toVariant(), QVariantMap{}});
    EXPECT_TRUE(router.screenProperties(router.current()).contains("__error"));
    router.go("/multi-screen", PlayerArgs::listToVariant({args, args}));
    EXPECT_EQ(router.screenProperties(router.current()).value("argsList").toList().size(), 2);
    router.go("/genre-picker");
    EXPECT_TRUE(router.screenProperties(router.current()).value("initialGenres").toStringList().isEmpty());

    // An extra value is not carried to the location a redirect picks.
    auth->setState(AuthStatus::unauthenticated);
    router.go("/player", QVariantMap{{"url", "x"}});
    EXPECT_EQ(router.location(), "/login");
    EXPECT_FALSE(router.current().extra.isValid());
}

} // namespace
