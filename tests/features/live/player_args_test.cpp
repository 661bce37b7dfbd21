/*
 * Checks the value that tells the player what to play. One part covers how contentId is chosen
 * from the ids or, without one, from the address; the other sends a value through the router as a
 * QVariant and reads it back, both as a PlayerArgs and through the meta-object properties that QML
 * uses.
 */
#include "core/router/app_router.h"
#include "core/state/player_args.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

PlayerArgs playing(const QString& address, const QString& title) {
    PlayerArgs args;
    args.streamUrl = address;
    args.title = title;
    return args;
}

TEST(PlayerArgs, TheContentIdOfEachKindOfPlayback) {
    PlayerArgs channel = playing("http://h/live/{cred}/{cred}/101.m3u8", "TF1");
    channel.isLive = true;
    channel.channelId = "101";
    // A live channel carries a vodId here as well, to show that the channel id wins: the result is
    // "101", not "ignored".
    channel.vodId = "ignored";
    PlayerArgs fastOgt = playing("http://h/f1", "TF1");
    // isLive is not set here, so the channel id must count without it.
    fastOgt.channelId = "f1";
    PlayerArgs movie = playing("http://h/movie/{cred}/{cred}/5001.mkv", "Film");
    movie.vodId = "5001";
    PlayerArgs episode = playing("http://h/series/{cred}/{cred}/9001.mp4", "S - E1");
    // An episode id gets a prefix, so 9001 becomes "episode:9001" and cannot be confused with a
    // movie whose id is also 9001.
    episode.episodeId = "9001";
    struct Case {
        const char* what;
        PlayerArgs args;
        QString contentId;
    };
    // The last two cases have no id and fall back to the address. The final one shows that user
    // and password segments are replaced first, so /live/ana/pw/7.ts gives an id without the
    // account in it.
    const Case cases[] = {
        {"a channel", channel, "101"},
        {"a FastOGT channel", fastOgt, "f1"},
        {"a movie", movie, "5001"},
        {"an episode", episode, "episode:9001"},
        {"a trailer", playing("https://www.youtube.com/watch?v=abc", "Bande-annonce"),
         "https://www.youtube.com/watch?v=abc"},
        {"an address that still holds credentials", playing("http://h/live/ana/pw/7.ts", "X"),
         "http://h/live/{cred}/{cred}/7.ts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.args.contentId(), c.contentId);
    }
}

TEST(PlayerArgs, ThePlayerRouteReceivesTheValueItsScreenReads) {
    PlayerArgs episode = playing("http://h/series/{cred}/{cred}/9002.mp4", "S - E2");
    episode.episodeId = "9002";
    PlayerArgs args = playing("http://h/series/{cred}/{cred}/9001.mp4", "S - E1");
    args.episodeId = "9001";
    args.categoryId = "20";
    args.episodes = {episode, episode};
    // Index 0 is a real value, and the check on episodeIndex below makes sure that it is not taken
    // for an absent one.
    args.episodeIndex = 0;

    auto auth = std::make_shared<ManualAuthStateSource>();
    auth->setState(AuthStatus::authenticated, 1);
    AppRouter router(auth);
    router.go("/player", args.toVariant());
    const QVariant carried = router.screenProperties(router.current()).value("args");
    ASSERT_TRUE(PlayerArgs::fromVariant(carried));
    // Compares whole values, so a field lost on the way through the QVariant fails here, nested
    // episodes included.
    EXPECT_EQ(*PlayerArgs::fromVariant(carried), args);

    // What a screen sees through the properties: absent values are undefined, the episodes a list of values.
    const QMetaObject& meta = PlayerArgs::staticMetaObject;
    const auto property = [&](const char* name) {
        // PlayerArgs is a gadget, not a QObject, so its properties are read with readOnGadget on
        // the plain value.
        return meta.property(meta.indexOfProperty(name)).readOnGadget(&args);
    };
    EXPECT_EQ(property("title").toString(), "S - E1");
    EXPECT_FALSE(property("channelId").isValid());
    EXPECT_EQ(property("episodeIndex").toInt(), 0);
    EXPECT_EQ(property("contentId").toString(), "episode:9001");
    const QVariantList episodes = property("episodes").toList();
    ASSERT_EQ(episodes.size(), 2);
    EXPECT_EQ(PlayerArgs::fromVariant(episodes[1])->episodeId, std::optional<QString>("9002"));
}

} // namespace
