/*
 * Turns a location text into a RouteMatch and keeps the open pages as a stack whose last entry is
 * the current one. go, push and replace each run resolve, which follows the sign-in redirects
 * before matching the final target against the route table, then change the stack and emit
 * currentChanged. A new sign-in state reaches refresh through the connection made in router, and
 * may replace the whole stack. Screens get their arguments from screenProperties, which reads the
 * pattern, parameters and extra value of a match.
 */
#include "core/router/app_router.h"

#include "core/state/player_args.h"
#include "platform/log.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

QString screenFolder(const QString& feature) { return QStringLiteral("features/%1/presentation").arg(feature); }

// Reduces a location to the path that matching and the redirect rules compare: "/vod/12/?x=1#y"
// becomes "/vod/12". Empty and "/" both become the initial location, so a bare query such as
// "?a=1" also names "/splash".
QString pathOf(const QString& location) {
    QString path = location.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    if (path.isEmpty() || path == QLatin1String("/")) return QString::fromLatin1(AppRouter::kInitialLocation);
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

} // namespace

AppRouter::AppRouter(std::shared_ptr<AuthStateSource> auth, QObject* parent)
    : QObject(parent), auth_(std::move(auth)) {}

// The order matters to match, which takes the first fitting entry: a fixed path added beside a
// ":name" pattern of the same length, say "/vod/new" beside "/vod/:id", has to come before it.
const QList<RouteDefinition>& AppRouter::routes() {
    // Screen name and folder of each route: a screen that is not built yet shows a placeholder page.
    static const QList<RouteDefinition> table = {
        {"/splash", "SplashScreen", screenFolder("splash"), false},
        {"/onboarding", "OnboardingScreen", screenFolder("onboarding"), false},
        {"/login", "LoginScreen", screenFolder("auth"), false},
        {"/player", "PlayerScreen", screenFolder("player"), false},
        {"/multi-screen", "MultiScreen", screenFolder("player"), false},
        {"/actor/:id", "ActorScreen", screenFolder("actors"), false},
        {"/demo", "DemoScreen", screenFolder("demo"), false},
        {"/sub-profiles", "SubProfilePickerScreen", screenFolder("sub_profiles"), false},
        {"/home", "HomeScreen", screenFolder("home"), true},
        {"/live", "LiveScreen", screenFolder("live"), true},
        {"/vod", "VodScreen", screenFolder("vod"), true},
        {"/vod/:id", "VodDetailScreen", screenFolder("vod"), true},
        {"/series", "SeriesScreen", screenFolder("series"), true},
        {"/series/:id", "SeriesDetailScreen", screenFolder("series"), true},
        {"/search", "SearchScreen", screenFolder("search"), true},
        {"/favorites", "FavoritesScreen", screenFolder("favorites"), true},
        {"/settings", "SettingsScreen", screenFolder("settings"), true},
        {"/mosaic", "MosaicScreen", screenFolder("live"), true},
        {"/stats", "StatsScreen", screenFolder("stats"), true},
        {"/profile", "ProfileScreen", screenFolder("profile"), true},
        {"/profile-card", "ProfileCardScreen", screenFolder("profile"), true},
        {"/history", "HistoryScreen", screenFolder("history"), true},
        {"/speedtest", "SpeedTestScreen", screenFolder("speedtest"), true},
        {"/epg-guide", "EpgGuideScreen", screenFolder("epg"), true},
        {"/rated-by-category", "RatedByCategoryScreen", screenFolder("rated_by_category"), true},
        {"/family-dashboard", "SubProfileDashboardScreen", screenFolder("sub_profiles"), true},
        {"/genre-picker", "GenrePickerScreen", screenFolder("sub_profiles"), true},
        {"/device", "DeviceScreen", screenFolder("device"), true},
        {"/friends", "FriendsScreen", screenFolder("friends"), true},
        {"/friends/add", "AddFriendScreen", screenFolder("friends"), true},
        {"/challenges", "ChallengesScreen", screenFolder("challenges"), true},
        {"/season", "SeasonScreen", screenFolder("season"), true},
        {"/cosmetics", "CosmeticsScreen", screenFolder("cosmetics"), true},
        {"/changelog", "ChangelogScreen", screenFolder("changelog"), true},
        {"/settings/account", "AccountScreen", screenFolder("settings"), true},
        {"/activity-log", "ActivityLogScreen", screenFolder("history"), true},
        {"/settings/network-diagnostic", "NetworkDiagnosticScreen", screenFolder("settings"), true},
    };
    return table;
}

RouteMatch AppRouter::match(const QString& location) {
    RouteMatch m;
    m.location = location;
    m.path = pathOf(location);
    // The query is split while still percent-encoded and decoded afterwards, so "name=A%26B" gives
    // one value "A&B" instead of breaking at the ampersand. A repeated key keeps its last value.
    const QUrlQuery query(QUrl(location).query(QUrl::FullyEncoded));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) m.queryParameters.insert(key, value);

    const QStringList segments = m.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const auto& route : routes()) {
        const QStringList pattern = route.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Only equal segment counts can fit, which also keeps segments[i] in range below.
        if (pattern.size() != segments.size()) continue;
        QVariantMap parameters;
        bool matches = true;
        for (int i = 0; i < pattern.size() && matches; ++i) {
            // The path is split before decoding, so an encoded slash stays within its parameter:
            // "/actor/a%2Fb" gives the id "a/b". Fixed segments are compared undecoded and
            // case-sensitively.
            if (pattern[i].startsWith(QLatin1Char(':')))
                parameters.insert(pattern[i].mid(1), QUrl::fromPercentEncoding(segments[i].toUtf8()));
            else matches = pattern[i] == segments[i];
        }
        if (!matches) continue;
        m.pattern = route.path;
        m.screen = route.screen;
        m.screenFile = route.folder + QLatin1Char('/') + route.screen + QStringLiteral(".qml");
        m.inShell = route.inShell;
        m.pathParameters = parameters;
        return m;
    }
    // An unmatched location keeps its path and query parameters; its empty pattern makes
    // screenProperties return an empty map.
    m.error = QStringLiteral("no routes for location: ") + location;
    return m;
}

// An empty result means the location may stay, as it does for splash and onboarding in every
// state. A target has to be accepted in the same state, or resolve would keep redirecting: signed
// out, "/home" goes to "/login", which is let through.
std::optional<QString> AppRouter::redirectFor(AuthStatus status, const QString& location) {
    const QString path = pathOf(location);
    if (path == QLatin1String("/splash") || path == QLatin1String("/onboarding")) return std::nullopt;
    const bool atLogin = path == QLatin1String("/login");
    const bool atDemo = path == QLatin1String("/demo");
    const bool atSubProfiles = path == QLatin1String("/sub-profiles");
    switch (status) {
    case AuthStatus::authenticated:
        if (atLogin) return QStringLiteral("/sub-profiles");
        return std::nullopt;
    case AuthStatus::unauthenticated:
        if (atLogin || atDemo || atSubProfiles) return std::nullopt;
        return QStringLiteral("/login");
    case AuthStatus::profilesLoaded:
        if (atLogin || atDemo) return std::nullopt;
        return QStringLiteral("/login");
    case AuthStatus::checking:
    case AuthStatus::validating:
    case AuthStatus::profileAdded:
    case AuthStatus::error: break;
    }
    return std::nullopt;
}

AppRouter* AppRouter::router() {
    if (built_) return this;
    // Set before startAuth, since a source may emit authStateChanged from inside that call, as
    // ManualAuthStateSource does. A listener that calls router again then gets this object instead
    // of a second connection and start.
    built_ = true;
    if (auth_) {
        connect(auth_.get(), &AuthStateSource::authStateChanged, this, [this] {
            const QString address = signedInAddress();
            if (address != signedInAddress_) {
                signedInAddress_ = address;
                Q_EMIT signedInAddressChanged();
            }
            refresh();
        });
        // Started only after the connection, so a state emitted during the call is heard. If no
        // page is open yet, refresh does nothing then, and the go below reads the new state.
        auth_->startAuth();
    }
    if (stack_.isEmpty()) go(QString::fromLatin1(kInitialLocation));
    return this;
}

QString AppRouter::signedInAddress() const {
    return auth_ && auth_->authStatus() == AuthStatus::authenticated ? auth_->authenticatedAddress() : QString();
}

// Follows redirects until the rules leave the target alone, then matches it. Signed in, "/login"
// becomes "/sub-profiles", for which redirectFor returns nothing, so the loop ends after one
// redirect. Without an auth source the status counts as checking, which redirects nothing.
RouteMatch AppRouter::resolve(const QString& location, const QVariant& extra) const {
    QString target = location;
    int redirects = 0;
    const AuthStatus status = auth_ ? auth_->authStatus() : AuthStatus::checking;
    while (const auto next = redirectFor(status, target)) {
        if (*next == target) break;
        // Five redirects are followed; a sixth yields an error match for the location asked for,
        // which the callers put on the stack like any other match.
        if (++redirects > kRedirectLimit) {
            RouteMatch failed;
            failed.location = location;
            failed.path = pathOf(location);
            failed.error = QStringLiteral("too many redirects for location: ") + location;
            return failed;
        }
        klog::line(QStringLiteral("[ROUTER] redirecting %1 to %2").arg(pathOf(target), *next));
        target = *next;
    }
    RouteMatch m = match(target);
    // The extra value belongs to the location that was asked for.
    if (redirects == 0) m.extra = extra;
    return m;
}

void AppRouter::go(const QString& location, const QVariant& extra) {
    const RouteMatch m = resolve(location, extra);
    klog::line(QStringLiteral("[ROUTER] going to %1").arg(m.path));
    stack_ = {m};
    Q_EMIT currentChanged();
}

void AppRouter::push(const QString& location, const QVariant& extra) {
    const RouteMatch m = resolve(location, extra);
    klog::line(QStringLiteral("[ROUTER] pushing %1").arg(m.path));
    stack_.append(m);
    Q_EMIT currentChanged();
}

void AppRouter::replace(const QString& location, const QVariant& extra) {
    RouteMatch m = resolve(location, extra);
    // Serials start at 1 here, while go and push leave 0. The operator== of RouteMatch does not
    // compare them, so two replacements with the same location and extra value are equal by it and
    // differ only in this number.
    m.serial = ++serials_;
    klog::line(QStringLiteral("[ROUTER] replacing with %1").arg(m.path));
    if (stack_.isEmpty()) {
        stack_.append(m);
    } else {
        stack_.last() = m;
    }
    Q_EMIT currentChanged();
}

// The bottom page stays: with one page or none the call returns without emitting currentChanged.
void AppRouter::pop() {
    if (stack_.size() <= 1) return;
    stack_.removeLast();
    Q_EMIT currentChanged();
}

// Applies the rules again to the page on top. When the user is signed out on "/home", redirectFor
// gives "/login" and go drops the whole stack, leaving no earlier page to pop back to. The path
// comparison avoids reopening the page already shown.
void AppRouter::refresh() {
    if (stack_.isEmpty()) return;
    const RouteMatch top = stack_.last();
    const auto next = redirectFor(auth_ ? auth_->authStatus() : AuthStatus::checking, top.location);
    if (next && pathOf(*next) != top.path) go(*next);
}

// Chooses by pattern, not path, so "/vod/12" and "/vod/13" share a branch. Routes without a branch
// get an empty map. A failure returns a map holding only the "__error" key.
QVariantMap AppRouter::screenProperties(const RouteMatch& m) const {
    QVariantMap props;
    const auto fail = [](const QString& text) { return QVariantMap{{QStringLiteral("__error"), text}}; };
    if (m.pattern == QLatin1String("/player")) {
        if (!PlayerArgs::fromVariant(m.extra)) return fail(QStringLiteral("PlayerScreen needs one PlayerArgs"));
        props.insert(QStringLiteral("args"), m.extra);
    } else if (m.pattern == QLatin1String("/multi-screen")) {
        if (!PlayerArgs::listFromVariant(m.extra))
            return fail(QStringLiteral("MultiScreen needs a list of PlayerArgs"));
        props.insert(QStringLiteral("argsList"), m.extra);
    } else if (m.pattern == QLatin1String("/actor/:id")) {
        bool ok = false;
        const int id = m.pathParameters.value(QStringLiteral("id")).toString().toInt(&ok);
        // toInt also fails on numbers beyond the int range, so "12a" and "99999999999" both end
        // here.
        if (!ok)
            return fail(QStringLiteral("Invalid actor id: ") + m.pathParameters.value(QStringLiteral("id")).toString());
        props.insert(QStringLiteral("actorId"), id);
        props.insert(QStringLiteral("actorName"),
                     m.queryParameters.value(QStringLiteral("name"), QString()).toString());
    } else if (m.pattern == QLatin1String("/sub-profiles")) {
        const bool signedIn = auth_ && auth_->authStatus() == AuthStatus::authenticated;
        props.insert(QStringLiteral("profileId"), signedIn ? auth_->authenticatedProfileId() : 0);
    } else if (m.pattern == QLatin1String("/vod/:id")) {
        props.insert(QStringLiteral("vodId"), m.pathParameters.value(QStringLiteral("id")).toString());
    } else if (m.pattern == QLatin1String("/series/:id")) {
        props.insert(QStringLiteral("seriesId"), m.pathParameters.value(QStringLiteral("id")).toString());
    } else if (m.pattern == QLatin1String("/settings")) {
        // "/settings?open=hiddenCategories" comes from the Live TV chip that says categories are hidden.
        props.insert(QStringLiteral("openOnShow"),
                     m.queryParameters.value(QStringLiteral("open"), QString()).toString());
    } else if (m.pattern == QLatin1String("/genre-picker")) {
        props.insert(QStringLiteral("initialGenres"), QStringList());
    }
    return props;
}
