#include "core/utils/m3u_parser.h"

#include "core/utils/playable_schemes.h"

namespace {

// White space as the playlist tools count it: ASCII blanks, Unicode spaces and the byte-order mark,
// so a playlist saved with a BOM still starts with "#EXTM3U".
inline bool isBlank(char16_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

} // namespace

QStringView M3uParser::trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode())) ++begin;
    while (end > begin && isBlank(text[end - 1].unicode())) --end;
    return text.sliced(begin, end - begin);
}

std::optional<QString> M3uParser::_extractAttr(QStringView line, QStringView name) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = line.indexOf(name, from);
        if (at < 0) return std::nullopt;
        const qsizetype open = at + name.size();
        if (open + 1 < line.size() && line[open] == u'=' && line[open + 1] == u'"') {
            const qsizetype close = line.indexOf(u'"', open + 2);
            // Without a closing quote no later place can match either.
            if (close < 0) return std::nullopt;
            return line.sliced(open + 2, close - open - 2).toString();
        }
        from = at + 1;
    }
}

QList<M3uEntry> M3uParser::_parseSync(QStringView text) {
    QList<M3uEntry> entries;
    const qsizetype firstBreak = text.indexOf(u'\n');
    const QStringView firstLine = firstBreak < 0 ? text : text.first(firstBreak);
    if (!trimmed(firstLine).startsWith(u"#EXTM3U")) return entries;

    bool pending = false;
    M3uEntry next;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos <= size) {
        qsizetype lineEnd = text.indexOf(u'\n', pos);
        if (lineEnd < 0) lineEnd = size;
        const QStringView line = trimmed(text.sliced(pos, lineEnd - pos));
        pos = lineEnd + 1;
        if (line.isEmpty()) continue;

        if (line.startsWith(u"#EXTINF:")) {
            pending = true;
            next.tvgId = _extractAttr(line, u"tvg-id");
            next.tvgName = _extractAttr(line, u"tvg-name");
            next.logo = _extractAttr(line, u"tvg-logo");
            next.group = _extractAttr(line, u"group-title");
            const qsizetype comma = line.lastIndexOf(u',');
            next.name = comma < 0 ? QStringLiteral("Inconnu") : trimmed(line.sliced(comma + 1)).toString();
            continue;
        }
        if (line.front() == u'#') continue;

        if (pending && PlayableSchemes::isAllowed(line)) {
            next.streamUrl = line.toString();
            entries.append(std::move(next));
        }
        pending = false;
        next = M3uEntry{};
    }
    return entries;
}
