// One figure of the one watching, read by each screen's controller after one change, gives one value: the
// side bar, the profile screen, its card and the user's own leaderboard row show the same name and avatar
// (the active viewer's), and the card counts the favourites the favourites screen lists.
#include "../favorites/favorites_test_support.h"

#include "core/demo/demo_data.h"
#include "core/demo/demo_favorites.h"
#include "core/gamification/achievement_tracker.h"
#include "core/gamification/avatar_catalog.h"
#include "core/profile/profile_manager.h"
#include "core/profile/viewer_identity.h"
#include "core/stats/stats_tracker.h"
#include "core/sub_profile/sub_profile_service.h"
#include "features/favorites/data/favorites_repository_impl.h"
#include "features/favorites/presentation/favorites_bloc.h"
#include "features/friends/data/leaderboard_service.h"
#include "features/profile/data/favorite_count_repository_impl.h"
#include "features/profile/presentation/profile_card_controller.h"
#include "features/profile/presentation/profile_page.h"
#include "shared/layouts/shell_profile_header.h"
#include "support/gallery_seeder.h"

namespace {

// A save that is already finished when it is awaited, so an edit does not wait on storage.
QCoro::Task<> stored() { co_return; }

// Puts the side bar header, the profile page, the card and the leaderboard over one shared
// ViewerIdentity. The header, page and leaderboard live through the whole test and must follow a
// change by themselves, while the card is made anew each time it is read.
class ViewerFigures : public CatalogueDbTest {
protected:
    void SetUp() override {
        CatalogueDbTest::SetUp();
        // The user profile gets a name and avatar that differ from the viewer's, so a screen that
        // reads the wrong source shows up in the comparison.
        runTask(profiles->setDisplayName("Principal"));
        runTask(profiles->setAvatar("gaming_controller"));
        // The identity hands each edited viewer to this callback as a whole record. The test keeps
        // the records in `saved`, in order, to check them later.
        identity = std::make_shared<ViewerIdentity>(profiles, viewers, [this](SubProfile viewer) {
            saved.append(viewer);
            return stored();
        });
        ShellServices services;
        services.profiles = profiles;
        services.viewers = viewers;
        services.identity = identity;
        header.setDependencies(services);
        header.reload();
        // The page gets the profiles and the identity; the two services between them stay null.
        page.setDependencies({profiles, nullptr, nullptr, identity});
        page.open();
        leaderboard.setIdentity(identity);
    }
    void TearDown() override {
        // The page is closed while the base fixture's database and preferences are still in place.
        page.close();
        CatalogueDbTest::TearDown();
    }

    // The card as it opens after the change, over the real trackers.
    std::unique_ptr<ProfileCardController> openCard() {
        auto card = std::make_unique<ProfileCardController>();
        card->setDependencies({tracker, stats, prefs,
                               std::make_shared<FavoriteCountRepositoryImpl>(db, prefs, parental), profiles, identity});
        // Made in C++ and not by a QML engine, the card does not get this call by itself. It comes
        // after the dependencies, because the load that follows reads through them.
        card->componentComplete();
        EXPECT_TRUE(spinUntil([&] { return !card->property("loading").toBool(); }));
        return card;
    }

    // Name and avatar emoji as each screen shows them.
    std::map<std::string, std::pair<QString, QString>> shown() {
        auto card = openCard();
        const LeaderboardEntry own = leaderboard.currentUserEntry(0);
        return {
            {"side bar", {header.displayName(), header.avatarEmoji()}},
            {"profile", {page.displayName(), page.avatarEmoji()}},
            {"card", {card->property("displayName").toString(), card->property("avatarEmoji").toString()}},
            {"own leaderboard row", {own.name, AvatarCatalog::getAvatar(own.avatarId).emoji}},
        };
    }

    // These initialisers run when the fixture object is built, before SetUp, so the base class
    // must already hold its preferences, database and clock by then.
    std::shared_ptr<ProfileManager> profiles = std::make_shared<ProfileManager>(prefs);
    std::shared_ptr<SubProfileService> viewers = std::make_shared<SubProfileService>();
    std::shared_ptr<ViewerIdentity> identity;
    QList<SubProfile> saved;
    std::shared_ptr<StatsTracker> stats = std::make_shared<StatsTracker>(prefs, nullptr, nullptr, clock);
    // Declared after `stats`, which it takes: members are built in the order of their declaration.
    std::shared_ptr<AchievementTracker> tracker = std::make_shared<AchievementTracker>(prefs, db, stats, clock);
    ShellProfileHeader header;
    ProfilePage page;
    LeaderboardService leaderboard{nullptr, prefs, nullptr, clock};
};

TEST_F(ViewerFigures, EveryScreenShowsTheOneWatchingAsThemselves) {
    SubProfile leo;
    leo.id = 7;
    leo.profileId = 1;
    leo.name = "Leo";
    leo.avatarId = "gaming_dragon";
    leo.isChild = true;

    const QString controller = AvatarCatalog::getAvatar("gaming_controller").emoji;
    const QString dragon = AvatarCatalog::getAvatar("gaming_dragon").emoji;
    const QString robot = AvatarCatalog::getAvatar("tech_robot").emoji;
    struct Step {
        const char* change;
        std::function<void()> apply;
        QString name;
        QString emoji;
    };
    // The steps build on each other and cannot be reordered. The rename and the new avatar happen
    // while Leo is active, so the last step must bring back the user profile untouched by either.
    const std::vector<Step> steps{
        {"no viewer chosen", [] {}, "Principal", controller},
        {"the child viewer is chosen", [&] { viewers->setActive(leo); }, "Leo", dragon},
        {"renamed on the profile screen", [&] { page.saveName("  Léo "); }, QString::fromUtf8("Léo"), dragon},
        {"avatar chosen on the profile screen", [&] { page.chooseAvatar("tech_robot"); }, QString::fromUtf8("Léo"),
         robot},
        {"back to no viewer", [&] { viewers->clear(); }, "Principal", controller},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        // Lets the change reach the long-lived header and page before they are read.
        drainEvents();
        for (const auto& [screen, figure] : shown()) {
            EXPECT_EQ(figure.first, step.name) << screen;
            EXPECT_EQ(figure.second, step.emoji) << screen;
        }
    }
    // The viewer's edits went to the viewer; the user profile kept its own.
    ASSERT_EQ(saved.size(), 2);
    // The second record carries the new name as well as the new avatar, so the later edit was made
    // on top of the earlier one and did not undo it.
    EXPECT_EQ(saved.last().name, QString::fromUtf8("Léo"));
    EXPECT_EQ(saved.last().avatarId, "tech_robot");
    EXPECT_EQ(saved.last().id, leo.id);
    EXPECT_EQ(profiles->getProfile().displayName, "Principal");
    EXPECT_EQ(profiles->getProfile().avatarId, "gaming_controller");
}

// In demo mode the favourites screen lists the demo catalogue's stars: the card counts those, not the
// database's rows, and follows a star changed from the lists.
TEST_F(ViewerFigures, TheCardCountsTheFavouritesTheFavouritesScreenLists) {
    // Seeded before the bloc and the cards are made, so that they start out in demo mode.
    seedDemoProfile(*db, *prefs);
    FavoritesBloc bloc(std::make_shared<FavoritesRepositoryImpl>(db, prefs), prefs, parental);
    bloc.add(FavoritesStarted{});
    // Waits for the list to be read, then gives channels first and series second, the same order
    // as `counted`.
    const auto listed = [&] {
        EXPECT_TRUE(spinUntil([&] { return bloc.state().isSuccess(); }));
        return std::make_pair(int(bloc.state().channels().size()), int(bloc.state().series().size()));
    };
    const auto counted = [&] {
        auto card = openCard();
        return std::make_pair(card->property("favoriteChannelsCount").toInt(),
                              card->property("favoriteSeriesCount").toInt());
    };
    const auto before = listed();
    // With no starred channel there would be no star to take off below, and the match could be
    // zero against zero.
    EXPECT_GT(before.first, 0) << "the demo catalogue stars some channels";
    EXPECT_EQ(counted(), before);

    // One change: a star taken off a channel and one put on a series.
    DemoFavorites stars(prefs);
    // The lists come with earlier star changes laid over them, so `isFavorite` is the current
    // state and the toggle goes the intended way. Leaving the loop after one toggle keeps the
    // difference at exactly one.
    for (const Channel& c : stars.applied(DemoData::liveChannels())) {
        if (!c.isFavorite) continue;
        stars.toggleChannel(c.id);
        break;
    }
    for (const Series& s : stars.applied(DemoData::seriesList())) {
        if (s.isFavorite) continue;
        stars.toggleSeries(s.id);
        break;
    }
    // A new bloc is needed because the first has already reached success: waiting on it would end
    // at once, perhaps with the old lists.
    FavoritesBloc fresh(std::make_shared<FavoritesRepositoryImpl>(db, prefs), prefs, parental);
    fresh.add(FavoritesStarted{});
    ASSERT_TRUE(spinUntil([&] { return fresh.state().isSuccess(); }));
    const auto after = std::make_pair(int(fresh.state().channels().size()), int(fresh.state().series().size()));
    // One goes down and the other up, so their sum stays the same; comparing the two separately
    // catches a change that a total would hide.
    EXPECT_EQ(after.first, before.first - 1);
    EXPECT_EQ(after.second, before.second + 1);
    EXPECT_EQ(counted(), after);
}

} // namespace
