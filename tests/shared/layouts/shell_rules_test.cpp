/*
 * Checks the rules behind the app shell without loading any QML: which layout a width gives, which
 * navigation item a location selects, and what the sidebar's profile header shows. The static
 * ShellNavigation functions are tested from tables first. ShellController is then driven by width,
 * location and address, and its item lists are compared with those same static functions. The
 * header tests join real profile objects to a fake level source: reload() brings in the profile,
 * loadLevel() the level.
 */
#include "core/profile/player_level_source.h"
#include "core/gamification/avatar_catalog.h"
#include "core/profile/profile_manager.h"
#include "core/sub_profile/sub_profile_service.h"
#include "platform/preferences_store.h"
#include "shared/layouts/shell_controller.h"
#include "shared/layouts/shell_navigation.h"
#include "shared/layouts/shell_profile_header.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>

using Layout = ShellNavigation::Layout;

TEST(ShellNavigation, LayoutByWidth) {
    // Each breakpoint is tried on both sides: 599 is still a phone and 600 a tablet, 1199 still a
    // tablet and 1200 a desktop. Width 0 falls to the phone.
    const std::vector<std::pair<double, Layout>> cases = {{599, Layout::Phone},
                                                          {600, Layout::Tablet},
                                                          {1199, Layout::Tablet},
                                                          {1200, Layout::Desktop},
                                                          {0, Layout::Phone}};
    for (const auto& [w, layout] : cases) EXPECT_EQ(ShellNavigation::layoutFor(w), layout) << w;
    // These sizes back the indexes used in the next test: with 15 desktop items the last index is
    // 14, with 8 tablet items it is 7.
    EXPECT_EQ(ShellNavigation::items(Layout::Desktop).size(), 15);
    EXPECT_EQ(ShellNavigation::items(Layout::Tablet).size(), 8);
    EXPECT_EQ(ShellNavigation::items(Layout::Phone).size(), 5);
}

TEST(ShellNavigation, SelectedItemIsTheFirstRoutePrefix) {
    struct Case {
        Layout layout;
        QString location;
        int index;
    };
    // The index counts within one layout's items, so /settings/account is 14 on the desktop and 7
    // on the tablet. Where no item matches, as for that page on the phone, the result is 0 and not
    // -1. /mosaicx has to give 0 rather than the 1 of /mosaic: sharing the first letters is not
    // enough, the match must end at a path segment.
    const std::vector<Case> cases = {
        {Layout::Desktop, "/vod/42", 2},
        {Layout::Tablet, "/vod/42", 2},
        {Layout::Phone, "/vod/42", 2},
        {Layout::Desktop, "/settings/account", 14},
        {Layout::Tablet, "/settings/account", 7},
        {Layout::Phone, "/settings/account", 0},
        {Layout::Desktop, "/profile-card", 13},
        {Layout::Tablet, "/profile-card", 0},
        {Layout::Phone, "/profile-card", 0},
        {Layout::Desktop, "/stats", 12},
        {Layout::Tablet, "/stats", 0},
        {Layout::Phone, "/stats", 0},
        {Layout::Phone, "/friends/add", 4},
        {Layout::Desktop, "/changelog", 14},
        // Pages without an item of their own show the item of the screen that opens them.
        {Layout::Desktop, "/mosaic", 1},
        {Layout::Tablet, "/mosaic", 1},
        {Layout::Desktop, "/activity-log", 7},
        {Layout::Tablet, "/activity-log", 0},
        {Layout::Desktop, "/genre-picker", 14},
        {Layout::Desktop, "/family-dashboard", 14},
        {Layout::Desktop, "/cosmetics", 13},
        {Layout::Desktop, "/mosaicx", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellNavigation::selectedIndex(c.layout, c.location), c.index) << c.location.toStdString();
}

TEST(ShellNavigation, RootTabsAreExactLocations) {
    for (const char* root : {"/vod", "/home", "/friends/add", "/cosmetics", "/profile-card"})
        EXPECT_TRUE(ShellNavigation::isRootTab(root)) << root;
    // A longer path under a tab, an empty location and even a trailing slash are no root tabs,
    // whereas /friends/add is one although it has two segments.
    for (const char* other : {"/vod/42", "/settings/account", "/changelog", "", "/login", "/vod/"})
        EXPECT_FALSE(ShellNavigation::isRootTab(other)) << other;
}

TEST(ShellController, EveryNavigationAndResizeRecordsActivity) {
    int records = 0;
    ShellController shell;
    // The first service is the activity callback. The profile and level services can stay null, as
    // nothing here reads them.
    shell.setDependencies(ShellServices{[&] { ++records; }, nullptr, nullptr});
    shell.setWindowWidth(1280);
    shell.setLocation("/home");
    shell.setLocation("/vod/42");
    shell.setLocation("/vod/42"); // a new child for the same place is still a rebuild
    shell.setWindowWidth(800);
    shell.setWindowWidth(801);
    // Three widths and three locations make six. The step from 800 to 801 counts although the
    // layout stays the tablet's, and setting the dependencies adds nothing.
    EXPECT_EQ(records, 6);
    EXPECT_EQ(shell.layoutName(), "tablet");
    EXPECT_EQ(shell.selectedIndex(), 2);
    EXPECT_FALSE(shell.atRootTab());
}

TEST(ShellController, ItemsFollowTheLayout) {
    ShellController shell;
    // The testers watch both models through the layout changes below; with Fatal, an inconsistent
    // signal or index aborts the run.
    QAbstractItemModelTester items(shell.items(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester bottom(shell.bottomItems(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto routes = [](const GadgetListModel* model) {
        QStringList out;
        for (int i = 0; i < model->count(); ++i) out << model->at<ShellNavigation::Item>(i).route;
        return out;
    };
    // Takes the items from `from` up to but not including `to`, so the main and foot ranges meet
    // at desktopMainItemCount with no item lost or repeated.
    const auto routesOf = [](Layout layout, int from, int to) {
        QStringList out;
        for (const auto& item : ShellNavigation::items(layout).mid(from, to - from)) out << item.route;
        return out;
    };
    // Phone, then the desktop's sidebar split at its foot, then the tablet's rail.
    EXPECT_EQ(routes(shell.items()), routesOf(Layout::Phone, 0, 5));
    shell.setWindowWidth(1280);
    EXPECT_EQ(routes(shell.items()), routesOf(Layout::Desktop, 0, ShellNavigation::desktopMainItemCount));
    EXPECT_EQ(routes(shell.bottomItems()), routesOf(Layout::Desktop, ShellNavigation::desktopMainItemCount, 15));
    shell.setWindowWidth(800);
    EXPECT_EQ(routes(shell.items()), routesOf(Layout::Tablet, 0, 8));
    // The tablet keeps all eight items in the main list, so the foot filled for the desktop must
    // be emptied again.
    EXPECT_EQ(shell.bottomItems()->count(), 0);
}

TEST(ShellController, DemoBannerOnlyForTheDemoAddress) {
    ShellController shell;
    EXPECT_FALSE(shell.demoBannerVisible());
    shell.setSignedInAddress("demo://localhost");
    EXPECT_TRUE(shell.demoBannerVisible());
    // The address is compared whole: one trailing slash is enough to hide the banner.
    shell.setSignedInAddress("demo://localhost/");
    EXPECT_FALSE(shell.demoBannerVisible());
}

namespace {

// Answers without a real tracker. Tests change `level` or set `fail` between loads; only
// getLevel() can fail, so title and progress would still answer.
class FakeLevels : public PlayerLevelSource {
public:
    bool fail = false;
    int level = 7;
    QCoro::Task<int> getLevel() override {
        // The co_return below makes this a coroutine, so the exception is kept in the task and
        // reaches the caller where it awaits, not where it calls.
        if (fail) throw std::runtime_error("tracker down");
        co_return level;
    }
    QCoro::Task<QString> getTitle() override { co_return QStringLiteral("Cinéphile"); }
    QCoro::Task<double> getLevelProgress() override { co_return 0.25; }
};

} // namespace

TEST(ShellProfileHeader, ReadsProfileAndLevelAndKeepsDefaultsOnFailure) {
    auto prefs = std::make_shared<PreferencesStore>();
    auto profiles = std::make_shared<ProfileManager>(prefs);
    auto levels = std::make_shared<FakeLevels>();

    ShellProfileHeader header;
    header.setDependencies(ShellServices{nullptr, profiles, levels});
    header.reload();
    EXPECT_EQ(header.displayName(), "Utilisateur");
    EXPECT_EQ(header.avatarEmoji(), QString::fromUtf8("🎮"));
    EXPECT_FALSE(header.hasFrame());
    header.loadLevel();
    // The level comes through coroutines, so pending events are run before the values are read.
    drainEvents();
    EXPECT_EQ(header.level(), 7);
    EXPECT_EQ(header.title(), QString::fromUtf8("Cinéphile"));
    EXPECT_DOUBLE_EQ(header.levelProgress(), 0.25);

    // A new avatar or frame shows at the next rebuild; a cosmetic frame id is no level frame.
    runTask(profiles->setFrame("gold"));
    runTask(profiles->setDisplayName("Léa"));
    header.reload();
    EXPECT_TRUE(header.hasFrame());
    EXPECT_DOUBLE_EQ(header.frameGlow(), 0.3);
    EXPECT_EQ(header.displayName(), QString::fromUtf8("Léa"));
    runTask(profiles->setFrame("frame_fire"));
    header.reload();
    EXPECT_FALSE(header.hasFrame());

    levels->fail = true;
    // A second header is needed because the first already holds level 7. Its title and progress
    // stay at their defaults although the fake could still supply them: when the level fails, none
    // of the three is taken over.
    ShellProfileHeader failing;
    failing.setDependencies(ShellServices{nullptr, profiles, levels});
    failing.loadLevel();
    drainEvents();
    EXPECT_EQ(failing.level(), 1);
    EXPECT_EQ(failing.title(), "Novice");
    EXPECT_DOUBLE_EQ(failing.levelProgress(), 0.0);
}

// The sidebar shows who is watching, and the level again whenever the tracker says it moved.
TEST(ShellProfileHeader, ShowsTheActiveViewerAndFollowsTheLevel) {
    auto prefs = std::make_shared<PreferencesStore>();
    auto profiles = std::make_shared<ProfileManager>(prefs);
    runTask(profiles->setFrame("gold"));
    auto levels = std::make_shared<FakeLevels>();
    auto viewers = std::make_shared<SubProfileService>();
    std::function<void()> levelMoved;

    ShellProfileHeader header;
    ShellServices services{nullptr, profiles, levels};
    services.viewers = viewers;
    // Keeps the header's callback so that the test can play the tracker. `levelMoved` is declared
    // before the header and therefore outlives it.
    services.watchLevels = [&](QObject*, std::function<void()> onChange) { levelMoved = std::move(onChange); };
    header.setDependencies(services);
    header.reload();
    EXPECT_EQ(header.displayName(), "Utilisateur");
    EXPECT_TRUE(header.hasFrame());

    SubProfile kid;
    kid.id = 2;
    kid.name = QString::fromUtf8("Léa");
    kid.avatarId = QStringLiteral("gaming_dragon");
    kid.isChild = true;
    viewers->setActive(kid);
    // No reload() comes before this check: the header follows the active viewer by itself, taking
    // name and avatar from the viewer instead of the profile.
    EXPECT_EQ(header.displayName(), QString::fromUtf8("Léa"));
    EXPECT_EQ(header.avatarEmoji(), AvatarCatalog::getAvatar("gaming_dragon").emoji);
    EXPECT_TRUE(header.hasFrame()) << "the cosmetics stay the installation's, worn by whoever watches";
    viewers->clear();
    EXPECT_EQ(header.displayName(), "Utilisateur");
    EXPECT_TRUE(header.hasFrame());

    header.loadLevel();
    drainEvents();
    EXPECT_EQ(header.level(), 7);
    // Calling an empty std::function would throw, so the test stops here if the header did not
    // subscribe.
    ASSERT_TRUE(levelMoved);
    // The callback carries no value, so the new level must be in the source before it runs; the
    // header then asks again.
    levels->level = 9;
    levelMoved();
    drainEvents();
    EXPECT_EQ(header.level(), 9);
}
