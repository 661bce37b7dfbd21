/*
 * Pins down how category and channel names are turned into an order, a hidden set, a language, a
 * genre or a country. Most tests are tables of a name and its expected result, so a changed
 * keyword or rule order shows up as one failing row. The sorter's filter tests instead run several
 * calls on one PreferencesStore, where each step depends on the flags and lists left by the step
 * before. The detectors are called as static functions and get their input from the arguments
 * alone.
 */
#include "qt_print.h"
#include "core/utils/category_sorter.h"
#include "core/utils/country_detector.h"
#include "core/utils/language_detector.h"
#include "platform/preferences_store.h"
#include "support/hidden_ids.h"

#include <gtest/gtest.h>

namespace {

QStringList namesOf(const QList<Category>& list) {
    QStringList out;
    for (const auto& c : list) out << c.name;
    return out;
}

// Ids are positions counted from 1, as text; the sorting tests compare names only, so the ids just
// have to be present.
QList<Category> categories(const QStringList& names) {
    QList<Category> out;
    for (int i = 0; i < names.size(); ++i) out.append({QString::number(i + 1), names[i]});
    return out;
}

} // namespace

TEST(CategorySorter, TablesHaveFifteenRegionsInOrder) {
    QStringList codes;
    for (const auto& r : CategorySorter::regionKeywords()) codes << r.code;
    EXPECT_EQ(codes, QStringList({"FR", "VOSTFR", "EN", "ES", "DE", "AR", "IT", "PT", "TR", "NL", "RU", "PL", "RO",
                                  "IN", "AF"}));
    // Keywords come out in the order of the codes asked for, and the unknown "XX" adds nothing.
    // The trailing space in "FR " and "VF " is part of the keyword and must survive any tidying of
    // the table.
    EXPECT_EQ(CategorySorter::keywordsOf({"FR", "XX", "AF"}),
              QStringList({"FR ", "| FR", "FRENCH", "FRANCE", "VF ", "AFRICA", "AFRIQUE"}));
}

// The sort makes groups first: names holding a keyword of a chosen region, then ordinary names,
// then karaoke and Arabic script. Inside a group, names follow their code units. In the first row
// "FR | Cinéma" holds "FR " and leads, "Action" and "Zoo" follow, and "Karaoké Night" and the
// Arabic name close the list.
TEST(CategorySorter, SortGroupsAndOrder) {
    const QString arabic = QString::fromUtf8("قنوات عربية");
    struct Case {
        const char* label;
        QStringList input;
        QStringList regions;
        QStringList expected;
    };
    // Names are compared in upper case, so "chaînes de france" meets the keyword FRANCE. "VOSTFR:
    // Séries" has a colon after FR, not a space, so the FR region alone leaves it behind "Action";
    // adding the VOSTFR region moves it ahead. In the code-unit row A is 65, B 66, a 97 and b 98,
    // which gives A, B, a, b. With no regions at all even karaoke keeps its place.
    const std::vector<Case> cases{
        {"FR | first, karaoke and Arabic script last",
         {"Karaoké Night", "Action", arabic, "FR | Cinéma", "Zoo"},
         {"FR"},
         {"FR | Cinéma", "Action", "Zoo", "Karaoké Night", arabic}},
        {"FR: (no space) is not preferred", {"Zeta", "FR: Sport"}, {"FR"}, {"FR: Sport", "Zeta"}},
        {"lower-case france is preferred", {"Action", "chaînes de france"}, {"FR"}, {"chaînes de france", "Action"}},
        {"VOSTFR only with its region", {"Action", "VOSTFR: Séries"}, {"FR"}, {"Action", "VOSTFR: Séries"}},
        {"VOSTFR among the regions", {"Action", "VOSTFR: Séries"}, {"FR", "VOSTFR"}, {"VOSTFR: Séries", "Action"}},
        {"Cyrillic keyword after upper-casing",
         {"Action", QString::fromUtf8("русский спорт")},
         {"RU"},
         {QString::fromUtf8("русский спорт"), "Action"}},
        {"code-unit order: upper case before lower case", {"b", "a", "B", "A"}, {"FR"}, {"A", "B", "a", "b"}},
        {"unknown region adds nothing", {"Zeta", "FR Films"}, {"XX"}, {"FR Films", "Zeta"}},
        {"empty regions keep the list as it came", {"Zeta", "karaoke", "Alpha"}, {}, {"Zeta", "karaoke", "Alpha"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(namesOf(CategorySorter::sort(categories(c.input), c.regions)), c.expected) << c.label;
    }
    // the default regions are FR alone
    EXPECT_EQ(namesOf(CategorySorter::sort(categories({"Zeta", "UK Sport", "FR Films"}))),
              QStringList({"FR Films", "UK Sport", "Zeta"}));
}

TEST(CategorySorter, AutoInitFilterRunsOnceAndMigratesRegions) {
    PreferencesStore prefs;
    prefs.setInt("active_profile_id", 1);
    // An empty category list still records the region migration but leaves the filter not done, so
    // a later call with real categories can do the hiding. With no regions stored, the migration
    // writes none.
    CategorySorter::autoInitFilter(prefs, {}, 1);
    EXPECT_EQ(prefs.getBool("region_split_migrated"), true);
    EXPECT_FALSE(HiddenCategories::filterDone(prefs, 1));
    EXPECT_FALSE(prefs.contains("preferred_regions"));

    const QList<Category> live{{"1", "FR News"}, {"2", "UK Sport"}, {"3", "DE Kino"}};
    // The first call with categories hides "DE Kino" alone, id 3, and marks profile 1 as done.
    CategorySorter::autoInitFilter(prefs, live, 1);
    EXPECT_EQ(hiddenCategories(prefs), QStringList({"3"}));
    EXPECT_TRUE(HiddenCategories::filterDone(prefs, 1));

    // Profile 1 is already done, so the new Italian category is not judged and the hidden set
    // stays as it was.
    CategorySorter::autoInitFilter(prefs, {{"9", "IT Calcio"}}, 1);
    EXPECT_EQ(hiddenCategories(prefs), QStringList({"3"}));

    PreferencesStore migrating;
    migrating.setStringList("preferred_regions", {"FR", "EN"});
    // A stored list holding FR gains VOSTFR at its end, once.
    CategorySorter::autoInitFilter(migrating, {}, 1);
    EXPECT_EQ(migrating.getStringList("preferred_regions"), QStringList({"FR", "EN", "VOSTFR"}));
    // Stands for a user who takes VOSTFR out again: the migration has already run on this store,
    // so the next call must not put it back.
    migrating.setStringList("preferred_regions", {"FR"});
    CategorySorter::autoInitFilter(migrating, live, 1);
    EXPECT_EQ(migrating.getStringList("preferred_regions"), QStringList({"FR"}));

    PreferencesStore noFr;
    noFr.setStringList("preferred_regions", {"EN"});
    // A list without FR is left alone by the migration, and an empty category list can come with
    // no profile id.
    CategorySorter::autoInitFilter(noFr, {}, std::nullopt);
    EXPECT_EQ(noFr.getStringList("preferred_regions"), QStringList({"EN"}));
}

TEST(CategorySorter, DeviceFilterSwitch) {
    PreferencesStore prefs;
    EXPECT_TRUE(CategorySorter::isDeviceAutoFilterEnabled(prefs));
    EXPECT_TRUE(CategorySorter::deviceAutoHiddenIds(prefs).isEmpty());

    hideCategories(prefs, {"1", "2", "3"});
    // This list records which hidden ids came from the device filter. Id 9 is in it without being
    // hidden, so switching off has to cope with an id it cannot remove.
    prefs.setStringList("device_auto_hidden_ids", {"2", "9"});
    CategorySorter::setDeviceAutoFilter(prefs, true);
    EXPECT_EQ(hiddenCategories(prefs), QStringList({"1", "2", "3"}));
    // Switching off takes the recorded ids out of the hidden ones: {1, 2, 3} without {2, 9} leaves
    // {1, 3}. Ids 1 and 3 stay because the device filter did not hide them, and the record itself
    // is dropped.
    CategorySorter::setDeviceAutoFilter(prefs, false);
    EXPECT_FALSE(CategorySorter::isDeviceAutoFilterEnabled(prefs));
    EXPECT_EQ(hiddenCategories(prefs), QStringList({"1", "3"}));
    EXPECT_FALSE(prefs.contains("device_auto_hidden_ids"));
}

TEST(LanguageDetector, LanguageTagsAndLabels) {
    // A code counts when spaces, bars or the ends of the name surround it, so "FR| Sport" is FR
    // while "FR-Sport", "FR: Sport" and "France" fall to "Autre". The order of the rules decides,
    // not the place in the name: "EN FR" gives FR, and "tr |x| de" gives DE although tr comes
    // first.
    const std::vector<std::pair<QString, QString>> cases{{"Films VOSTFR", "VOSTFR"},
                                                         {"multi audio", "VOSTFR"},
                                                         {"FR| Sport", "FR"},
                                                         {"Sport |FR", "FR"},
                                                         {"Le FR direct", "FR"},
                                                         {"FR", "FR"},
                                                         {"Cinéma fr", "FR"},
                                                         {"France", "Autre"},
                                                         {"FR-Sport", "Autre"},
                                                         {"FR: Sport", "Autre"},
                                                         {"Français", "Autre"},
                                                         {"EN | Kids", "EN"},
                                                         {"ar|news", "AR"},
                                                         {"ru", "RU"},
                                                         {"NL Sport", "NL"},
                                                         {"", "Autre"},
                                                         {"EN FR", "FR"},
                                                         {"tr |x| de", "DE"}};
    for (const auto& [name, tag] : cases) EXPECT_EQ(LanguageDetector::detectLanguage(name), tag) << name.toStdString();

    // Known tags get a French label; a tag without one, such as "Klingon", comes back unchanged.
    EXPECT_EQ(LanguageDetector::languageLabel("FR"), QString::fromUtf8("Français"));
    EXPECT_EQ(LanguageDetector::languageLabel("NL"), QString::fromUtf8("Néerlandais"));
    EXPECT_EQ(LanguageDetector::languageLabel("Autre"), "Autre");
    EXPECT_EQ(LanguageDetector::languageLabel("Klingon"), "Klingon");
}

TEST(LanguageDetector, GenreRulesFirstMatchWins) {
    // "SPORT NEWS" fits two genres and gets Sport, because that rule is tried first; moving the
    // rules would change such names. "Divers" must not be taken for "Divertissement".
    const std::vector<std::pair<QString, QString>> cases{{"SPORT NEWS", "Sport"},
                                                         {"Infos 24", "News"},
                                                         {"ciné club", "Films"},
                                                         {"Séries TV", "Séries"},
                                                         {"documentaires", "Documentaire"},
                                                         {"jeunesse", "Enfants"},
                                                         {"Musique", "Musique"},
                                                         {"Entertainment", "Divertissement"},
                                                         {"food network", "Cuisine"},
                                                         {"Discovery", "Nature"},
                                                         {"radio fm", "Radio"},
                                                         {"Divers", "Autre"},
                                                         {"", "Autre"}};
    for (const auto& [name, genre] : cases) EXPECT_EQ(LanguageDetector::detectGenre(name), genre) << name.toStdString();
}

TEST(CountryDetector, TablesAreComplete) {
    // The sizes are fixed on purpose: adding or removing a code, a country or a channel name means
    // changing these numbers too.
    EXPECT_EQ(CountryDetector::prefixCodes().size(), 109);
    EXPECT_EQ(CountryDetector::channelNames().size(), 42);
    int names = 0;
    QStringList countries;
    for (const auto& c : CountryDetector::channelNames()) {
        names += c.names.size();
        countries << c.code.toString();
        // Table names stay in lower case, while detect() also finds names written in capitals,
        // such as the Cyrillic one below.
        for (const auto n : c.names) EXPECT_EQ(n.toString(), n.toString().toLower());
    }
    EXPECT_EQ(names, 395);
    EXPECT_EQ(countries.first(), "FR");
    EXPECT_EQ(countries.last(), "PK");
    EXPECT_EQ(countries.indexOf("CA") < countries.indexOf("EG"), false); // EG comes before CA in the table
}

TEST(CountryDetector, DetectTable) {
    // A code before a colon or bar is tried first, with leading spaces and case ignored, and "uk"
    // becomes GB. When the prefix is not known, the channel names decide: "FRA: Sport" finds
    // nothing, but "FRA: Canal+ Sport" gives FR and "XX: rai 1" gives IT. A code at the end is no
    // prefix, so "RTL NL" is DE through its channel name.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{{"FR: TF1 HD", "FR"},
                                                                        {"uk | Sky", "GB"},
                                                                        {"  de|x", "DE"},
                                                                        {"FRA: Sport", std::nullopt},
                                                                        {"FRA: Canal+ Sport", "FR"},
                                                                        {"Ciné CANAL+ HD", "FR"},
                                                                        {"BBC One HD", "GB"},
                                                                        {"RTL NL", "DE"},
                                                                        {"CBC", "EG"},
                                                                        {"Totally unknown", std::nullopt},
                                                                        {"", std::nullopt},
                                                                        {QString::fromUtf8("ПЕРВЫЙ КАНАЛ"), "RU"},
                                                                        {"XX: rai 1", "IT"},
                                                                        {"tv\u00A0:x", std::nullopt}};
    for (const auto& [name, code] : cases) EXPECT_EQ(CountryDetector::detect(name), code) << name.toStdString();
}

TEST(CountryDetector, FlagEmoji) {
    // A flag is two regional indicator symbols, one per letter, counted from U+1F1E6 for A: F is 5
    // further, U+1F1EB, and R is 17 further, U+1F1F7. Text of one or three letters therefore gives
    // no flag.
    EXPECT_EQ(CountryDetector::toFlagEmoji(QString("FR")), QString::fromUtf8("🇫🇷"));
    EXPECT_EQ(CountryDetector::toFlagEmoji(QString("gb")), QString::fromUtf8("🇬🇧"));
    EXPECT_EQ(CountryDetector::toFlagEmoji(QString("F")), std::nullopt);
    EXPECT_EQ(CountryDetector::toFlagEmoji(QString("FRA")), std::nullopt);
    EXPECT_EQ(CountryDetector::toFlagEmoji(std::nullopt), std::nullopt);
    EXPECT_EQ(CountryDetector::detectFlag("uk | BBC"), QString::fromUtf8("🇬🇧"));
    EXPECT_EQ(CountryDetector::detectFlag("nothing known"), std::nullopt);

    PreferencesStore prefs;
    EXPECT_TRUE(CountryDetector::isEnabled(prefs));
    CountryDetector::setEnabled(prefs, false);
    EXPECT_FALSE(CountryDetector::isEnabled(prefs));
}
