#include "core/catalogue/flat_record.h"

#include <QString>

#include <cmath>
#include <cstring>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Characters the decoders may disagree on are left to the full decoding.
bool isNoncharacter(char32_t c) { return (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF); }

class Scanner {
public:
    Scanner(const char* p, const char* end) : p_(p), end_(end) {}

    const char* at() const { return p_; }
    bool done() const { return p_ == end_; }
    bool next(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    void skipSpace() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }
    bool literal(const char* word) {
        const size_t n = std::strlen(word);
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }
    // A key: plain ASCII, no escape.
    bool key(QByteArrayView& out) {
        if (!next('"')) return false;
        const char* start = p_;
        while (p_ < end_ && *p_ != '"') {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        out = QByteArrayView(start, p_ - start);
        ++p_;
        return true;
    }
    // A text after its opening quote, to its closing one; `escaped` says whether it holds an escape.
    bool text(QByteArrayView& out, bool& escaped) {
        const char* start = p_;
        escaped = false;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = QByteArrayView(start, p_ - start);
                ++p_;
                return true;
            }
            if (c == '\\') {
                escaped = true;
                if (!escape()) return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++p_;
            } else if (!utf8()) {
                return false;
            }
        }
        return false;
    }
    // A number in JSON's own form; `whole` when it is a whole number of at most 15 digits, which every decoder
    // reads to the same integer. Minus zero is left to the full decoding.
    bool number(bool& whole) {
        const char* start = p_;
        const bool negative = next('-');
        if (p_ == end_ || !isDigit(*p_)) return false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        const qsizetype digits = p_ - start - (negative ? 1 : 0);
        whole = true;
        if (p_ < end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ < end_ && isDigit(*p_)) ++p_;
        }
        if (whole && (digits > 15 || (negative && start[1] == '0'))) return false;
        return p_ == end_ || !isDigit(*p_);
    }

private:
    bool escape() {
        ++p_; // the backslash
        if (p_ == end_) return false;
        switch (*p_) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': ++p_; return true;
        case 'u': break;
        default: return false;
        }
        ++p_;
        int unit = hex4();
        if (unit <= 0) return false;
        char32_t scalar = char32_t(unit);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (!literal("\\u")) return false;
            const int low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            scalar = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
        }
        return !isNoncharacter(scalar);
    }
    int hex4() {
        if (end_ - p_ < 4) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(p_[i]);
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        p_ += 4;
        return value;
    }
    // One strict UTF-8 sequence: no overlong form, no surrogate, nothing past U+10FFFF.
    bool utf8() {
        const auto b0 = static_cast<unsigned char>(*p_);
        int more;
        unsigned char low = 0x80, high = 0xBF;
        char32_t scalar;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            more = 1;
            scalar = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            more = 2;
            scalar = b0 & 0x0F;
            if (b0 == 0xE0) low = 0xA0;
            if (b0 == 0xED) high = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            more = 3;
            scalar = b0 & 0x07;
            if (b0 == 0xF0) low = 0x90;
            if (b0 == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end_ - p_ <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const auto b = static_cast<unsigned char>(p_[i]);
            if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return false;
            scalar = (scalar << 6) | (b & 0x3F);
        }
        p_ += more + 1;
        return !isNoncharacter(scalar);
    }

    const char* p_;
    const char* end_;
};

// A text the parse checked, its escapes resolved (the panels write every "/" of an address as "\/").
QString unescaped(QByteArrayView raw) {
    QByteArray out;
    out.reserve(raw.size());
    const char* p = raw.data();
    const char* end = p + raw.size();
    const auto unit = [&p] {
        const auto value = char32_t(QByteArrayView(p, 4).toUShort(nullptr, 16));
        p += 4;
        return value;
    };
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '\\') ++p;
        out.append(run, p - run);
        if (p == end) break;
        ++p;
        switch (*p++) {
        case 'b': out.append('\b'); break;
        case 'f': out.append('\f'); break;
        case 'n': out.append('\n'); break;
        case 'r': out.append('\r'); break;
        case 't': out.append('\t'); break;
        case 'u': {
            char32_t c = unit();
            if (c >= 0xD800 && c <= 0xDBFF) {
                p += 2; // the low half's "\u"
                c = 0x10000 + ((c - 0xD800) << 10) + (unit() - 0xDC00);
            }
            out.append(QString::fromUcs4(&c, 1).toUtf8()); // rare: the panels escape little but "/"
            break;
        }
        default: out.append(p[-1]); // '"', '\\' or '/'
        }
    }
    return QString::fromUtf8(out);
}

} // namespace

bool FlatRecord::parse(QByteArrayView element) {
    count_ = 0;
    Scanner s(element.data(), element.data() + element.size());
    s.skipSpace();
    if (!s.next('{')) return false;
    s.skipSpace();
    if (s.next('}')) {
        s.skipSpace();
        return s.done();
    }
    while (true) {
        Field field;
        if (!s.key(field.key)) return false;
        s.skipSpace();
        if (!s.next(':')) return false;
        s.skipSpace();
        const char* start = s.at();
        if (s.next('"')) {
            bool escaped = false;
            if (!s.text(field.raw, escaped)) return false;
            field.kind = escaped ? Kind::escapedText : Kind::text;
        } else if (s.literal("true")) {
            field.kind = Kind::yes;
        } else if (s.literal("false")) {
            field.kind = Kind::no;
        } else if (s.literal("null")) {
            field.kind = Kind::null;
        } else if (bool whole = false; s.number(whole)) {
            field.raw = QByteArrayView(start, s.at() - start);
            field.kind = whole ? Kind::integer : Kind::real;
            if (!whole) {
                bool ok = false;
                const double d = field.raw.toDouble(&ok);
                if (!ok || !std::isfinite(d) || d == 0) return false; // zeros and their signs: decoded whole
            }
        } else {
            return false;
        }
        if (count_ == kMaxFields) return false;
        for (int i = 0; i < count_; ++i)
            if (fields_[size_t(i)].key == field.key) return false;
        fields_[size_t(count_++)] = field;
        s.skipSpace();
        if (s.next('}')) break;
        if (!s.next(',')) return false;
        s.skipSpace();
    }
    s.skipSpace();
    return s.done();
}

const FlatRecord::Field* FlatRecord::find(QLatin1StringView key) const {
    for (int i = 0; i < count_; ++i) {
        const Field& f = fields_[size_t(i)];
        if (f.key.size() == key.size() && std::memcmp(f.key.data(), key.data(), size_t(key.size())) == 0) return &f;
    }
    return nullptr;
}

QJsonValue FlatRecord::value(QLatin1StringView key) const {
    const Field* f = find(key);
    if (!f) return QJsonValue(QJsonValue::Undefined);
    switch (f->kind) {
    case Kind::text:
    case Kind::escapedText: return QJsonValue(textOf(*f));
    case Kind::integer: return QJsonValue(f->raw.toLongLong());
    case Kind::real: return QJsonValue(f->raw.toDouble());
    case Kind::yes: return QJsonValue(true);
    case Kind::no: return QJsonValue(false);
    case Kind::null: break;
    }
    return QJsonValue(QJsonValue::Null);
}

std::optional<QString> FlatRecord::text(QLatin1StringView key) const {
    const Field* f = find(key);
    if (!f || (f->kind != Kind::text && f->kind != Kind::escapedText)) return std::nullopt;
    return textOf(*f);
}

QString FlatRecord::textOf(const Field& field) {
    return field.kind == Kind::text ? QString::fromUtf8(field.raw) : unescaped(field.raw);
}
