// Reads every #include under src/ and fails on each one that crosses a layer the wrong way, naming the
// file, the line and the include, so a new screen or service cannot quietly tie the layers together.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Rule {
    const char* why;
    QRegularExpression from; // path of the including file, relative to src/
    QStringList banned;      // include prefixes, relative to src/
    // Includes banned unless they belong to the including file's own feature, named by the first capture.
    QRegularExpression otherFeatures = {};
    // Includes under a banned prefix that stay allowed.
    QStringList allowed = {};
    // Files (relative to src/) the rule does not hold yet; each must still need it, so the list only shrinks.
    QStringList pending = {};
};

const QList<Rule>& rules() {
    static const QList<Rule> all = {
        {"core never includes a feature or the interface",
         QRegularExpression("^core/"),
         {"features/", "app/", "shared/"}},
        {"platform never includes core, a feature or the interface",
         QRegularExpression("^platform/"),
         {"core/", "features/", "app/", "shared/"}},
        {"the local data layer never includes the network layer",
         QRegularExpression("^core/database/|^features/[^/]+/data/[^/]*_local_datasource\\.[^/]+$"),
         {"core/network/"}},
        // features/catalogue is no screen of its own: it holds the list and detail pieces the movie and series
        // screens are built from, so any feature may use them.
        {"a feature reaches another only through its domain/ or src/shared/",
         QRegularExpression("^features/"),
         {},
         QRegularExpression("^features/(?!catalogue/)([^/]+)/(presentation|data)/")},
        // A screen asks its feature's repository or a domain interface; the watched-read type those hand out
        // is the one database header it may name.
        {"a screen never reaches the database itself",
         QRegularExpression("^features/[^/]+/presentation/"),
         {"core/database/"},
         {},
         {"core/database/query_stream.h"}},
    };
    return all;
}

bool bans(const Rule& rule, const QString& relative, const QString& target) {
    if (rule.allowed.contains(target)) return false;
    for (const QString& prefix : rule.banned)
        if (target.startsWith(prefix)) return true;
    if (rule.otherFeatures.pattern().isEmpty()) return false;
    const auto m = rule.otherFeatures.match(target);
    return m.hasMatch() && !relative.startsWith("features/" + m.captured(1) + '/');
}

// An include as a path relative to src/: "../x/y.h" is resolved against the including file's folder.
QString normalized(const QDir& src, const QString& file, const QString& include) {
    if (include.startsWith('.')) {
        const QString resolved = QDir::cleanPath(QFileInfo(file).dir().filePath(include));
        return src.relativeFilePath(resolved);
    }
    return QDir::cleanPath(include);
}

// What reads the container: the global accessor, or the container's type named at all (a locator handed in as a
// parameter or kept as a member is read just the same, and no include rule sees it).
bool readsTheContainer(const QString& text) {
    static const QRegularExpression use(R"(\bserviceLocator\s*\(\s*\)|\bServiceLocator\b)");
    return use.match(text).hasMatch();
}

// Components reach their collaborators through the wiring in src/app; the container itself is read only there,
// in main.cpp and in its own files.
TEST(LayerRules, OnlyTheApplicationReadsTheContainer) {
    const QDir src(QStringLiteral(KRV_SOURCE_TREE "/src"));
    static const QRegularExpression allowed(R"(^(app/|core/di/|main\.cpp$))");
    QDirIterator it(src.path(), {"*.h", "*.hpp", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = src.relativeFilePath(file);
        if (allowed.match(relative).hasMatch()) continue;
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(file);
        if (!readsTheContainer(QString::fromUtf8(in.readAll()))) continue;
        ADD_FAILURE() << "src/" << qPrintable(relative) << " reads the service container: take what it needs as "
                      << "Dependencies, filled by its feature's file in src/app/wiring/";
    }
}

TEST(LayerRules, AContainerHandedInCountsAsRead) {
    const struct {
        const char* text;
        bool reads;
    } cases[] = {
        {"auto t = serviceLocator().get<Clock>();", true},
        {"std::shared_ptr<T> trackerOf(ServiceLocator& locator);", true},
        {"class ServiceLocator;", true},
        {"ServiceLocatorish x; // servicelocator", false},
        {"std::shared_ptr<Clock> clock; // filled by the wiring", false},
    };
    for (const auto& c : cases) EXPECT_EQ(readsTheContainer(QString::fromLatin1(c.text)), c.reads) << c.text;
}

TEST(LayerRules, NoIncludeCrossesALayerTheWrongWay) {
    const QDir src(QStringLiteral(KRV_SOURCE_TREE "/src"));
    ASSERT_TRUE(QFileInfo::exists(src.filePath("core/di/service_locator.h"))) << qPrintable(src.path());

    static const QRegularExpression includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    int scanned = 0;
    QSet<QString> stillPending; // "rule|file" for each pending file that still needs its exemption
    QDirIterator it(src.path(), {"*.h", "*.hpp", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = src.relativeFilePath(file);
        QList<const Rule*> applying;
        for (const Rule& rule : rules())
            if (rule.from.match(relative).hasMatch()) applying.append(&rule);
        ++scanned;
        if (applying.isEmpty()) continue;

        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(file);
        QTextStream text(&in);
        for (int line = 1; !text.atEnd(); ++line) {
            const auto m = includeLine.match(text.readLine());
            if (!m.hasMatch()) continue;
            const QString target = normalized(src, file, m.captured(1));
            for (const Rule* rule : applying) {
                if (!bans(*rule, relative, target)) continue;
                if (rule->pending.contains(relative)) {
                    stillPending.insert(QString::fromLatin1(rule->why) + '|' + relative);
                    continue;
                }
                ADD_FAILURE() << "src/" << qPrintable(relative) << ":" << line << ": #include \""
                              << qPrintable(m.captured(1)) << "\" (" << rule->why << ")";
            }
        }
    }
    EXPECT_GT(scanned, 100);
    for (const Rule& rule : rules())
        for (const QString& file : rule.pending)
            EXPECT_TRUE(stillPending.contains(QString::fromLatin1(rule.why) + '|' + file))
                << "src/" << qPrintable(file) << " holds to \"" << rule.why
                << "\" now: take it off the rule's pending list";
}

// The scan passes as well when a rule never fires, so the feature rule is tried on includes it must and must not ban.
TEST(LayerRules, AnotherFeatureIsReachedOnlyThroughItsDomain) {
    const auto rule = std::find_if(rules().cbegin(), rules().cend(),
                                   [](const Rule& r) { return !r.otherFeatures.pattern().isEmpty(); });
    ASSERT_NE(rule, rules().cend());
    const struct {
        const char* from;
        const char* include;
        bool banned;
    } cases[] = {
        {"features/home/presentation/home.cpp", "features/auth/presentation/auth_bloc.h", true},
        {"features/splash/presentation/splash.cpp", "features/onboarding/data/onboarding_status.h", true},
        {"features/live_tv/domain/x.h", "features/live/presentation/channel_tile.h", true},
        {"features/home/presentation/home.cpp", "features/auth/domain/auth_session.h", false},
        {"features/auth/presentation/login_controller.cpp", "features/auth/presentation/auth_state.h", false},
        {"features/series/presentation/series_bloc.h", "features/catalogue/presentation/catalogue_list_bloc.h", false},
        {"features/home/presentation/home.cpp", "shared/widgets/pin_dialog.h", false},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(rule->from.match(c.from).hasMatch()) << c.from;
        EXPECT_EQ(bans(*rule, c.from, c.include), c.banned) << c.from << " -> " << c.include;
    }
}

TEST(LayerRules, AScreenNamesNoDatabaseHeaderButTheWatchedRead) {
    const auto rule = std::find_if(rules().cbegin(), rules().cend(),
                                   [](const Rule& r) { return r.banned.contains("core/database/"); });
    ASSERT_NE(rule, rules().cend());
    const struct {
        const char* from;
        const char* include;
        bool banned;
    } cases[] = {
        {"features/home/presentation/home.cpp", "core/database/app_database.h", true},
        {"features/stats/presentation/stats.cpp", "core/database/live_queries.h", true},
        {"features/home/presentation/home.h", "core/database/tables.h", true},
        {"features/friends/presentation/friends_bloc.h", "core/database/query_stream.h", false},
        {"features/live/data/live_local_datasource.cpp", "core/database/live_queries.h", false},
        {"features/home/presentation/home.cpp", "features/live/domain/live_repository.h", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rule->from.match(c.from).hasMatch() && bans(*rule, c.from, c.include), c.banned)
            << c.from << " -> " << c.include;
    }
}

} // namespace
