/*
 * Classifies categories by searching their upper-cased names for region keywords. The same table
 * serves sort, which splits a list into three name-ordered groups, and autoInitFilter, which
 * stores the ids of unmatched categories as hidden for a profile. setDeviceAutoFilter works on
 * stored ids alone and takes a recorded set back out of the active profile's hidden list.
 */
#include "core/utils/category_sorter.h"

#include "core/catalogue/hidden_categories.h"
#include "platform/preferences_store.h"

#include <algorithm>

namespace {

// Stored values are found by these exact names; changing one orphans what is saved, and a changed
// migration flag would make the migration run again.
const QString kPreferredRegions = QStringLiteral("preferred_regions");
const QString kRegionSplitMigrated = QStringLiteral("region_split_migrated");
const QString kDeviceFilterEnabled = QStringLiteral("device_auto_filter_enabled");
const QString kDeviceHiddenIds = QStringLiteral("device_auto_hidden_ids");

// The words must be upper case like the name, and may match anywhere in it. An empty list matches
// nothing.
bool containsAny(const QString& upperName, const QStringList& words) {
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return upperName.contains(w); });
}

} // namespace

const QList<CategorySorter::Region>& CategorySorter::regionKeywords() {
    // The space or bar in the short codes lets them match "FR | SPORT" or "VIP | FR" but not the
    // letters inside "AFRICA".
    static const QList<Region> table{
        {QStringLiteral("FR"), {"FR ", "| FR", "FRENCH", "FRANCE", "VF "}},
        {QStringLiteral("VOSTFR"), {"VOSTFR", "VOST "}},
        {QStringLiteral("EN"), {"EN ", "| EN", "ENGLISH", "UK ", "US ", "| UK", "| US"}},
        {QStringLiteral("ES"), {"ES ", "| ES", "SPANISH", "SPAIN", "ESPAGNOL"}},
        {QStringLiteral("DE"), {"DE ", "| DE", "GERMAN", "DEUTSCH"}},
        {QStringLiteral("AR"), {"AR ", "| AR", "ARABIC", "ARABE"}},
        {QStringLiteral("IT"), {"IT ", "| IT", "ITALIAN", "ITALI"}},
        {QStringLiteral("PT"), {"PT ", "| PT", "PORTUG", "BRASIL"}},
        {QStringLiteral("TR"), {"TR ", "| TR", "TURK"}},
        {QStringLiteral("NL"), {"NL ", "| NL", "DUTCH", "NEDER"}},
        {QStringLiteral("RU"), {"RU ", "| RU", "RUSSI", QString::fromUtf8("РУСС")}},
        {QStringLiteral("PL"), {"PL ", "| PL", "POLISH", "POLSK"}},
        {QStringLiteral("RO"), {"RO ", "| RO", "ROMAN"}},
        {QStringLiteral("IN"), {"IN ", "| IN", "INDIA", "HINDI", "BOLLYWOOD"}},
        {QStringLiteral("AF"), {"AFRICA", "AFRIQUE"}},
    };
    return table;
}

QStringList CategorySorter::keywordsOf(const QStringList& regions) {
    QStringList words;
    for (const QString& code : regions) {
        for (const Region& region : regionKeywords()) {
            if (region.code == code) words += region.keywords;
        }
    }
    return words;
}

bool CategorySorter::hasArabicScript(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        // Arabic, Arabic Supplement and the two Presentation Forms blocks; a single character from
        // them is enough.
        return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF) ||
               (u >= 0xFE70 && u <= 0xFEFF);
    });
}

QList<Category> CategorySorter::sort(const QList<Category>& categories, const QStringList& preferredRegions) {
    // Without a preference the list keeps the order it came in; even the sort by name is skipped.
    if (preferredRegions.isEmpty()) return categories;
    const QStringList keywords = keywordsOf(preferredRegions);
    static const QStringList karaoke{QStringLiteral("KARAOKE"), QString::fromUtf8("KARAOKÉ")};

    QList<Category> preferred;
    QList<Category> middle;
    QList<Category> last;
    for (const Category& category : categories) {
        const QString upper = category.name.toUpper();
        // Preference is tested first, so with FR preferred "FR KARAOKE" lands in front rather than
        // in the last group.
        if (containsAny(upper, keywords)) {
            preferred.append(category);
        } else if (hasArabicScript(category.name) || containsAny(upper, karaoke)) {
            last.append(category);
        } else {
            middle.append(category);
        }
    }
    const auto byName = [](const Category& a, const Category& b) { return a.name < b.name; };
    // Names compare by code unit, so "Zoo" precedes "action"; equal names keep their incoming
    // order.
    std::stable_sort(preferred.begin(), preferred.end(), byName);
    std::stable_sort(middle.begin(), middle.end(), byName);
    std::stable_sort(last.begin(), last.end(), byName);
    return preferred + middle + last;
}

void CategorySorter::autoInitFilter(PreferencesStore& prefs, const QList<Category>& categories,
                                    std::optional<qint64> profileId) {
    // Runs before the early returns, hence even without a profile. The flag is set whether or not
    // anything was added, so a VOSTFR removed later is not put back.
    if (!prefs.getBool(kRegionSplitMigrated).value_or(false)) {
        if (std::optional<QStringList> regions = prefs.getStringList(kPreferredRegions)) {
            if (regions->contains(QStringLiteral("FR")) && !regions->contains(QStringLiteral("VOSTFR"))) {
                regions->append(QStringLiteral("VOSTFR"));
                prefs.setStringList(kPreferredRegions, *regions);
            }
        }
        prefs.setBool(kRegionSplitMigrated, true);
    }
    if (!profileId || HiddenCategories::filterDone(prefs, profileId)) return;
    // Leaves before the done mark is written, so a later call that does bring categories can still
    // filter.
    if (categories.isEmpty()) return;

    // These regions are fixed, whatever the user prefers: "FR | SPORT" and "EN | NEWS" stay, "DE |
    // KINO" goes into the hidden list.
    const QStringList keywords = keywordsOf({QStringLiteral("FR"), QStringLiteral("VOSTFR"), QStringLiteral("EN")});
    QStringList hidden;
    for (const Category& category : categories) {
        if (!containsAny(category.name.toUpper(), keywords)) hidden.append(category.id);
    }
    HiddenCategories::setIds(prefs, profileId, hidden);
    HiddenCategories::setFilterDone(prefs, profileId, true);
}

bool CategorySorter::isDeviceAutoFilterEnabled(const PreferencesStore& prefs) {
    return prefs.getBool(kDeviceFilterEnabled).value_or(true);
}

QStringList CategorySorter::deviceAutoHiddenIds(const PreferencesStore& prefs) {
    return prefs.getStringList(kDeviceHiddenIds).value_or(QStringList{});
}

void CategorySorter::setDeviceAutoFilter(PreferencesStore& prefs, bool enabled) {
    prefs.setBool(kDeviceFilterEnabled, enabled);
    if (enabled) return;
    const QStringList deviceHidden = deviceAutoHiddenIds(prefs);
    if (deviceHidden.isEmpty()) return;
    const std::optional<qint64> profile = HiddenCategories::activeProfile(prefs);
    QStringList hidden = HiddenCategories::ids(prefs, profile);
    // Only recorded ids leave: hidden 1, 2, 3 with recorded 2, 3 becomes 1.
    hidden.removeIf([&](const QString& id) { return deviceHidden.contains(id); });
    HiddenCategories::setIds(prefs, profile, hidden);
    // Forgotten after use; otherwise the next switch-off would also reveal ids hidden by hand
    // since.
    prefs.remove(kDeviceHiddenIds);
}
