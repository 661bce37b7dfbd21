/*
 * Checks formatMessage and pluralCategory by comparing their results with literal expected values.
 * Table rows pass a pattern, a language code and named arguments through formatMessage, while a
 * few direct calls look at the plural category alone. The checks use EXPECT_EQ, so one failing row
 * does not stop the rows after it.
 */
#include "l10n/message_format.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    // Holds UTF-8 bytes, as does the expected text; both go through QString::fromUtf8 before use,
    // so accented, Arabic and Japanese text compares correctly.
    const char* pattern;
    const char* language;
    QVariantMap args;
    const char* expected;
};

TEST(MessageFormat, FormsArgumentsPluralsAndQuotes) {
    const QString ruDays = QStringLiteral(
        "{count, plural, one {# день подряд} few {# дня подряд} many {# дней подряд} other {# дня подряд}}");
    // Some rows fix precedence and quoting. With count 0 in French, "=0" wins over "one" and gives
    // "aucun". A doubled apostrophe yields one, quoted braces become literal, and a lone
    // apostrophe before a letter stays. Argument values are not parsed again, so "{x}" inside the
    // error text survives.
    const std::vector<Case> cases = {
        {"Chaînes ({count})", "fr", {{"count", 12}}, "Chaînes (12)"},
        // No grouping separator and Western digits in every language.
        {"Chaînes ({count})", "fr", {{"count", 1234567}}, "Chaînes (1234567)"},
        {"{xp} XP avant le niveau {level}", "ar", {{"xp", 12345}, {"level", 7}}, "12345 XP avant le niveau 7"},
        {"{count, plural, one {# يوم} other {# أيام}}", "ar", {{"count", 1234}}, "1234 أيام"},
        {"{count, plural, one {1 jour} other {{count} jours}}", "fr", {{"count", 1}}, "1 jour"},
        {"{count, plural, one {1 jour} other {{count} jours}}", "fr", {{"count", 3}}, "3 jours"},
        // French puts 0 in "one"; a "one" form that spells 1 does not fit it.
        {"{count, plural, one {1 jour} other {{count} jours}}", "fr", {{"count", 0}}, "0 jours"},
        {"{count, plural, one {# jour} other {# jours}}", "fr", {{"count", 0}}, "0 jour"},
        {"{count} contenu{count, plural, one {} other {s}}", "fr", {{"count", 1}}, "1 contenu"},
        {"{count} contenu{count, plural, one {} other {s}}", "fr", {{"count", 4}}, "4 contenus"},
        {"{count, plural, =0 {aucun} one {un} other {#}}", "fr", {{"count", 0}}, "aucun"},
        {"{hidden} hidden of {total}", "en", {{"hidden", 3}, {"total", 10}}, "3 hidden of 10"},
        {"{total} 件中 {hidden} 件", "ja", {{"hidden", 3}, {"total", 10}}, "10 件中 3 件"},
        {"Erreur: {error}", "fr", {{"error", "délai dépassé {x}"}}, "Erreur: délai dépassé {x}"},
        {"l''appli '{'x'}' {n}", "fr", {{"n", 2}}, "l'appli {x} 2"},
        {"l'appli {n}", "fr", {{"n", 2}}, "l'appli 2"},
        {"{kind, select, movie {film} other {série}}", "fr", {{"kind", "movie"}}, "film"},
        // A broken pattern is shown as it is rather than half-formatted.
        {"Chaînes ({count", "fr", {{"count", 2}}, "Chaînes ({count"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMessage(QString::fromUtf8(c.pattern), c.language, c.args), QString::fromUtf8(c.expected))
            << c.pattern << " " << c.language;

    // The last digit alone does not decide the Russian form: 1 and 21 take "one", but 11 takes
    // "many" like 5, and 3 takes "few".
    const std::vector<std::pair<int, const char*>> russian = {{1, "1 день подряд"},
                                                              {3, "3 дня подряд"},
                                                              {5, "5 дней подряд"},
                                                              {21, "21 день подряд"},
                                                              {11, "11 дней подряд"}};
    for (const auto& [count, expected] : russian)
        EXPECT_EQ(formatMessage(ruDays, "ru", {{"count", count}}), QString::fromUtf8(expected)) << count;
}

TEST(MessageFormat, OneIsAlwaysOneAndCategoriesFollowTheLanguage) {
    // Japanese and Chinese have no separate "one" category in the standard plural rules, yet 1
    // must still select a "one" form when the pattern has it.
    for (const char* language : {"ar", "de", "en", "es", "fr", "it", "ja", "nl", "pt", "ru", "tr", "zh"})
        EXPECT_EQ(formatMessage("{n, plural, one {one} other {other}}", language, {{"n", 1}}), "one") << language;
    // These calls test the category itself, before a pattern's available forms can change which
    // text is chosen.
    EXPECT_EQ(pluralCategory("ru", 3), "few");
    EXPECT_EQ(pluralCategory("ru", 5), "many");
    EXPECT_EQ(pluralCategory("ar", 2), "two");
    // Arabic "two" has no form of its own in the catalogue: it takes "other".
    EXPECT_EQ(formatMessage("{n, plural, one {one} other {other}}", "ar", {{"n", 2}}), "other");
}

} // namespace
