/*
 * Keeps an ordered list of region codes and mirrors it as one chip row per region in
 * CategorySorter's table. Loading and tapping both change selected_ first, then rebuild the rows
 * through fillRegions() and emit changed(). The user's order lives in selected_ alone, since the
 * rows follow the table.
 */
#include "features/settings/presentation/region_picker.h"

#include "core/utils/category_sorter.h"
#include "platform/preferences_store.h"

#include <QHash>

RegionPicker::RegionPicker(QObject* parent) : QObject(parent) {}

RegionPicker::RegionPicker(std::shared_ptr<PreferencesStore> preferences, QObject* parent) : QObject(parent) {
    setDependencies({std::move(preferences)});
}

void RegionPicker::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    // FR applies only when the store returns no list; an empty list it returns is kept as no
    // selection.
    selected_ = preferences_->getStringList(QString::fromLatin1(kKey)).value_or(QStringList{QStringLiteral("FR")});
    // toggle() removes a single occurrence, so a repeated code would still be selected after the
    // tap meant to clear it.
    selected_.removeDuplicates();
    fillRegions();
    emit changed();
}

void RegionPicker::componentComplete() {
    if (!preferences_) setDependencies(wiredDependencies<RegionPicker>());
}

QString RegionPicker::chipLabel(const QString& code) {
    static const QHash<QString, QString> names{{"FR", QString::fromUtf8("Français")},
                                               {"VOSTFR", "VOSTFR"},
                                               {"EN", "English"},
                                               {"ES", QString::fromUtf8("Español")},
                                               {"DE", "Deutsch"},
                                               {"AR", QString::fromUtf8("العربية")},
                                               {"IT", "Italiano"},
                                               {"PT", QString::fromUtf8("Português")},
                                               {"TR", QString::fromUtf8("Türkçe")},
                                               {"NL", "Nederlands"},
                                               {"RU", QString::fromUtf8("Русский")},
                                               {"PL", "Polski"},
                                               {"RO", QString::fromUtf8("Română")},
                                               {"IN", "India"},
                                               {"AF", "Afrique"}};
    // "FR" gives "FR · Français"; a code without a name is repeated, so "XX" gives "XX · XX".
    return code + QString::fromUtf8(" · ") + names.value(code, code);
}

void RegionPicker::fillRegions() {
    QList<RegionChoice> rows;
    for (const auto& region : CategorySorter::regionKeywords())
        rows.append({region.code, chipLabel(region.code), selected_.contains(region.code)});
    regions_->setRows(rows);
}

void RegionPicker::toggle(const QString& code) {
    // A newly chosen code goes last: from FR, EN, tapping FR leaves EN, and tapping it again gives
    // EN, FR.
    if (!selected_.removeOne(code)) selected_.append(code);
    fillRegions();
    emit changed();
    if (preferences_) preferences_->setStringList(QString::fromLatin1(kKey), selected_);
}
