/*
 * Fixes the contents of the achievement catalogue: size, order, categories, hidden entries,
 * look-up by id, appearance and genre matching. The checks read one constant list and depend on no
 * store, clock or order of calls. Adding, moving or restyling an entry therefore means changing
 * the expected numbers here as well.
 */
#include "core/gamification/achievements_catalog.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Hands out a reference, not a copy, so the addresses of its elements can be compared with the
// pointers that getById returns.
const QList<Achievement>& all() { return AchievementsCatalog::achievements(); }

TEST(AchievementsCatalog, OrderGroupsAndLookUps) {
    ASSERT_EQ(all().size(), 100);
    EXPECT_EQ(all().first().id, "first_watch");
    EXPECT_EQ(all().last().id, "achievement_screen");

    QSet<QString> ids;
    for (const auto& a : all()) {
        EXPECT_TRUE(QRegularExpression("^[a-z0-9_]+$").match(a.id).hasMatch()) << a.id.toStdString();
        EXPECT_GE(a.target, 1) << a.id.toStdString();
        EXPECT_FALSE(a.title.isEmpty() || a.description.isEmpty() || a.glyph().isEmpty()) << a.id.toStdString();
        ids.insert(a.id);
    }
    EXPECT_EQ(ids.size(), 100);

    // One run per category, in list order, of the stated sizes.
    using C = AchievementCategory;
    // The sizes add up to 100, the size asserted above, so the index below ends exactly at the end
    // of the list.
    const QList<std::pair<C, int>> runs{{C::watching, 14},  {C::marathon, 12}, {C::explorer, 10}, {C::genre, 15},
                                        {C::collector, 12}, {C::social, 8},    {C::special, 18},  {C::easterEgg, 11}};
    // Runs on from one category to the next: watching covers 0 to 13, marathon 14 to 25. An entry
    // placed in the wrong group fails at its own index.
    int i = 0;
    for (const auto& [category, size] : runs) {
        for (int k = 0; k < size; ++k, ++i) EXPECT_EQ(all()[i].category, category) << all()[i].id.toStdString();
    }

    QStringList hidden;
    for (const auto& a : all())
        if (a.hidden) hidden << a.id;
    EXPECT_EQ(hidden, (QStringList{"marathon_24h", "streak_100", "weekend_warrior", "new_year", "valentine",
                                   "halloween", "christmas", "speed_zapper", "easter_matrix", "easter_rainbow",
                                   "easter_static", "easter_404", "easter_logo_spin", "easter_disco", "easter_retro",
                                   "all_eggs", "settings_explorer", "about_screen", "achievement_screen"}));

    EXPECT_EQ(AchievementsCatalog::getById("first_watch"), &all().first());
    EXPECT_EQ(AchievementsCatalog::getById("achievement_screen"), &all().last());
    // The look-up is exact: other letter case, a null string or a trailing space finds nothing and
    // gives nullptr.
    for (const QString& id : {QString("FIRST_WATCH"), QString(), QString("first_watch "), QString("nope")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(AchievementsCatalog::getById(id), nullptr);
    }
    EXPECT_EQ(achievementCategoryLabel(C::special), QString::fromUtf8("Spécial"));
    EXPECT_EQ(achievementCategoryName(C::easterEgg), "AchievementCategory.easterEgg");
}

TEST(AchievementsCatalog, ColoursGlyphStylesAndGradients) {
    QMap<quint32, int> colours;
    QMap<QString, int> styles;
    QMap<int, int> gradients;
    for (const auto& a : all()) {
        // A key that is not yet in the map starts at 0. Comparing the complete maps afterwards
        // also catches a colour or style that is not expected at all; each expected map adds up to
        // 100.
        ++colours[a.color];
        ++styles[a.glyphStyle()];
        ++gradients[int(a.gradient.size())];
    }
    const QMap<quint32, int> expectedColours{{0xFF4A9EFF, 11}, {0xFFFFD700, 10}, {0xFF6366F1, 10}, {0xFFF97316, 9},
                                             {0xFF8B5CF6, 9},  {0xFF14B8A6, 9},  {0xFFEF4444, 8},  {0xFF22C55E, 7},
                                             {0xFFF59E0B, 6},  {0xFFEC4899, 6},  {0xFF06B6D4, 6},  {0xFF94A3B8, 3},
                                             {0xFFEAB308, 2},  {0xFF00E5FF, 2},  {0xFFFB7185, 1},  {0xFF7F1D1D, 1}};
    EXPECT_EQ(colours, expectedColours);
    EXPECT_EQ(styles, (QMap<QString, int>{{"solid", 80}, {"regular", 19}, {"brands", 1}}));
    EXPECT_EQ(gradients, (QMap<int, int>{{0, 49}, {2, 48}, {3, 2}, {6, 1}}));
}

TEST(AchievementsCatalog, GenreKeywordsInTableOrder) {
    struct Case {
        QString text;
        std::optional<QString> key;
    };
    // Filler without a keyword: it must match nothing alone and must not hide a keyword that
    // follows it.
    const QString noise(10000, QChar('x'));
    const std::vector<Case> cases{
        {"Science-Fiction Action", "action"}, // both match: the earlier row wins
        {"Award winners", "action"},          // "war" inside a word
        {"ÉPOUVANTE", "horror"},
        {"Dessin Animé", "animation"},
        {"Film Noir Policier", "thriller"},
        {"SF", "scifi"},
        {"Western", std::nullopt},
        {"", std::nullopt},
        {noise, std::nullopt},
        {noise + "Suspense", "thriller"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        // Keywords are found inside longer words and in upper case, accented letters included, as
        // with "ÉPOUVANTE". Where none is found the result is nullopt, not an empty key.
        EXPECT_EQ(AchievementsCatalog::matchGenre(c.text), c.key);
    }
}

} // namespace
