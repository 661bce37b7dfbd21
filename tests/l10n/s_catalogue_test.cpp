// The localization object over the real catalogues: one accessor per key, typed methods for the
// messages with arguments, the same text ICU's own MessageFormat gives for every message, and numbers
// in plain Western digits in every language.

#include <gtest/gtest.h>

#include "l10n/s.h"

#include <QRegularExpression>

#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/msgfmt.h>
#include <unicode/unistr.h>

#include <vector>

namespace {

const QStringList kLanguages = {"ar", "de", "en", "es", "fr", "it", "ja", "nl", "pt", "ru", "tr", "zh"};

// The length is passed explicitly, so the text isn't cut at an embedded null, and this constructor
// copies the characters, so the result stays valid after a temporary QString is gone.
icu::UnicodeString toIcu(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}

// ICU's reading of a pattern, with Latin digits forced (its default for Arabic is Arabic-Indic).
QString icuFormat(const QString& language, const QString& pattern, const QVariantMap& args) {
    // ICU calls report through this one variable and do nothing once it holds a failure, so it is
    // checked after parsing and again after formatting. Each failure becomes a marker string that
    // shows up as a mismatch in the calling test.
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    icu::MessageFormat format(toIcu(pattern), icu::Locale((language + "@numbers=latn").toLatin1().constData()),
                              parseError, status);
    if (U_FAILURE(status)) return QStringLiteral("<parse error>");
    // Two parallel arrays: names[i] belongs to values[i]. The variant's type has to survive the
    // trip, because a plural argument must reach ICU as a number while a title must reach it as
    // text.
    std::vector<icu::UnicodeString> names;
    std::vector<icu::Formattable> values;
    for (auto it = args.begin(); it != args.end(); ++it) {
        names.push_back(toIcu(it.key()));
        if (it.value().typeId() == QMetaType::QString) values.emplace_back(toIcu(it.value().toString()));
        else values.emplace_back(static_cast<int32_t>(it.value().toInt()));
    }
    icu::UnicodeString out;
    format.format(names.data(), values.data(), static_cast<int32_t>(names.size()), out, status);
    if (U_FAILURE(status)) return QStringLiteral("<format error>");
    // ICU's buffer need not end in a null, so the length goes along with it; QString then takes
    // its own copy before `out` is destroyed.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

// A lookup that finds no text returns the key itself, so a result different from the key proves
// that some text was found. The two totals, 598 texts and 67 messages, have to be updated whenever
// a key is added or removed.
TEST(SCatalogue, EveryKeyOfTheCatalogueHasAnAccessor) {
    const auto fr = lookupS("fr");
    QSet<QString> listed;
    int texts = 0, messages = 0;
    for (const auto& info : sKeys()) {
        listed.insert(info.key);
        (info.arguments.isEmpty() ? texts : messages)++;
        for (const QString& language : kLanguages) {
            const auto s = lookupS(language);
            EXPECT_NE(s->text(info.key), info.key) << language.toStdString() << " " << info.key.toStdString();
        }
    }
    // With the shell's navSeries and navFriends, the speed test's unavailable pair and the other services' four.
    EXPECT_EQ(texts, 590 + 2 + 2 + 4);
    EXPECT_EQ(messages, 67);
}

// Both sides start from the same raw pattern: text() returns it unformatted for ICU to process,
// while message() formats it itself. This checks the formatting, plural choice included, and not
// the wording of a translation.
TEST(SCatalogue, MessagesReadAsICUReadsTheCatalogue) {
    // The ranges are the Arabic-Indic, extended Arabic-Indic and fullwidth digits.
    static const QRegularExpression otherDigits(
        QStringLiteral("[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}\\x{FF10}-\\x{FF19}]"));
    for (const auto& info : sKeys()) {
        if (info.arguments.isEmpty()) continue;
        for (const QString& language : kLanguages) {
            const auto s = lookupS(language);
            // These counts reach the different plural forms. In Russian 1, 21 and 101 share one
            // form, 2, 3 and 22 another, and 0, 5, 11 and 100 a third; Arabic has separate forms
            // for 0, 1 and 2.
            for (int count : {0, 1, 2, 3, 5, 11, 21, 22, 100, 101}) {
                QVariantMap args;
                // Only the first argument takes the count. Further numeric ones get 40, 41 and so
                // on, so swapped arguments give a visibly different text.
                int other = 40;
                for (const QString& name : info.arguments) {
                    // Names in this list receive a text such as "<title>"; a name left out is
                    // given an integer, so a new text argument has to be added here.
                    static const QStringList textArgs = {"episodeTitle",  "filePath", "profileName",    "errorText",
                                                         "viewerName",    "date",     "programmeTitle", "startTime",
                                                         "remainingTime", "title"};
                    if (textArgs.contains(name)) args[name] = QStringLiteral("<%1>").arg(name);
                    else args[name] = name == info.arguments.first() ? count : other++;
                }
                const QString got = s->message(info.key, args);
                EXPECT_EQ(got, icuFormat(language, s->text(info.key), args))
                    << language.toStdString() << " " << info.key.toStdString() << " " << count;
                EXPECT_FALSE(got.contains(otherDigits)) << language.toStdString() << " " << info.key.toStdString();
            }
        }
    }
}

TEST(SCatalogue, TypedMethodsOfTheMessages) {
    const auto fr = lookupS("fr"), en = lookupS("en"), ru = lookupS("ru"), ar = lookupS("ar");
    EXPECT_EQ(fr->contentCount(1), "1 contenu");
    EXPECT_EQ(fr->contentCount(5), "5 contenus");
    EXPECT_EQ(en->daysCount(1), "1 day");
    EXPECT_EQ(en->daysCount(2), "2 days");
    EXPECT_EQ(en->hiddenCategoriesSummary(3, 40), "3 hidden categories out of 40");
    EXPECT_EQ(fr->xpForNextLevel(120, 300, 4), u("120/300 XP — Niv. 4"));
    EXPECT_EQ(fr->weekStatsLabel(2, 5), "2h 5min cette semaine");
    EXPECT_EQ(fr->deleteProfileConfirm("Léa"), u("Supprimer \"Léa\" ?"));
    EXPECT_EQ(fr->restoredInfo(3, 4, 5), u("Restauré : 3 favoris, 4 notes, 5 paramètres"));
    EXPECT_EQ(fr->scoreAndLevel(12500, 8), u("Score 12500 · Niveau 8")); // plain digits, no grouping
    EXPECT_EQ(ar->xpForNextLevel(120, 300, 4), u("120/300 XP — مستوى 4"));
    EXPECT_EQ(ar->itemsSynced(1234), u("تمت مزامنة 1234 عناصر"));
    // The form follows the last digits and not the size: 21 reads like 1, while 3 and 5 each need
    // their own form.
    const std::vector<std::pair<int, const char*>> russian = {
        {1, "день подряд"}, {3, "дня подряд"}, {5, "дней подряд"}, {21, "день подряд"}};
    for (const auto& [count, expected] : russian) EXPECT_EQ(ru->consecutiveDays(count), u(expected)) << count;
    EXPECT_EQ(ru->hiddenCategoriesSummary(21, 40), u("21 скрытая категория из 40"));
    // In these languages the phrase must not change with the count, so the result for 1 serves as
    // the reference for the others.
    for (const char* language : {"ja", "zh", "tr"}) {
        const auto s = lookupS(language);
        for (int count : {1, 3, 5, 21})
            EXPECT_EQ(s->consecutiveDays(count), s->consecutiveDays(1)) << language << count;
    }
    // The total comes first in Japanese although it is the second parameter, so a pattern has to
    // place its arguments by name and not by position.
    EXPECT_EQ(lookupS("ja")->hiddenCategoriesSummary(3, 40), u("40 件中 3 件のカテゴリーを非表示"));
}

TEST(SCatalogue, AccessorsReadTheirLanguage) {
    EXPECT_EQ(lookupS("fr")->deleteLabel(), "Supprimer");
    EXPECT_EQ(lookupS("en")->deleteLabel(), "Delete");
    // Japanese is expected to give the French word here, which is also what a key absent from a
    // catalogue yields.
    EXPECT_EQ(lookupS("ja")->greetingMorning(), "Bonjour");
    EXPECT_EQ(lookupS("de")->greetingMorning(), "Guten Morgen");
    EXPECT_EQ(lookupS("zh")->appTitle(), "Korvalune");
    EXPECT_EQ(lookupS("fr_CA")->quitApp(), "Quitter Korvalune ?");
    EXPECT_EQ(lookupS("en")->navSeries(), lookupS("en")->filterSeries());
}
