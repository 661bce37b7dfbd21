#include "qt_print.h"
#include "core/utils/m3u_parser.h"
#include "core/utils/playable_schemes.h"
#include "core/utils/string_hash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

QStringList names(const QList<M3uEntry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.name;
    return out;
}

// Parses from the decoded text and from the UTF-8 bytes; the two roads must agree.
QList<M3uEntry> parseBoth(const QString& text) {
    const QList<M3uEntry> fromText = M3uParser::_parseSync(QStringView(text));
    const QByteArray bytes = text.toUtf8();
    const QList<M3uEntry> fromBytes = M3uParser::_parseSync(QByteArrayView(bytes));
    EXPECT_EQ(fromText, fromBytes);
    return fromText;
}

} // namespace

TEST(M3uParser, HeaderRules) {
    struct Case {
        const char* label;
        QString text;
        int entries;
    };
    const QString body = "\n#EXTINF:-1,One\nhttp://h/1\n";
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
    EXPECT_EQ(e[0], (M3uEntry{"Channel One", "http://h/1", std::nullopt, "News", "a", std::nullopt}));
    EXPECT_EQ(e[0].toString(), "M3uEntry(name: Channel One, group: News)");
    // the name is what follows the last comma; an empty attribute is the empty text
    EXPECT_EQ(e[1], (M3uEntry{"Baz", "https://h/2", "http://l/x.png", "", std::nullopt, "X, Y"}));
    EXPECT_EQ(e[2], (M3uEntry{"Second wins", "rtmp://h/3", std::nullopt, "A", std::nullopt, std::nullopt}));
    EXPECT_EQ(e[3].name, "Inconnu");
    EXPECT_EQ(e[3].toString(), "M3uEntry(name: Inconnu, group: B)");
    EXPECT_EQ(e[4].tvgId, std::nullopt);
    EXPECT_EQ(e[4].name, "Odd");
    EXPECT_EQ(e[5].tvgId, QString("t"));
    EXPECT_EQ(e[5].streamUrl, "RTP://h/6");
}

TEST(M3uParser, OnlyAllowedSchemesBecomeEntries) {
    const std::vector<std::pair<QString, bool>> cases{
        {"http://h/a", true},          {"https://h/a", true},   {"HTTPS://h/a", true},  {"rtmp://h/a", true},
        {"rtmps://h/a", true},         {"rtmpe://h/a", true},   {"rtsp://h/a", true},   {"rtsps://h/a", true},
        {"rtp://@h:1", true},          {"udp://@239.1.1.1:5", true}, {"srt://h:9000", true}, {"mms://h/a", true},
        {"MMSH://h/a", true},          {"mmst://h/a", true},
        {"file:///etc/passwd", false}, {"/etc/passwd", false},  {"C:\\Windows\\x.ts", false}, {"../x.ts", false},
        {"javascript:alert(1)", false}, {"smb://h/share", false}, {"mms:/h/a", false},  {"srtp://h/a", false},
        {"http:/h/a", false},          {"httpx://h/a", false},  {"data:text/plain,hi", false}, {"data://x", false},
        {"ftp://h/a", false}};
    for (const auto& [address, allowed] : cases) {
        EXPECT_EQ(PlayableSchemes::isAllowed(address), allowed) << address.toStdString();
        const auto entries = parseBoth("#EXTM3U\n#EXTINF:-1,X\n" + address + "\n#EXTINF:-1,Y\nhttp://ok\n");
        EXPECT_EQ(names(entries), allowed ? QStringList({"X", "Y"}) : QStringList({"Y"})) << address.toStdString();
    }
    EXPECT_EQ(PlayableSchemes::allowed(), QStringList({"http", "https", "rtmp", "rtmps", "rtmpe", "rtsp", "rtsps", "rtp",
                                                       "udp", "srt", "mms", "mmsh", "mmst"}));
}

TEST(M3uParser, SurvivesHugeLinesTruncationAndBinary) {
    // a 10 MB single line, inside an entry and as the whole text
    const QString huge(10 * 1024 * 1024, QChar('x'));
    auto e = parseBoth("#EXTM3U\n#EXTINF:-1 tvg-logo=\"" + huge + "\",Big\nhttp://h/big\n");
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].logo->size(), huge.size());
    EXPECT_TRUE(parseBoth(huge).isEmpty());

    // truncated in the middle of an entry
    const QString full = "#EXTM3U\n#EXTINF:-1 group-title=\"G\",A\nhttp://h/a\n#EXTINF:-1 group-title=\"G\",B\nhttp://h/b\n";
    for (int cut = 0; cut <= full.size(); ++cut) {
        const auto parsed = parseBoth(full.first(cut));
        EXPECT_LE(parsed.size(), 2);
    }

    // random bytes behind a valid header, decoded as UTF-8 with replacement characters
    QRandomGenerator rng(1234);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes("#EXTM3U\n");
        for (int i = 0; i < 4096; ++i) bytes.append(char(rng.bounded(256)));
        bytes.append("\n#EXTINF:-1,Tail\nhttp://h/t");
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
    static const std::regex allowed("^(https?|rtmp[se]?|rtsps?|rtp|udp|srt|mms[ht]?)://", std::regex::icase);
    int count = 0;
    bool pending = false;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty()) continue;
        if (line.rfind("#EXTINF:", 0) == 0) {
            pending = true;
        } else if (line[0] != '#') {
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
        EXPECT_EQ(entries.size(), countPlayableEntries(bytes.toStdString())) << path.toStdString();
        EXPECT_EQ(M3uParser::_parseSync(QByteArrayView(bytes)), entries) << path.toStdString();
        for (const auto& e : entries) ASSERT_TRUE(PlayableSchemes::isAllowed(e.streamUrl));
        total += entries.size();
        ++files;
    }
    EXPECT_EQ(files, 170 + 259);
    EXPECT_GT(total, 24000);
}

TEST(StringHash, MatchesTheOneAtATimeAlgorithm) {
    // the algorithm written out over UTF-16 units in 64-bit arithmetic, masked to 32 bits at each step
    const auto reference = [](const std::u16string& s) {
        uint64_t h = 0;
        const uint64_t m = 0xFFFFFFFFull;
        for (char16_t u : s) {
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
    const std::vector<std::u16string> inputs{u"", u"a", u"http://h/live/1.m3u8", u"https://exemple.fr/chaîne/é.ts",
                                             u"http://h/\U0001F4FA.ts", std::u16string(5000, u'z')};
    for (const auto& s : inputs) {
        const quint32 h = stringHash30(QStringView(s));
        EXPECT_EQ(h, reference(s));
        EXPECT_GE(h, 1u);
        EXPECT_LT(h, 1u << 30);
    }
    EXPECT_EQ(stringHash30(u""), 1u); // 0 becomes 1
    EXPECT_EQ(stringHash30(u"http://h/a"), stringHash30(QString("http://h/a")));
}
