/*
 * Replaces HTML character references in a string with the characters they name. The decoder looks
 * for each "&" and asks a scanner whether a complete reference starts there. The scanner reads
 * either a number or a name, which it looks up in a hash built from the constant list, and reports
 * the character together with the place where reading goes on. Text between references is copied
 * over in whole runs, so a rejected "&" needs no handling of its own.
 */
#include "core/utils/html_entities.h"

#include <QHash>

#include <optional>
#include <utility>

namespace {

// The name is plain ASCII without its "&" and ";", the form in which the scanner cuts it out of
// the text.
struct Entity {
    const char* name;
    char32_t code;
};

// HTML 4 Latin-1 set and the markup characters, plus the typographic ones panels use in titles.
constexpr Entity kEntities[] = {
    {"quot", 0x22},     {"amp", 0x26},      {"apos", 0x27},     {"lt", 0x3C},       {"gt", 0x3E},
    {"nbsp", 0xA0},     {"iexcl", 0xA1},    {"cent", 0xA2},     {"pound", 0xA3},    {"curren", 0xA4},
    {"yen", 0xA5},      {"brvbar", 0xA6},   {"sect", 0xA7},     {"uml", 0xA8},      {"copy", 0xA9},
    {"ordf", 0xAA},     {"laquo", 0xAB},    {"not", 0xAC},      {"shy", 0xAD},      {"reg", 0xAE},
    {"macr", 0xAF},     {"deg", 0xB0},      {"plusmn", 0xB1},   {"sup2", 0xB2},     {"sup3", 0xB3},
    {"acute", 0xB4},    {"micro", 0xB5},    {"para", 0xB6},     {"middot", 0xB7},   {"cedil", 0xB8},
    {"sup1", 0xB9},     {"ordm", 0xBA},     {"raquo", 0xBB},    {"frac14", 0xBC},   {"frac12", 0xBD},
    {"frac34", 0xBE},   {"iquest", 0xBF},   {"Agrave", 0xC0},   {"Aacute", 0xC1},   {"Acirc", 0xC2},
    {"Atilde", 0xC3},   {"Auml", 0xC4},     {"Aring", 0xC5},    {"AElig", 0xC6},    {"Ccedil", 0xC7},
    {"Egrave", 0xC8},   {"Eacute", 0xC9},   {"Ecirc", 0xCA},    {"Euml", 0xCB},     {"Igrave", 0xCC},
    {"Iacute", 0xCD},   {"Icirc", 0xCE},    {"Iuml", 0xCF},     {"ETH", 0xD0},      {"Ntilde", 0xD1},
    {"Ograve", 0xD2},   {"Oacute", 0xD3},   {"Ocirc", 0xD4},    {"Otilde", 0xD5},   {"Ouml", 0xD6},
    {"times", 0xD7},    {"Oslash", 0xD8},   {"Ugrave", 0xD9},   {"Uacute", 0xDA},   {"Ucirc", 0xDB},
    {"Uuml", 0xDC},     {"Yacute", 0xDD},   {"THORN", 0xDE},    {"szlig", 0xDF},    {"agrave", 0xE0},
    {"aacute", 0xE1},   {"acirc", 0xE2},    {"atilde", 0xE3},   {"auml", 0xE4},     {"aring", 0xE5},
    {"aelig", 0xE6},    {"ccedil", 0xE7},   {"egrave", 0xE8},   {"eacute", 0xE9},   {"ecirc", 0xEA},
    {"euml", 0xEB},     {"igrave", 0xEC},   {"iacute", 0xED},   {"icirc", 0xEE},    {"iuml", 0xEF},
    {"eth", 0xF0},      {"ntilde", 0xF1},   {"ograve", 0xF2},   {"oacute", 0xF3},   {"ocirc", 0xF4},
    {"otilde", 0xF5},   {"ouml", 0xF6},     {"divide", 0xF7},   {"oslash", 0xF8},   {"ugrave", 0xF9},
    {"uacute", 0xFA},   {"ucirc", 0xFB},    {"uuml", 0xFC},     {"yacute", 0xFD},   {"thorn", 0xFE},
    {"yuml", 0xFF},     {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},  {"scaron", 0x161},
    {"Yuml", 0x178},    {"circ", 0x2C6},    {"tilde", 0x2DC},   {"ensp", 0x2002},   {"emsp", 0x2003},
    {"thinsp", 0x2009}, {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"dagger", 0x2020},
    {"Dagger", 0x2021}, {"bull", 0x2022},   {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032},
    {"Prime", 0x2033},  {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122},
    {"minus", 0x2212},
};

// The longest name above, so a stray "&" does not make the scan look far ahead.
constexpr qsizetype kLongestName = 6;

// Built on the first call and shared from then on. Keys keep their case, since "Agrave" and
// "agrave" are different characters.
const QHash<QString, char32_t>& entityTable() {
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        for (const Entity& e : kEntities) t.insert(QString::fromLatin1(e.name), e.code);
        return t;
    }();
    return table;
}

// Gives -1 for a character that is no digit in this base, which is how the caller finds the end of
// the number. Letters count only in base 16.
int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Digits are needed as well as letters, for names such as "frac14" and "sup2".
bool isAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Refuses zero, the UTF-16 surrogate range and values past the end of Unicode; none of them may
// become a character of the result.
bool isScalarValue(char32_t code) { return code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF); }

// The character a reference starting at text[at] == '&' stands for, and where it ends (just past ';').
std::optional<std::pair<char32_t, qsizetype>> referenceAt(const QString& text, qsizetype at) {
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    if (i < size && text[i] == QLatin1Char('#')) {
        ++i;
        int base = 10;
        if (i < size && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
            base = 16;
            ++i;
        }
        const qsizetype digitsStart = i;
        char32_t code = 0;
        while (i < size) {
            const int digit = digitValue(text[i], base);
            if (digit < 0) break;
            code = code * char32_t(base) + char32_t(digit);
            // Checked after every digit, so the code is at most 0x10FFFF before the next
            // multiplication and cannot overflow 32 bits, however many digits follow.
            if (code > 0x10FFFF) return std::nullopt;
            ++i;
        }
        // "&#;" and "&#x;" fail here for want of a digit. In "&#xE9;" the digits give 14 * 16 + 9
        // = 233, and the end returned is 6, just past the ";".
        if (i == digitsStart || i >= size || text[i] != QLatin1Char(';') || !isScalarValue(code)) return std::nullopt;
        return std::pair{code, i + 1};
    }
    const qsizetype nameStart = i;
    while (i < size && i - nameStart <= kLongestName && isAsciiAlnum(text[i])) ++i;
    // The scan takes at most one character more than the longest name, so a longer run either
    // stops short of its ";" or misses in the table.
    if (i == nameStart || i >= size || text[i] != QLatin1Char(';')) return std::nullopt;
    const auto found = entityTable().constFind(text.mid(nameStart, i - nameStart));
    if (found == entityTable().constEnd()) return std::nullopt;
    return std::pair{found.value(), i + 1};
}

} // namespace

QString decodeHtmlEntities(const QString& text) {
    qsizetype amp = text.indexOf(QLatin1Char('&'));
    // Text without "&" is returned as it came, with no buffer allocated.
    if (amp < 0) return text;
    QString out;
    // Enough for the whole result: the shortest reference takes four UTF-16 units and yields at
    // most two.
    out.reserve(text.size());
    // Everything before this index is already in the output. For "Tom &amp; Jerry" the "&" is at 4
    // and the reference ends at 9: "Tom " and "&" are written, and the rest is copied from 9.
    qsizetype copied = 0;
    while (amp >= 0) {
        if (const auto ref = referenceAt(text, amp)) {
            out += QStringView(text).mid(copied, amp - copied);
            const char32_t code = ref->first;
            // A code above 0xFFFF becomes two UTF-16 units here, so it cannot be appended as a
            // single QChar.
            out += QString::fromUcs4(&code, 1);
            copied = ref->second;
            amp = text.indexOf(QLatin1Char('&'), copied);
        } else {
            // Moves on by one character only, because a reference may start right after the
            // rejected "&", as in "&&amp;". The copied index stays, so the "&" goes out with the
            // next run.
            amp = text.indexOf(QLatin1Char('&'), amp + 1);
        }
    }
    out += QStringView(text).mid(copied);
    return out;
}
