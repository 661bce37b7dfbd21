/*
 * Holds the M3U code to one answer per playlist however it is read: from decoded text or from
 * UTF-8 bytes, in one piece or cut into chunks, as a parsed list or through M3uPlaylist's ranges,
 * picks, groups and stream ids. parseBoth and expectSameAsParsed make these comparisons, so a test
 * that calls them checks agreement besides its own expectations. Expected values come from
 * hand-written tables, from a counter that shares no code with the parser, and from real playlists
 * under the KRV_TESTDATA directory. The last test compares stringHash30 with a reference written
 * out in place.
 */
#include "qt_print.h"
#include "core/utils/m3u_parser.h"
#include "core/utils/m3u_playlist.h"
#include "core/utils/playable_schemes.h"
#include "core/utils/string_hash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>

void PrintTo(const M3uEntry& e, std::ostream* os) {
    // A present but empty attribute prints as a pair of quotes and a missing one as none. The
    // parser keeps the two apart, so a failure message has to show which one it was.
    const auto opt = [](const std::optional<QString>& v) { return v ? '"' + v->toStdString() + '"' : "none"; };
    *os << "{" << e.name.toStdString() << " | " << e.streamUrl.toStdString() << " | logo " << opt(e.logo) << " | group "
        << opt(e.group) << " | id " << opt(e.tvgId) << " | tvg name " << opt(e.tvgName) << "}";
}

namespace {

QStringList names(const QList<M3uEntry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.name;
    return out;
}

// Parses from the decoded text and from the UTF-8 bytes; the two roads must agree.
QList<M3uEntry> parseBoth(const QString& text) {
    const QList<M3uEntry> fromText = M3uParser::_parseSync(QStringView(text));
    // The view passed below does not own its bytes, so they are held in a variable that lives
    // through the call.
    const QByteArray bytes = text.toUtf8();
    const QList<M3uEntry> fromBytes = M3uParser::_parseSync(QByteArrayView(bytes));
    // EXPECT rather than ASSERT, because the fatal form can only be used in a function that
    // returns void.
    EXPECT_EQ(fromText, fromBytes);
    return fromText;
}

// A playlist kept as its bytes must give the parser's entries however it is read (whole, in ranges, picked in
// any order), its groups and stream ids as the entries would give them.
void expectSameAsParsed(const QByteArray& bytes, const QList<M3uEntry>& parsed,
                        qsizetype chunkSize = M3uParser::defaultChunkSize) {
    const M3uPlaylist playlist(bytes, chunkSize);
    // Fatal, since the loops below use one index for both sides. It leaves only this helper: the
    // calling test goes on.
    ASSERT_EQ(playlist.size(), parsed.size());
    EXPECT_EQ(playlist.entries(0, playlist.size()), parsed);
    QList<M3uEntry> inRanges;
    // The last range may end past the list and must then be cut to it. With 10 entries the calls
    // are entries(0, 7) and entries(7, 14), and the second has to give the 3 that remain.
    for (qsizetype from = 0; from < playlist.size(); from += 7) inRanges += playlist.entries(from, from + 7);
    EXPECT_EQ(inRanges, parsed);
    std::vector<qsizetype> backwards;
    for (qsizetype i = playlist.size() - 1; i >= 0; --i) backwards.push_back(i);
    const QList<M3uEntry> picked = playlist.entriesAt(backwards);
    ASSERT_EQ(picked.size(), parsed.size());
    // The picked entries must follow the order of the indices asked for, not that of the playlist:
    // with 3 entries, picked[2] is compared with parsed[0].
    for (qsizetype i = 0; i < parsed.size(); ++i) ASSERT_EQ(picked[parsed.size() - 1 - i], parsed[i]) << i;

    QStringList groups;
    QList<QStringView> addresses;
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        const std::optional<QString>& group = parsed[i].group;
        // Groups are numbered by first appearance, and an empty name counts as no group. Entries
        // grouped A, B, A and "" must give 0, 1, 0 and -1. The name is added before the lookup in
        // the next statement, so a named group is always found there.
        if (group && !group->isEmpty() && !groups.contains(*group)) groups << *group;
        ASSERT_EQ(playlist.groupOf(i), group && !group->isEmpty() ? groups.indexOf(*group) : -1) << i;
        // These are views into the strings of parsed, which the caller keeps alive until the ids
        // have been compared.
        addresses << parsed[i].streamUrl;
    }
    EXPECT_EQ(playlist.groups(), groups);
    EXPECT_EQ(playlist.streamIds(), distinctStreamIds(addresses));
}

} // namespace

TEST(M3uParser, HeaderRules) {
    struct Case {
        const char* label;
        QString text;
        int entries;
    };
    const QString body = "\n#EXTINF:-1,One\nhttp://h/1\n";
    // The header must be on the first line and in upper case. Spaces, tabs or a byte-order mark
    // may come before it, but a line break may not. The rows expecting 0 with a good entry in
    // their body show that without a proper header nothing is read at all.
    const std::vector<Case> cases{
        {"plain header", "#EXTM3U" + body, 1},
        {"header with attributes", "#EXTM3U x-tvg-url=\"http://g/epg.xml\"" + body, 1},
        {"byte-order mark", QChar(0xFEFF) + QString("#EXTM3U") + body, 1},
        {"spaces before header", "   \t#EXTM3U" + body, 1},
        {"CRLF line ends", "#EXTM3U\r\n#EXTINF:-1,One\r\nhttp://h/1\r\n", 1},
        {"leading blank line", "\n#EXTM3U" + body, 0},
        {"no header", "#EXTINF:-1,One\nhttp://h/1\n", 0},
        {"lower-case header", "#extm3u" + body, 0},
        {"empty text", "", 0},
        {"html error page", "<html><body>404 Not Found</body></html>", 0},
        {"json instead of a playlist", "{\"user_info\":{\"auth\":0}}", 0},
        {"header only, no line break", "#EXTM3U", 0},
        {"no-break spaces and ideographic space around lines",
         QString::fromUtf8("\u00A0#EXTM3U\u3000\n\u2003#EXTINF:-1,One\u00A0\n\u200Ahttp://h/1\u2028\n"), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(parseBoth(c.text).size(), c.entries) << c.label;
}

TEST(M3uParser, EntryFieldsAndPairing) {
    // There are seven "#EXTINF:" lines and seven addresses, yet six entries. "Replaced" is
    // overwritten by the "#EXTINF:" line that follows it, and the orphan address finds no pending
    // entry because the address before it has used that up. Option lines and blank lines in
    // between do not break a pair.
    const QString text = "#EXTM3U\n"
                         "#EXTINF:-1 tvg-id=\"a\" group-title=\"News\",Channel One\n"
                         "http://h/1\n"
                         "#EXTINF:-1 tvg-name=\"X, Y\" tvg-logo=\"http://l/x.png\" group-title=\"\",Foo, Bar ,  Baz  \n"
                         "#EXTVLCOPT:http-user-agent=Foo\n"
                         "#KODIPROP:inputstream=x\n"
                         "\n"
                         "  https://h/2  \n"
                         "#EXTINF:-1 tvg-id=\"lost\",Replaced\n"
                         "#EXTINF:-1 group-title=\"A\",Second wins\n"
                         "rtmp://h/3\n"
                         "http://h/orphan-without-extinf\n"
                         "#EXTINF:-1 group-title=\"B\"\n"
                         "udp://@239.0.0.1:1234\n"
                         "#EXTINF:-1 tvg-id=\"unclosed,Odd\n"
                         "rtsp://h/5\n"
                         "#EXTINF:0 tvg-id=\"t\" tvg-id=\"second\" xtvg-id=\"z\",Dup\n"
                         "RTP://h/6\n";
    const QList<M3uEntry> e = parseBoth(text);
    ASSERT_EQ(e.size(), 6);
    // The initialisers go in the order name, address, logo, group, tvg-id, tvg-name, so swapping
    // two optional fields would still compile.
    EXPECT_EQ(e[0], (M3uEntry{"Channel One", "http://h/1", std::nullopt, "News", "a", std::nullopt}));
    EXPECT_EQ(e[0].toString(), "M3uEntry(name: Channel One, group: News)");
    // the name is what follows the last comma; an empty attribute is the empty text
    EXPECT_EQ(e[1], (M3uEntry{"Baz", "https://h/2", "http://l/x.png", "", std::nullopt, "X, Y"}));
    EXPECT_EQ(e[2], (M3uEntry{"Second wins", "rtmp://h/3", std::nullopt, "A", std::nullopt, std::nullopt}));
    // This line has no comma, hence no name, and gets the fallback text.
    EXPECT_EQ(e[3].name, "Inconnu");
    EXPECT_EQ(e[3].toString(), "M3uEntry(name: Inconnu, group: B)");
    // A quote that is never closed leaves the attribute missing, but the name after the comma is
    // still found.
    EXPECT_EQ(e[4].tvgId, std::nullopt);
    EXPECT_EQ(e[4].name, "Odd");
    // The first of two equal attributes wins, here "t" over "second".
    EXPECT_EQ(e[5].tvgId, QString("t"));
    EXPECT_EQ(e[5].streamUrl, "RTP://h/6");
}

TEST(M3uParser, OnlyAllowedSchemesBecomeEntries) {
    const std::vector<std::pair<QString, bool>> cases{
        {"http://h/a", true},           {"https://h/a", true},        {"HTTPS://h/a", true},
        {"rtmp://h/a", true},           {"rtmps://h/a", true},        {"rtmpe://h/a", true},
        {"rtsp://h/a", true},           {"rtsps://h/a", true},        {"rtp://@h:1", true},
        {"udp://@239.1.1.1:5", true},   {"srt://h:9000", true},       {"mms://h/a", true},
        {"MMSH://h/a", true},           {"mmst://h/a", true},         {"file:///etc/passwd", false},
        {"/etc/passwd", false},         {"C:\\Windows\\x.ts", false}, {"../x.ts", false},
        {"javascript:alert(1)", false}, {"smb://h/share", false},     {"mms:/h/a", false},
        {"srtp://h/a", false},          {"http:/h/a", false},         {"httpx://h/a", false},
        {"data:text/plain,hi", false},  {"data://x", false},          {"ftp://h/a", false}};
    for (const auto& [address, allowed] : cases) {
        EXPECT_EQ(PlayableSchemes::isAllowed(address), allowed) << address.toStdString();
        // The Y entry after the tested address shows that a refused address costs only its own
        // entry and that reading goes on behind it.
        const auto entries = parseBoth("#EXTM3U\n#EXTINF:-1,X\n" + address + "\n#EXTINF:-1,Y\nhttp://ok\n");
        EXPECT_EQ(names(entries), allowed ? QStringList({"X", "Y"}) : QStringList({"Y"})) << address.toStdString();
    }
    EXPECT_EQ(PlayableSchemes::allowed(), QStringList({"http", "https", "rtmp", "rtmps", "rtmpe", "rtsp", "rtsps",
                                                       "rtp", "udp", "srt", "mms", "mmsh", "mmst"}));
}

TEST(M3uParser, SurvivesHugeLinesTruncationAndBinary) {
    // a 10 MB single line, inside an entry and as the whole text
    const QString huge(10 * 1024 * 1024, QChar('x'));
    auto e = parseBoth("#EXTM3U\n#EXTINF:-1 tvg-logo=\"" + huge + "\",Big\nhttp://h/big\n");
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].logo->size(), huge.size());
    EXPECT_TRUE(parseBoth(huge).isEmpty());

    // truncated in the middle of an entry
    const QString full =
        "#EXTM3U\n#EXTINF:-1 group-title=\"G\",A\nhttp://h/a\n#EXTINF:-1 group-title=\"G\",B\nhttp://h/b\n";
    // Both ends are included: cut 0 is the empty text and the last cut is the full one. A cut
    // inside an address can still leave an entry with a shorter address, so the count is only
    // bounded, while parseBoth checks at each cut that text and bytes agree.
    for (int cut = 0; cut <= full.size(); ++cut) {
        const auto parsed = parseBoth(full.first(cut));
        EXPECT_LE(parsed.size(), 2);
    }

    // random bytes behind a valid header, decoded as UTF-8 with replacement characters
    QRandomGenerator rng(1234);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes("#EXTM3U\n");
        for (int i = 0; i < 4096; ++i) bytes.append(char(rng.bounded(256)));
        // The leading line break ends whatever line the random bytes left open, so the last entry
        // is well formed whatever came before it.
        bytes.append("\n#EXTINF:-1,Tail\nhttp://h/t");
        // parseBoth would not do here: it makes its bytes from a QString, which turns invalid
        // sequences into valid UTF-8 before the byte parser sees them.
        const auto parsed = M3uParser::_parseSync(QString::fromUtf8(bytes));
        ASSERT_FALSE(parsed.isEmpty());
        // raw bytes, invalid UTF-8 included, never break the byte road
        const auto fromBytes = M3uParser::_parseSync(QByteArrayView(bytes));
        ASSERT_FALSE(fromBytes.isEmpty());
        EXPECT_EQ(fromBytes.last().name, "Tail");
        EXPECT_EQ(parsed.last().name, "Tail");
    }
}

// Counts, independently of the parser, the "#EXTINF" lines whose next address line has an allowed scheme.
static int countPlayableEntries(const std::string& text) {
    // Spells out the same 13 schemes as PlayableSchemes::allowed(). A scheme added there has to be
    // added here too, or the counts differ as soon as a test playlist uses it.
    static const std::regex allowed("^(https?|rtmp[se]?|rtsps?|rtp|udp|srt|mms[ht]?)://", std::regex::icase);
    int count = 0;
    bool pending = false;
    size_t pos = 0;
    // With <=, a text ending in a line break gets one more turn on an empty line, which is
    // skipped. Without a final break, end is the text's size, pos becomes one more than that, and
    // the loop stops.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // For a line of blanks only, the search gives npos and erase(0, npos) empties it. In the
        // next statement npos + 1 wraps round to 0, and there is nothing left to erase.
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty()) continue;
        if (line.rfind("#EXTINF:", 0) == 0) {
            pending = true;
        } else if (line[0] != '#') {
            // An address uses up the pending "#EXTINF:" whether or not its scheme is allowed, so a
            // second address right after a refused one is not counted.
            if (pending && std::regex_search(line, allowed)) ++count;
            pending = false;
        }
    }
    return count;
}

TEST(M3uParser, EveryRealPlaylistParsesEveryPlayableEntry) {
    const QString root = qEnvironmentVariable("KRV_TESTDATA") + "/m3u";
    QDirIterator it(root, {"*.m3u"}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    qsizetype total = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        const auto entries = M3uParser::_parseSync(QString::fromUtf8(bytes));
        // The counter does not look at the header while the parser insists on it, so a playlist
        // with playable entries but no "#EXTM3U" would fail here.
        EXPECT_EQ(entries.size(), countPlayableEntries(bytes.toStdString())) << path.toStdString();
        EXPECT_EQ(M3uParser::_parseSync(QByteArrayView(bytes)), entries) << path.toStdString();
        expectSameAsParsed(bytes, entries);
        for (const auto& e : entries) ASSERT_TRUE(PlayableSchemes::isAllowed(e.streamUrl));
        total += entries.size();
        ++files;
    }
    // The exact number makes an unset KRV_TESTDATA or an incomplete directory fail instead of
    // passing with no files read. It has to change whenever a playlist is added or removed.
    EXPECT_EQ(files, 170 + 259);
    EXPECT_GT(total, 24000);
}

// Every public playlist in one text, the way a provider's large list looks.
static QByteArray allRealPlaylists() {
    QDirIterator it(qEnvironmentVariable("KRV_TESTDATA") + "/m3u", {"*.m3u"}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext()) paths << it.next();
    // The directory iterator promises no order. Sorting gives the same joined text, and so the
    // same chunk borders, from run to run.
    paths.sort();
    QByteArray all("#EXTM3U\n");
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << path.toStdString();
        // The added line break keeps a file without a final one from running into the first line
        // of the next.
        all += f.readAll() + "\n";
    }
    return all;
}

TEST(M3uParser, PiecesReadOnSeveralThreadsGiveTheWholeTextsEntries) {
    // A chunk size no text can reach, so the input stays in one piece and its result can serve as
    // the reference for the cut readings.
    constexpr qsizetype whole = std::numeric_limits<qsizetype>::max();
    const QByteArray real = allRealPlaylists();
    const QList<M3uEntry> expected = M3uParser::_parseSync(QByteArrayView(real), whole);
    ASSERT_GT(expected.size(), 24000);
    const QString realText = QString::fromUtf8(real);
    for (const qsizetype chunk : {qsizetype(1), qsizetype(333), qsizetype(4096), qsizetype(1) << 20}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(M3uParser::_parseSync(QByteArrayView(real), chunk), expected);
        EXPECT_EQ(M3uParser::_parseSync(QStringView(realText), chunk), expected);
        // M3uPlaylist gets chunk size 1 on the small texts below instead.
        if (chunk > 1) expectSameAsParsed(real, expected, chunk);
    }

    // Small texts cut at every possible place: line ends, missing last break, values carried over option
    // and blank lines, addresses without a preceding "#EXTINF:" and lines that only look like one.
    const std::vector<std::pair<const char*, QString>> cases{
        {"CRLF", "#EXTM3U\r\n#EXTINF:-1 group-title=\"G\",A\r\nhttp://h/a\r\n#EXTINF:-1,B\r\nhttp://h/b\r\n"},
        {"no last break", "#EXTM3U\n#EXTINF:-1,A\nhttp://h/a\n#EXTINF:-1,B\nhttp://h/b"},
        {"carried over", "\xEF\xBB\xBF#EXTM3U x-tvg-url=\"u\"\n#EXTINF:-1 tvg-id=\"a\",A\n#EXTVLCOPT:x=1\n\n\n"
                         "#KODIPROP:y\nhttp://h/a\n#EXTINF:-1,Lost\n#EXTINF:-1 tvg-name=\"n\",Kept\n\nrtmp://h/k\n"
                         "http://h/orphan\n  #EXTINF:-1,Indented\nhttp://h/i\n#EXTINF:-1,Dropped\nfile:///x\n"
                         "http://h/after-dropped\n#EXTINF:-1,Last\n#EXTINF"},
        {"attribute places", "#EXTM3U\n#EXTINF:-1 tvg-logo=\"x tvg-id=\" y\",One\nhttp://h/1\n"
                             "#EXTINF:-1 tvg-id=tvg-id=\"a\" group-title=\"g\" group-title=\"h\",Two\nhttp://h/2\n"
                             "#EXTINF:-1 =\"x\" tvg-name=\"\" tvg-id=\"b,Three\nhttp://h/3\n"
                             "#EXTINF:-1 tvg-id=\"\xC3\xA9\" tvg-name=\"\xE5\x90\x8D\" tvg-logo=\"\xEF\xBB\xBFl\","
                             "\xC3\x9Cn\xC3\xAF\xE2\x80\xA8\nhttp://h/\xC3\xA9\n"},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        const QByteArray bytes = text.toUtf8();
        const QList<M3uEntry> one = M3uParser::_parseSync(QByteArrayView(bytes), whole);
        // Without this check, two empty lists would agree at each chunk size and the loop would
        // prove nothing.
        ASSERT_FALSE(one.isEmpty());
        EXPECT_EQ(M3uParser::_parseSync(QStringView(text), whole), one);
        for (qsizetype chunk = 1; chunk <= bytes.size(); ++chunk) {
            ASSERT_EQ(M3uParser::_parseSync(QByteArrayView(bytes), chunk), one) << chunk;
            ASSERT_EQ(M3uParser::_parseSync(QStringView(text), chunk), one) << chunk;
            ASSERT_EQ(M3uPlaylist(bytes, chunk).entries(0, one.size()), one) << chunk;
        }
    }

    // The attributes are read in one walk over the line: they must be what a search of each name gives.
    const QStringList lines = cases.back().second.split('\n').filter("#EXTINF:");
    // cases.back() is the "attribute places" text, so a case appended after it would be checked
    // here in its stead. Its four "#EXTINF:" lines each have an allowed address, which lets
    // lines[i] be matched with parsed[i]. In the first of them tvg-id=" starts inside the quoted
    // logo, a place where a single walk and a separate search could easily part ways.
    const QList<M3uEntry> parsed = M3uParser::_parseSync(QStringView(cases.back().second), whole);
    ASSERT_EQ(parsed.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        EXPECT_EQ(parsed[i].tvgId, M3uParser::_extractAttr(lines[i], u"tvg-id"));
        EXPECT_EQ(parsed[i].tvgName, M3uParser::_extractAttr(lines[i], u"tvg-name"));
        EXPECT_EQ(parsed[i].logo, M3uParser::_extractAttr(lines[i], u"tvg-logo"));
        EXPECT_EQ(parsed[i].group, M3uParser::_extractAttr(lines[i], u"group-title"));
    }
}

TEST(M3uPlaylist, GroupsAndIdsAreThoseOfTheParsedEntries) {
    // Pairs of addresses whose stringHash30 is the same.
    const QByteArray a = "http://127.0.0.1/live/35104.ts";
    const QByteArray b = "http://127.0.0.1/live/39620.ts";
    const QByteArray c = "http://127.0.0.1/live/35105.ts";
    const QByteArray d = "http://127.0.0.1/live/39621.ts";
    // The collisions are what the first case below rests on. If the hash changed, that case would
    // still pass but no longer test them, so the test stops here.
    ASSERT_EQ(stringHash30(QString(a)), stringHash30(QString(b)));
    ASSERT_EQ(stringHash30(QString(c)), stringHash30(QString(d)));
    const auto entry = [](const QByteArray& address, const QByteArray& attributes = {}) {
        return "#EXTINF:-1" + attributes + ",N\n" + address + "\n";
    };
    // The first text runs d, b, a, c, b, plain, a: both colliding pairs, with b and a repeated. In
    // the groups case the bytes FF and FE are each invalid UTF-8 and decode to the same
    // replacement character, so the five entries have the group indices 0, 0, -1, -1 and 1. The
    // "bom" literal is split because the b would otherwise be read as a further digit of the
    // hexadecimal escape before it.
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"colliding addresses, listed twice, in any order",
         entry(d) + entry(b) + entry(a) + entry(c) + entry(b) + entry("http://h/plain") + entry(a)},
        {"non-ASCII addresses and a byte-order mark inside one", entry("http://h/cha\xC3\xAEne") +
                                                                     entry("http://h/\xEF\xBB\xBF"
                                                                           "bom") +
                                                                     entry("http://h/cha\xC3\xAEne")},
        {"groups that decode alike are one, an empty group is none",
         entry("http://h/1", " group-title=\"\xFF\"") + entry("http://h/2", " group-title=\"\xFE\"") +
             entry("http://h/3", " group-title=\"\"") + entry("http://h/4") +
             entry("http://h/5", " group-title=\"G\"")},
        {"CRLF line ends and an #EXTINF without its address at the end",
         "#EXTINF:-1 group-title=\"G\",A\r\nhttp://h/a\r\n#EXTINF:-1,Lost\r\n"},
    };
    for (const auto& [label, body] : cases) {
        SCOPED_TRACE(label);
        const QByteArray bytes = "#EXTM3U\n" + body;
        const QList<M3uEntry> parsed = M3uParser::_parseSync(QByteArrayView(bytes));
        ASSERT_FALSE(parsed.isEmpty());
        for (const qsizetype chunk : {qsizetype(1), M3uParser::defaultChunkSize})
            expectSameAsParsed(bytes, parsed, chunk);
    }
}

TEST(M3uParser, FieldsOutliveTheirListAndStayIndependent) {
    QString name;
    QString address;
    QString logo;
    {
        // The bytes and the list both end with this block, while the three strings declared
        // outside it are used afterwards. They must not depend on memory that goes away with
        // either.
        const QByteArray bytes("#EXTM3U\n#EXTINF:-1 tvg-logo=\"http://l/1.png\",First\nhttp://h/1\n"
                               "#EXTINF:-1,Second\nhttp://h/2\n");
        QList<M3uEntry> entries = M3uParser::_parseSync(QByteArrayView(bytes));
        ASSERT_EQ(entries.size(), 2);
        name = entries[0].name;
        address = entries[1].streamUrl;
        logo = *entries[0].logo;
    }
    // ends with a 0, as callers of utf16() expect
    EXPECT_EQ(name.utf16()[name.size()], 0);
    EXPECT_EQ(address.utf16()[address.size()], 0);
    // Growing one field and clearing another must leave the third as it was, although all three
    // came out of the same parse. The address is then grown at both ends to show that it can be
    // written to as well.
    name += " channel";
    logo.clear();
    EXPECT_EQ(name, "First channel");
    EXPECT_EQ(address, "http://h/2");
    address.append("/more");
    address.prepend("x");
    EXPECT_EQ(address, "xhttp://h/2/more");
}

TEST(StringHash, MatchesTheOneAtATimeAlgorithm) {
    // the algorithm written out over UTF-16 units in 64-bit arithmetic, masked to 32 bits at each step
    const auto reference = [](const std::u16string& s) {
        uint64_t h = 0;
        const uint64_t m = 0xFFFFFFFFull;
        for (char16_t u : s) {
            // For u"a" the three steps give 97, then 97 + 99328 = 99425, then 99425 ^ 1553 =
            // 98928.
            h = (h + u) & m;
            h = (h + (h << 10)) & m;
            h = (h ^ (h >> 6)) & m;
        }
        h = (h + (h << 3)) & m;
        h = (h ^ (h >> 11)) & m;
        h = (h + (h << 15)) & m;
        h &= (1u << 30) - 1;
        return uint32_t(h == 0 ? 1 : h);
    };
    // U+1F4FA is a surrogate pair in UTF-16 and so goes through the loop as two units. The empty
    // text skips the loop, stays 0 and comes out as 1.
    const std::vector<std::u16string> inputs{u"",
                                             u"a",
                                             u"http://h/live/1.m3u8",
                                             u"https://exemple.fr/chaîne/é.ts",
                                             u"http://h/\U0001F4FA.ts",
                                             std::u16string(5000, u'z')};
    for (const auto& s : inputs) {
        const quint32 h = stringHash30(QStringView(s));
        EXPECT_EQ(h, reference(s));
        EXPECT_GE(h, 1u);
        EXPECT_LT(h, 1u << 30);
    }
    EXPECT_EQ(stringHash30(u""), 1u); // 0 becomes 1
    EXPECT_EQ(stringHash30(u"http://h/a"), stringHash30(QString("http://h/a")));
}
