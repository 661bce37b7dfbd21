/*
 * Checks that genre ids chosen by a viewer select the categories whose names fit them, with case
 * ignored in the name but not in the id. One table tries single names, and a second test covers
 * result order, duplicates, empty input and both ends of the genre list.
 */
#include "core/sub_profile/genre_matcher.h"

#include <gtest/gtest.h>

TEST(GenreMatcher, Table) {
    struct Case {
        QStringList prefs;
        QString name;
        bool match;
    };
    const Case cases[] = {
        {{"kids"}, "Films Famille", true},
        {{"kids"}, "KIDS", true},
        {{"kids"}, "Enfance", false},
        {{"comedy"}, "Comédie", false},
        {{"comedy"}, "Comedie", true},
        {{"war"}, "Award", true},
        {{"animation"}, "Animaux", true},
        {{"scifi"}, "Top SF 4K", true},
        {{"scifi"}, "Science Fiction", true},
        {{"unknown"}, "Action", false},
        {{"unknown", "action"}, "Action", true},
        {{"ACTION"}, "Action", false}, // ids are exact
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenreMatcher::matchCategories(c.prefs, {{"1", c.name}}).size() == 1, c.match)
            << c.prefs.join(',').toStdString() << " / " << c.name.toStdString();
}

TEST(GenreMatcher, KeepsCategoryOrderAndListsEachOnce) {
    const QList<QPair<QString, QString>> cats = {
        {"a", "Drame"}, {"b", "Action & Aventure"}, {"c", "Sport"}, {"d", "Drama Action"}};
    // The result follows the category list, not the preferences: action comes first among the ids,
    // yet a, matched by drama, leads. d fits both ids and appears once.
    EXPECT_EQ(GenreMatcher::matchCategories({"action", "drama", "action"}, cats), QStringList({"a", "b", "d"}));
    EXPECT_TRUE(GenreMatcher::matchCategories({}, cats).isEmpty());
    EXPECT_TRUE(GenreMatcher::matchCategories({"action"}, {}).isEmpty());
    EXPECT_EQ(GenreMatcher::genres().size(), 16u);
    EXPECT_EQ(GenreMatcher::genres().front().id, "action");
    EXPECT_EQ(GenreMatcher::genres().back().id, "cooking");
}
