/*
 * Covers the thumbs with which the user rates a title and the bar that shows outside scores, first
 * as plain C++ objects and then inside QML scenes. The controller keeps a rating in
 * PreferencesStore under a key made of content type and id, and reports events through a callback.
 * In the scene the thumbs get the same store from the service locator, which the test fills before
 * loading and empties at the end. The bar model turns score texts into verdicts, colours and an
 * award badge.
 */
#include "support/qml_harness.h"
#include "support/run_task.h"

#include "core/di/service_locator.h"
#include "features/catalogue/presentation/user_rating_controller.h"
#include "features/vod/presentation/rating_bar_model.h"
#include "platform/preferences_store.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQmlEngineExtensionPlugin>

#include <gtest/gtest.h>

// Pulls the statically built QML module into the test program, so that "import Korvalune" in the
// scenes finds its types.
Q_IMPORT_QML_PLUGIN(KorvalunePlugin)

namespace {

// The controllers made here share one store and one event list, so a later one sees what an
// earlier one saved. Their callback holds a pointer to this object, which therefore has to outlive
// them.
struct Thumbs {
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    QStringList events;

    std::unique_ptr<UserRatingController> make(const QString& type, const QString& id) {
        auto c = std::make_unique<UserRatingController>();
        c->setContentType(type);
        c->setContentId(id);
        c->setDependencies({prefs, [this](const QString& e) { events << e; }});
        return c;
    }
};

} // namespace

// Three events come out of this sequence: 0 to 1, 0 to 2 after the removal, and the first -1 of
// the series. The change from 2 to -2 and the ignored 7 add none.
TEST(UserRatingThumbs, ChoosingStoresReplacesAndClears) {
    Thumbs t;
    auto movie = t.make("vod", "a_b");
    EXPECT_EQ(movie->rating(), 0);
    movie->choose(1); // "Bien"
    EXPECT_EQ(t.prefs->getInt("user_rating_vod_a_b"), 1);
    // Choosing the selected thumb again takes the rating back. The key is removed rather than set
    // to 0.
    movie->choose(1);
    EXPECT_FALSE(t.prefs->contains("user_rating_vod_a_b"));
    EXPECT_EQ(movie->rating(), 0);
    movie->choose(2); // "Top !"
    EXPECT_EQ(t.prefs->getInt("user_rating_vod_a_b"), 2);
    movie->choose(-2); // "Nul"
    EXPECT_EQ(t.prefs->getInt("user_rating_vod_a_b"), -2);
    EXPECT_EQ(movie->rating(), -2);
    movie->choose(7); // no such thumb
    EXPECT_EQ(t.prefs->getInt("user_rating_vod_a_b"), -2);

    // A series with the same id is another title.
    auto series = t.make("series", "a_b");
    EXPECT_EQ(series->rating(), 0);
    series->choose(-1);
    EXPECT_EQ(t.prefs->getInt("user_rating_series_a_b"), -1);
    EXPECT_EQ(t.prefs->getInt("user_rating_vod_a_b"), -2);
    // A fresh controller for the same title finds the -2 in the store.
    EXPECT_EQ(t.make("vod", "a_b")->rating(), -2);

    // Only the first rating of a title counts: not the change, not the removal, but a rating given after one.
    EXPECT_EQ(t.events, (QStringList{"rate_10", "rate_10", "rate_10"}));
}

// The four values are -2, -1, 1 and 2. Anything else reads as unrated, but does not stand in the
// way of a new choice, which overwrites it.
TEST(UserRatingThumbs, AStoredValueOutsideTheFourSelectsNothing) {
    Thumbs t;
    for (int stored : {0, 3, -5}) {
        SCOPED_TRACE(stored);
        t.prefs->setInt("user_rating_vod_9", stored);
        auto c = t.make("vod", "9");
        EXPECT_EQ(c->rating(), 0);
        c->choose(-1);
        EXPECT_EQ(t.prefs->getInt("user_rating_vod_9"), -1);
    }
    // Stored as text, even a valid "2" is not taken for a rating.
    t.prefs->setString("user_rating_vod_9", "2");
    EXPECT_EQ(t.make("vod", "9")->rating(), 0);
}

namespace {

// sendEvent() delivers before it returns, so the effect of a key can be checked right after the
// call. With repeat set, the event looks like one the keyboard makes while a key is held down.
void key(QQuickWindow* window, QEvent::Type type, int k, bool repeat = false) {
    QKeyEvent event(type, k, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(window, &event);
}

// "before" gives the focus somewhere else to go, and the probe counts in probeRedraws how often
// its focusedFlag changes. The thumbs rate the film m1, whose key in the store is
// user_rating_vod_m1.
const QByteArray kThumbsScene = R"(
    import QtQuick
    import Korvalune
    Column {
        id: scene
        property int probeRedraws: 0
        Item { objectName: "before"; width: 10; height: 10; activeFocusOnTab: true }
        ThumbButton { objectName: "probe"; width: 80; label: "Bien"; onFocusedFlagChanged: scene.probeRedraws++ }
        UserRatingThumbs { objectName: "thumbs"; width: 400; contentId: "m1"; contentType: "vod" }
    })";

} // namespace

// The thumbs as the user meets them: the stored rating selects its button, a held Enter rates once, and
// the focus look changes only when the focus does.
TEST(UserRatingThumbs, KeyboardRatesOnceAndFocusRedrawsOnlyOnChange) {
    auto prefs = std::make_shared<PreferencesStore>();
    prefs->setInt("user_rating_vod_m1", 2);
    serviceLocator().reset();
    serviceLocator().registerSingleton<PreferencesStore>(prefs);
    QmlScene scene;
    auto* root = scene.load(kThumbsScene);
    ASSERT_TRUE(root) << scene.errors.toStdString();
    // A thumb's object name is "thumb" followed by the value it stores, hence "thumb-2" further
    // down.
    auto* top = scene.find("thumb2");
    auto* good = scene.find("thumb1");
    ASSERT_TRUE(top && good);
    EXPECT_TRUE(top->property("selected").toBool());
    EXPECT_FALSE(good->property("selected").toBool());

    auto* probe = scene.find("probe");
    const auto redraws = [&] { return root->property("probeRedraws").toInt(); };
    probe->forceActiveFocus();
    EXPECT_EQ(redraws(), 1);
    probe->forceActiveFocus(); // already focused: nothing changes
    EXPECT_EQ(redraws(), 1);
    scene.find("before")->forceActiveFocus();
    EXPECT_EQ(redraws(), 2);
    EXPECT_FALSE(probe->property("focusedFlag").toBool());

    // Focused is not chosen: the focused, unchosen thumb keeps the unchosen face and is not framed in its own
    // colour, which marks the chosen one.
    auto* bad = scene.find("thumb-2");
    ASSERT_TRUE(bad);
    bad->forceActiveFocus();
    // The border is an object of its own inside the face, so its colour takes two property reads.
    const auto face = [](QQuickItem* thumb) { return thumb->findChild<QQuickItem*>("thumbFace"); };
    const auto border = [&](QQuickItem* thumb) {
        return face(thumb)->property("border").value<QObject*>()->property("color").value<QColor>();
    };
    QElapsedTimer faded; // the looks change over 200 ms
    faded.start();
    // Waits well past the 200 ms change, so that the colours compared below are final and not
    // halfway.
    spinUntil([&] { return faded.elapsed() > 500; });
    // Neither thumb is chosen and only one has the focus, so equal faces show that focus leaves
    // the face alone.
    EXPECT_EQ(face(bad)->property("color"), face(good)->property("color"));
    EXPECT_NE(border(bad), bad->property("buttonColor").value<QColor>());
    EXPECT_EQ(border(top), top->property("buttonColor").value<QColor>());

    good->forceActiveFocus();
    EXPECT_TRUE(good->property("focusedFlag").toBool());

    auto* window = scene.window.get();
    key(window, QEvent::KeyPress, Qt::Key_Return);
    // A held key arrives as release and press pairs marked as repeats. If all six presses counted,
    // they would store and clear in turn and leave no rating.
    for (int i = 0; i < 5; ++i) {
        key(window, QEvent::KeyRelease, Qt::Key_Return, true);
        key(window, QEvent::KeyPress, Qt::Key_Return, true);
    }
    key(window, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(prefs->getInt("user_rating_vod_m1"), 1); // once: twice would have cleared it
    EXPECT_TRUE(good->property("selected").toBool());
    EXPECT_FALSE(top->property("selected").toBool());

    click(good); // a click on the selected thumb clears the rating
    EXPECT_FALSE(prefs->contains("user_rating_vod_m1"));
    // The scene goes first, while its services are still registered; emptying the locator then
    // keeps this store out of later tests.
    scene.root.reset();
    serviceLocator().reset();
}

TEST(MultiRatingBar, ChipsFollowTheScores) {
    RatingBarModel bar;
    // The verdict changes at 60 and at 75: 59 is rotten, 74 only fresh, 75 certified. A text
    // without a number still counts as present and as fresh, but has no verdict.
    const struct {
        const char* rotten;
        bool fresh;
        const char* verdict;
    } rotten[] = {
        {"59%", false, "Rotten"},         {"60%", true, "Fresh"},    {"74%", true, "Fresh"},
        {"75%", true, "Certified Fresh"}, {"pas de note", true, ""},
    };
    for (const auto& c : rotten) {
        SCOPED_TRACE(c.rotten);
        // The values go by position: IMDb rating, IMDb votes, Rotten Tomatoes, Metacritic, awards.
        bar.setRatings({std::nullopt, std::nullopt, QString(c.rotten), std::nullopt, std::nullopt});
        EXPECT_TRUE(bar.hasRottenTomatoes());
        EXPECT_EQ(bar.rottenFresh(), c.fresh);
        EXPECT_EQ(bar.rottenVerdict(), c.verdict);
    }

    // The middle colour covers 40 to 60 with both ends included; 61 and 39 are the first scores
    // outside it.
    const struct {
        int score;
        QRgb colour;
    } metascores[] = {{61, 0xFF66CC33}, {60, 0xFFFFCC33}, {40, 0xFFFFCC33}, {39, 0xFFFF0000}};
    for (const auto& c : metascores) {
        SCOPED_TRACE(c.score);
        bar.setRatings({std::nullopt, std::nullopt, std::nullopt, QString::number(c.score), std::nullopt});
        EXPECT_EQ(bar.metacriticScore(), c.score);
        EXPECT_EQ(bar.metacriticColor().rgba(), c.colour);
    }

    const QString longAwards = "Won 1 Oscar. Another 12 wins & 40 nominations, overall."; // 55 characters
    ASSERT_EQ(longAwards.size(), 55);
    // Only a text with a capital "Won" makes a badge; nominations, lower case and "N/A" give an
    // empty one. The 55 characters are cut to 30 plus three dots, while the short text stays as it
    // is.
    const struct {
        std::optional<QString> awards;
        QString badge;
    } awards[] = {
        {longAwards, longAwards.left(30) + "..."},
        {QString("Won 2 Oscars."), "Won 2 Oscars."},
        {QString("Nominated for 3 BAFTA awards."), ""},
        {QString("won 1 oscar."), ""},
        {QString("N/A"), ""},
        {std::nullopt, ""},
    };
    for (const auto& c : awards) {
        SCOPED_TRACE(c.awards.value_or("<none>").toStdString());
        bar.setRatings({QString("7.8"), QString("1,234"), std::nullopt, std::nullopt, c.awards});
        EXPECT_EQ(bar.awardText(), c.badge);
    }
}

// With every score "N/A" or absent, the bar takes no space, awards or not.
TEST(MultiRatingBar, NothingShownWithoutAScore) {
    QmlScene scene;
    auto* root = scene.load(R"(
        import QtQuick
        import Korvalune
        Column {
            MultiRatingBar { objectName: "none"; width: 600; imdbRating: "N/A"; rottenTomatoes: "N/A"; metacritic: "N/A"; awards: "Won 3 Oscars." }
            MultiRatingBar { objectName: "some"; width: 600; imdbRating: "7.8"; imdbVotes: "2,000"; rottenTomatoes: "N/A"; metacritic: "39"; awards: "Won 3 Oscars." }
        })");
    ASSERT_TRUE(root) << scene.errors.toStdString();
    EXPECT_FALSE(scene.find("none")->isVisible());
    auto* some = scene.find("some");
    EXPECT_TRUE(some->isVisible());
    // For a Qt Quick item isVisible() takes its parents into account, so a chip is shown only if
    // its bar is too.
    const auto shown = [&](const char* chip) { return some->findChild<QQuickItem*>(chip)->isVisible(); };
    EXPECT_TRUE(shown("imdbChip"));
    EXPECT_FALSE(shown("rottenChip"));
    EXPECT_TRUE(shown("metacriticChip"));
    EXPECT_TRUE(shown("awardBadge"));
}
