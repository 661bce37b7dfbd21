#include "core/utils/m3u_parser.h"

#include "core/utils/playable_schemes.h"

#include <QHash>

namespace {

// White space as the playlist tools count it: ASCII blanks, Unicode spaces and the byte-order mark,
// so a playlist saved with a BOM still starts with "#EXTM3U".
inline bool isBlank(char32_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

inline bool isContinuation(uchar b) { return (b & 0xC0) == 0x80; }

// Length of the UTF-8 blank at `at` (reading forwards), or 0.
inline int blankAt(QByteArrayView s, qsizetype at) {
    const uchar b0 = uchar(s[at]);
    if (b0 < 0x80) return isBlank(b0) ? 1 : 0;
    if (b0 == 0xC2 && at + 1 < s.size()) {
        const uchar b1 = uchar(s[at + 1]);
        return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;
    }
    if ((b0 == 0xE1 || b0 == 0xE2 || b0 == 0xE3 || b0 == 0xEF) && at + 2 < s.size()) {
        const uchar b1 = uchar(s[at + 1]);
        const uchar b2 = uchar(s[at + 2]);
        if (!isContinuation(b1) || !isContinuation(b2)) return 0;
        const char32_t c = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | char32_t(b2 & 0x3F);
        return isBlank(c) ? 3 : 0;
    }
    return 0;
}

// Length of the UTF-8 blank that ends just before `end`, or 0.
inline int blankBefore(QByteArrayView s, qsizetype end) {
    const uchar last = uchar(s[end - 1]);
    if (last < 0x80) return isBlank(last) ? 1 : 0;
    if (end >= 2 && blankAt(s, end - 2) == 2) return 2;
    if (end >= 3 && blankAt(s, end - 3) == 3) return 3;
    return 0;
}

inline QString toQString(QStringView v) { return v.toString(); }
inline QString toQString(QByteArrayView v) { return QString::fromUtf8(v); }

template <typename View>
struct Tokens;
template <>
struct Tokens<QStringView> {
    static constexpr QStringView header = u"#EXTM3U";
    static constexpr QStringView extinf = u"#EXTINF:";
    static constexpr char16_t lineBreak = u'\n';
    static constexpr char16_t comma = u',';
    static constexpr char16_t hash = u'#';
    static constexpr QStringView tvgId = u"tvg-id";
    static constexpr QStringView tvgName = u"tvg-name";
    static constexpr QStringView tvgLogo = u"tvg-logo";
    static constexpr QStringView groupTitle = u"group-title";
};
template <>
struct Tokens<QByteArrayView> {
    static constexpr QByteArrayView header = "#EXTM3U";
    static constexpr QByteArrayView extinf = "#EXTINF:";
    static constexpr char lineBreak = '\n';
    static constexpr char comma = ',';
    static constexpr char hash = '#';
    static constexpr QByteArrayView tvgId = "tvg-id";
    static constexpr QByteArrayView tvgName = "tvg-name";
    static constexpr QByteArrayView tvgLogo = "tvg-logo";
    static constexpr QByteArrayView groupTitle = "group-title";
};

template <typename View>
std::optional<View> extractAttrView(View line, View name) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = line.indexOf(name, from);
        if (at < 0) return std::nullopt;
        const qsizetype open = at + name.size();
        if (open + 1 < line.size() && line[open] == '=' && line[open + 1] == '"') {
            const qsizetype close = line.indexOf(decltype(line[0])('"'), open + 2);
            // Without a closing quote no later place can match either.
            if (close < 0) return std::nullopt;
            return line.sliced(open + 2, close - open - 2);
        }
        from = at + 1;
    }
}

template <typename View>
std::optional<QString> extractAttr(View line, View name) {
    const std::optional<View> value = extractAttrView(line, name);
    if (!value) return std::nullopt;
    return toQString(*value);
}

template <typename View>
QList<M3uEntry> parse(View text) {
    using T = Tokens<View>;
    QList<M3uEntry> entries;
    const qsizetype firstBreak = text.indexOf(T::lineBreak);
    const View firstLine = firstBreak < 0 ? text : text.first(firstBreak);
    if (!M3uParser::trimmed(firstLine).startsWith(T::header)) return entries;

    // One slot per "#EXTINF:" up front: growing a list of 200,000 entries step by step costs more than the parse.
    qsizetype expected = 0;
    for (qsizetype at = text.indexOf(T::extinf); at >= 0; at = text.indexOf(T::extinf, at + 8)) ++expected;
    entries.reserve(expected);

    // Most entries share a handful of groups: one shared string per group saves an allocation per entry.
    QHash<View, QString> groups;
    const auto sharedGroup = [&groups](View line) -> std::optional<QString> {
        std::optional<View> raw = extractAttrView(line, Tokens<View>::groupTitle);
        if (!raw) return std::nullopt;
        auto it = groups.constFind(*raw);
        if (it == groups.constEnd()) it = groups.insert(*raw, toQString(*raw));
        return *it;
    };

    bool pending = false;
    M3uEntry next;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos <= size) {
        qsizetype lineEnd = text.indexOf(T::lineBreak, pos);
        if (lineEnd < 0) lineEnd = size;
        const View line = M3uParser::trimmed(text.sliced(pos, lineEnd - pos));
        pos = lineEnd + 1;
        if (line.isEmpty()) continue;

        if (line.startsWith(T::extinf)) {
            pending = true;
            next.tvgId = extractAttr(line, T::tvgId);
            next.tvgName = extractAttr(line, T::tvgName);
            next.logo = extractAttr(line, T::tvgLogo);
            next.group = sharedGroup(line);
            const qsizetype comma = line.lastIndexOf(T::comma);
            next.name = comma < 0 ? QStringLiteral("Inconnu") : toQString(M3uParser::trimmed(line.sliced(comma + 1)));
            continue;
        }
        if (line[0] == T::hash) continue;

        if (pending && PlayableSchemes::isAllowed(line)) {
            next.streamUrl = toQString(line);
            entries.append(std::move(next));
        }
        pending = false;
        next = M3uEntry{};
    }
    return entries;
}

} // namespace

QStringView M3uParser::trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode())) ++begin;
    while (end > begin && isBlank(text[end - 1].unicode())) --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView M3uParser::trimmed(QByteArrayView utf8) {
    qsizetype begin = 0;
    qsizetype end = utf8.size();
    while (begin < end) {
        const int n = blankAt(utf8, begin);
        if (n == 0) break;
        begin += n;
    }
    while (end > begin) {
        const int n = blankBefore(utf8.first(end), end);
        if (n == 0 || end - n < begin) break;
        end -= n;
    }
    return utf8.sliced(begin, end - begin);
}

std::optional<QString> M3uParser::_extractAttr(QStringView line, QStringView name) { return extractAttr(line, name); }

QList<M3uEntry> M3uParser::_parseSync(QStringView text) { return parse(text); }

QList<M3uEntry> M3uParser::_parseSync(QByteArrayView utf8) { return parse(utf8); }
