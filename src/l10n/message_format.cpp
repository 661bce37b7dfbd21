/*
 * Formats message patterns with a small recursive parser, leaving only the plural rules to ICU.
 * formatMessage() starts message(), which copies text and hands each opening brace to argument();
 * plural and select arguments call message() again for their branches. All of them advance one
 * shared position and report trouble through one shared flag. Once that flag is set the partial
 * text is dropped and the caller gets the pattern back unchanged.
 */
#include "l10n/message_format.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

// Whole values lose their fraction, so 3.0 gives "3" while 2.5 stays "2.5". The limit keeps the
// cast to qint64 within the range where a double holds whole numbers exactly. A value that is not
// numeric falls back to its string form, which is empty for a missing argument.
QString plainNumber(const QVariant& value) {
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok) return value.toString();
    if (std::floor(d) == d && std::fabs(d) < 9.0e15) return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'f', -1).replace(QLatin1Char(','), QLatin1Char('.'));
}

// Holds references only, so the pattern, language and arguments must outlive the parser. After
// failed is set, i is not moved back and returned text has no meaning; callers test the flag
// before going on.
struct Parser {
    const QString& s;
    const QString& language;
    const QVariantMap& args;
    int i = 0;
    bool failed = false;

    bool atEnd() const { return i >= s.size(); }

    void skipSpaces() {
        while (!atEnd() && s[i].isSpace()) ++i;
    }

    // Stops at a comma or brace without consuming it, so the caller can decide what that character
    // means; the result may be empty.
    QString word() {
        skipSpaces();
        const int start = i;
        while (!atEnd() && !s[i].isSpace() && s[i] != QLatin1Char(',') && s[i] != QLatin1Char('{') &&
               s[i] != QLatin1Char('}'))
            ++i;
        return s.mid(start, i - start);
    }

    // Text up to the closing brace of the current level (or the end). `hash` is the number that `#` stands for.
    QString message(const std::optional<QString>& hash, bool nested) {
        QString out;
        while (!atEnd()) {
            const QChar c = s[i];
            if (c == QLatin1Char('\'')) {
                if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                    out += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                // A quote only starts quoted text before a syntax character.
                if (i + 1 < s.size() && (s[i + 1] == QLatin1Char('{') || s[i + 1] == QLatin1Char('}') ||
                                         (hash && s[i + 1] == QLatin1Char('#')))) {
                    // Quoted text is copied literally up to the closing quote: "'{name}'" gives
                    // "{name}". In "l'heure" the quote precedes no syntax character and is kept as
                    // text.
                    ++i;
                    while (!atEnd()) {
                        if (s[i] == QLatin1Char('\'')) {
                            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                                out += QLatin1Char('\'');
                                i += 2;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        out += s[i++];
                    }
                    continue;
                }
                out += c;
                ++i;
            } else if (c == QLatin1Char('{')) {
                ++i;
                out += argument();
                if (failed) return {};
            } else if (c == QLatin1Char('}')) {
                // The brace is left in place for subMessage() to step over; at top level it has no
                // partner and makes the pattern malformed.
                if (nested) return out;
                failed = true;
                return {};
            } else if (c == QLatin1Char('#') && hash) {
                out += *hash;
                ++i;
            } else {
                out += c;
                ++i;
            }
        }
        // Reaching the end inside a branch means its closing brace is absent.
        if (nested) failed = true;
        return out;
    }

    bool expect(QChar c) {
        skipSpaces();
        if (atEnd() || s[i] != c) {
            failed = true;
            return false;
        }
        ++i;
        return true;
    }

    // Reads the `{...}` sub-message after a selector; returns its formatted text.
    QString subMessage(const std::optional<QString>& hash) {
        if (!expect(QLatin1Char('{'))) return {};
        QString text = message(hash, true);
        if (!failed) ++i; // closing brace
        return text;
    }

    QString argument() {
        const QString name = word();
        skipSpaces();
        if (atEnd()) {
            failed = true;
            return {};
        }
        const QVariant value = args.value(name);
        if (s[i] == QLatin1Char('}')) {
            ++i;
            // Strings bypass number formatting, so "007" is not shortened to "7".
            return value.typeId() == QMetaType::QString ? value.toString() : plainNumber(value);
        }
        if (s[i] != QLatin1Char(',')) {
            failed = true;
            return {};
        }
        ++i;
        const QString type = word();
        skipSpaces();
        if (type == QLatin1String("plural") || type == QLatin1String("selectordinal")) return plural(name, value);
        if (type == QLatin1String("select")) return select(value);
        // number, date or anything else: skip the style, write the value plainly.
        int depth = 0;
        // Braces inside the style are counted, so only one at depth 0 ends the argument.
        while (!atEnd()) {
            if (s[i] == QLatin1Char('{')) ++depth;
            else if (s[i] == QLatin1Char('}')) {
                if (depth == 0) break;
                --depth;
            }
            ++i;
        }
        if (!expect(QLatin1Char('}'))) return {};
        return value.typeId() == QMetaType::QString ? value.toString() : plainNumber(value);
    }

    // Formats every branch before choosing one, so a malformed branch spoils the whole message
    // even when the count would not select it. A repeated selector keeps its last text. The offset
    // affects only branches read after it: with offset 1 and a count of 3, "#" becomes "2".
    QString plural(const QString& argName, const QVariant& value) {
        if (!expect(QLatin1Char(','))) return {};
        const double count = value.toDouble();
        double offset = 0;
        std::map<QString, QString> forms;
        std::map<QString, QString> raw;
        while (true) {
            skipSpaces();
            if (atEnd()) {
                failed = true;
                return {};
            }
            if (s[i] == QLatin1Char('}')) {
                ++i;
                break;
            }
            const QString selector = word();
            if (selector.startsWith(QLatin1String("offset:"))) {
                offset = selector.mid(7).toDouble();
                continue;
            }
            if (selector.isEmpty()) {
                failed = true;
                return {};
            }
            // The unformatted branch is kept as well, because once "#" is replaced a spelled-out
            // digit can no longer be told from the count.
            const int rawStart = i;
            forms[selector] = subMessage(plainNumber(count - offset));
            if (failed) return {};
            raw[selector] = s.mid(rawStart, i - rawStart);
        }
        // Exact selectors win over categories and compare the full count, without the offset: a
        // count of 3 looks for "=3".
        const QString exact = QLatin1Char('=') + plainNumber(count);
        if (forms.count(exact)) return forms[exact];
        QString category = count == 1 ? QStringLiteral("one") : pluralCategory(language, count - offset);
        // A "one" form that spells the number 1 instead of writing the count would show "1" for the other
        // counts the language's rule puts in "one" (0 in French, 21 in Russian); those take "other". A form
        // without any number ("день подряд") is right for all of them and stays.
        if (category == QLatin1String("one") && count != 1 && forms.count(category)) {
            // In French, 0 falls in "one". With "one {1 film} other {# films}" the branch holds a
            // digit but no count, so the result is "0 films"; "one {# film}" holds no digit and
            // gives "0 film".
            const QString& r = raw[category];
            const bool spellsNumber = std::any_of(r.begin(), r.end(), [](QChar c) { return c.isDigit(); });
            if (spellsNumber && !r.contains(QLatin1Char('#')) && !r.contains(QLatin1Char('{') + argName))
                category = QStringLiteral("other");
        }
        if (forms.count(category)) return forms[category];
        return forms.count(QStringLiteral("other")) ? forms[QStringLiteral("other")] : QString();
    }

    // Matches the argument's string form against the selectors, then tries "other", and gives
    // empty text if neither exists. Branches get no hash value, so "#" inside them is ordinary
    // text, even when the select sits within a plural.
    QString select(const QVariant& value) {
        if (!expect(QLatin1Char(','))) return {};
        std::map<QString, QString> forms;
        while (true) {
            skipSpaces();
            if (atEnd()) {
                failed = true;
                return {};
            }
            if (s[i] == QLatin1Char('}')) {
                ++i;
                break;
            }
            const QString selector = word();
            forms[selector] = subMessage(std::nullopt);
            if (failed) return {};
        }
        const QString key = value.toString();
        if (forms.count(key)) return forms[key];
        return forms.count(QStringLiteral("other")) ? forms[QStringLiteral("other")] : QString();
    }
};

} // namespace

// Rules are built once per language and cached. A failed load is stored as a null entry, so ICU is
// not asked again and the simple rule of "one" for 1 and "other" for the rest applies.
QString pluralCategory(const QString& language, double count) {
    static std::map<QString, std::unique_ptr<icu::PluralRules>> cache;
    auto it = cache.find(language);
    if (it == cache.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale(language.toLatin1().constData()), status));
        if (U_FAILURE(status)) rules.reset();
        it = cache.emplace(language, std::move(rules)).first;
    }
    if (!it->second) return count == 1 ? QStringLiteral("one") : QStringLiteral("other");
    const icu::UnicodeString keyword = it->second->select(count);
    return QString(reinterpret_cast<const QChar*>(keyword.getBuffer()), keyword.length());
}

QString formatMessage(const QString& pattern, const QString& language, const QVariantMap& args) {
    // Without an opening brace or a quote there is nothing to replace or unquote, so the parser is
    // skipped.
    if (!pattern.contains(QLatin1Char('{')) && !pattern.contains(QLatin1Char('\''))) return pattern;
    Parser parser{pattern, language, args};
    const QString out = parser.message(std::nullopt, false);
    return parser.failed ? pattern : out;
}
