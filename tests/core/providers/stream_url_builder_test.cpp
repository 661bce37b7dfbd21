/*
 * Pins the text rules by which StreamUrlBuilder puts a user name and password into a stream
 * address, replaces them with {cred}, and puts them back. The tests follow an address through its
 * life: the builders make it, stripCredentials removes the credentials, storableAddress refuses a
 * result that still shows the password, and restoreCredentials fills the placeholders when the
 * server matches. Expected values are literal strings, so a change in path layout or encoding
 * shows up here.
 */
#include "qt_print.h"
#include "core/providers/stream_url_builder.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

// The kind decides the path word: live, movie for vod, series for episode. live() takes no
// extension and ends in .m3u8, while the other two append the one passed.
TEST(StreamUrlBuilder, BuildsApiAndStreamAddresses) {
    const QString base = "http://srv.example:8080";
    EXPECT_EQ(StreamUrlBuilder::xtreamApi(base), "http://srv.example:8080/player_api.php");
    EXPECT_EQ(StreamUrlBuilder::live(base, "bob", "pw", 42), "http://srv.example:8080/live/bob/pw/42.m3u8");
    EXPECT_EQ(StreamUrlBuilder::vod(base, "bob", "pw", 7, "mkv"), "http://srv.example:8080/movie/bob/pw/7.mkv");
    EXPECT_EQ(StreamUrlBuilder::episode(base, "bob", "pw", 9, "mp4"), "http://srv.example:8080/series/bob/pw/9.mp4");
}

TEST(StreamUrlBuilder, EncodesOnlyCharactersThatChangeTheAddressStructure) {
    // A slash, question mark or hash would split or end a path segment, so each is escaped, as are
    // the percent sign, the blank and the tab. {cred} passes through unchanged, so an encoded
    // placeholder is still recognisable.
    const std::vector<std::pair<QString, QString>> cases{{"plain", "plain"},
                                                         {"a/b", "a%2Fb"},
                                                         {"a?b", "a%3Fb"},
                                                         {"a#b", "a%23b"},
                                                         {"100%", "100%25"},
                                                         {"a b", "a%20b"},
                                                         {"tab\there", "tab%09here"},
                                                         {"é@:&+=", "é@:&+="},
                                                         {"{cred}", "{cred}"},
                                                         {"", ""}};
    for (const auto& [raw, encoded] : cases) EXPECT_EQ(StreamUrlBuilder::encodeCredential(raw), encoded);

    // Stripping goes by path segments. With its slash written as %2F the password stays one
    // segment, so user, password and stream id are each found in their place.
    const QString url = StreamUrlBuilder::live("http://h", "us er", "p/w#1?", 5);
    EXPECT_EQ(url, "http://h/live/us%20er/p%2Fw%231%3F/5.m3u8");
    EXPECT_EQ(StreamUrlBuilder::stripCredentials(url), "http://h/live/{cred}/{cred}/5.m3u8");
}

TEST(StreamUrlBuilder, StripCredentialsTable) {
    // Each pair is an input and its stripped form. The two segments after a kind word are replaced
    // whatever they hold, and input that does not fit comes back unchanged rather than empty.
    // Stripping twice gives the same as stripping once.
    const std::vector<std::pair<QString, QString>> cases{
        // the three kinds, built by the builders
        {StreamUrlBuilder::live("http://h:8080", "u", "p", 42), "http://h:8080/live/{cred}/{cred}/42.m3u8"},
        {StreamUrlBuilder::vod("https://h", "u", "p", 7, "mkv"), "https://h/movie/{cred}/{cred}/7.mkv"},
        {StreamUrlBuilder::episode("http://h", "u", "p", 9, "mp4"), "http://h/series/{cred}/{cred}/9.mp4"},
        // a server under a sub-path keeps its segments
        {"http://h/iptv/v2/live/u/p/1.ts", "http://h/iptv/v2/live/{cred}/{cred}/1.ts"},
        // an upper-case scheme still strips
        {"HTTP://h/live/u/p/1.ts", "HTTP://h/live/{cred}/{cred}/1.ts"},
        {"Https://h/movie/u/p/1.mp4", "Https://h/movie/{cred}/{cred}/1.mp4"},
        // already stripped
        {"http://h/live/{cred}/{cred}/3.m3u8", "http://h/live/{cred}/{cred}/3.m3u8"},
        // a user name equal to a kind word
        {"http://h/live/live/p/1.ts", "http://h/live/{cred}/{cred}/1.ts"},
        // unchanged: upper-case kind word, other scheme, no credential segments, nothing after them
        {"http://h/LIVE/u/p/1.ts", "http://h/LIVE/u/p/1.ts"},
        {"rtmp://h/live/u/p/1", "rtmp://h/live/u/p/1"},
        {"http://h/playlist.m3u", "http://h/playlist.m3u"},
        {"http://h/live/u/p/", "http://h/live/u/p/"},
        // several lines are no stream address (found by fuzzing: the result was not stable)
        {"http://h/live/x\ny/movie/u/p/1.ts", "http://h/live/x\ny/movie/u/p/1.ts"},
        {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(StreamUrlBuilder::stripCredentials(in), out) << in.toStdString();
}

TEST(StreamUrlBuilder, StorableAddressRefusesWhatStillHoldsThePassword) {
    // Declared before the first call, so the counts below cover the whole test.
    LogCapture log;
    EXPECT_EQ(StreamUrlBuilder::storableAddress("http://h/live/u/s3cret/1.ts", "s3cret"),
              QString("http://h/live/{cred}/{cred}/1.ts"));
    // a short password inside a stream id is not a credential segment
    EXPECT_EQ(StreamUrlBuilder::storableAddress("http://h/live/u/1/123.ts", "1"),
              QString("http://h/live/{cred}/{cred}/123.ts"));
    // Accepted addresses log nothing, so the count of 4 further down stands for the refused ones
    // alone.
    EXPECT_EQ(log.lines().size(), 0);

    // Stripping leaves the password in each of these: behind an upper-case kind word, in a query,
    // in the user part before the host, and in percent-encoded form. A search for the raw text
    // s/cret would miss the last one.
    const std::vector<QString> unsafe{"http://h/LIVE/u/s3cret/1.ts", "http://h/get.php?username=u&password=s3cret",
                                      "http://u:s3cret@h/stream", "http://h/LIVE/u/s%2Fcret/1.ts"};
    for (const QString& address : unsafe) {
        const QString password = address.contains("%2F") ? "s/cret" : "s3cret";
        EXPECT_EQ(StreamUrlBuilder::storableAddress(address, password), std::nullopt) << address.toStdString();
    }
    ASSERT_EQ(log.lines().size(), 4);
    for (const QString& line : log.lines()) {
        EXPECT_TRUE(line.startsWith("[SECURITY]"));
        // "cret" is the common tail of s3cret, s/cret and s%2Fcret, so this one check covers each
        // form of the password.
        EXPECT_FALSE(line.contains("cret")) << line.toStdString();
        EXPECT_FALSE(line.contains("http")) << line.toStdString();
    }
}

TEST(StreamUrlBuilder, RestoresOnlyForTheActiveProfilesServer) {
    const QString stored = "http://srv.example:8080/live/{cred}/{cred}/42.m3u8";
    struct Case {
        QString address;
        QString server;
        bool restored;
    };
    const std::vector<Case> cases{
        {stored, "http://srv.example:8080", true},
        {stored, "http://SRV.example:8080/", true},
        {"http://srv.example/live/{cred}/{cred}/1.ts", "http://srv.example:80", true},
        {"https://srv.example/movie/{cred}/{cred}/1.mkv", "https://srv.example", true},
        {stored, "http://srv.example:8081", false},
        {stored, "https://srv.example:8080", false},
        {stored, "http://other.example:8080", false},
        {"http://evil.example/live/{cred}/{cred}/1.ts", "http://srv.example", false},
        {"http://srv.example.evil.example/live/{cred}/{cred}/1.ts", "http://srv.example", false},
    };
    for (const Case& c : cases) {
        const QString out = StreamUrlBuilder::restoreCredentials(c.address, c.server, "bob", "p/w");
        if (c.restored) {
            EXPECT_FALSE(out.contains("{cred}")) << c.address.toStdString();
            EXPECT_TRUE(out.contains("/bob/p%2Fw/")) << out.toStdString();
        } else {
            // On a mismatch the placeholders stay, so the profile's credentials do not go to
            // another server.
            EXPECT_EQ(out, c.address) << c.server.toStdString();
        }
    }
    // an address without placeholders is opened as it is
    EXPECT_EQ(StreamUrlBuilder::restoreCredentials("http://x/a.ts", "http://x", "u", "p"), "http://x/a.ts");
    // round trip
    const QString built = StreamUrlBuilder::vod("http://h:1", "a b", "c#d", 3, "mp4");
    // The path goes from /movie/a%20b/c%23d/3.mp4 to /movie/{cred}/{cred}/3.mp4 and back, which
    // holds only while building and restoring encode alike.
    EXPECT_EQ(
        StreamUrlBuilder::restoreCredentials(StreamUrlBuilder::stripCredentials(built), "http://h:1", "a b", "c#d"),
        built);
}
