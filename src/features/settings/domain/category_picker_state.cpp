/*
 * Tracks which categories are hidden while they are being picked, across labelled sections.
 * hidden_ maps each hidden id to a growing rank, so the ids come out in the order they were
 * hidden. Each section keeps lowercased names for the search and, in `visible`, the indexes that
 * match the query; showAll and hideAll act on those alone, while the French filter covers every
 * category.
 */
#include "features/settings/domain/category_picker_state.h"

#include <QSet>

#include <algorithm>

CategoryPickerState::CategoryPickerState(const QStringList& hidden) {
    for (const QString& id : hidden) hide(id);
}

void CategoryPickerState::hide(const QString& id) {
    // An id already hidden keeps its rank: hiding A, B and A again gives A, B, but showing A and
    // then hiding it gives B, A.
    if (!hidden_.contains(id)) hidden_.insert(id, nextRank_++);
}

QStringList CategoryPickerState::hiddenIds() const {
    QList<std::pair<qint64, QString>> ranked;
    ranked.reserve(hidden_.size());
    for (auto it = hidden_.cbegin(); it != hidden_.cend(); ++it) ranked.append({it.value(), it.key()});
    // Pairs compare by rank first, and no two ids share one, so the id never decides.
    std::sort(ranked.begin(), ranked.end());
    QStringList ids;
    ids.reserve(ranked.size());
    for (const auto& entry : ranked) ids.append(entry.second);
    return ids;
}

void CategoryPickerState::setSections(QList<std::pair<QString, QList<Category>>> sections) {
    QSet<QString> known;
    sections_.clear();
    for (auto& [label, categories] : sections) {
        Section section;
        section.label = label;
        section.lowerNames.reserve(categories.size());
        for (const Category& category : categories) {
            known.insert(category.id);
            // lowerNames and categories share their indexes, which filter() relies on.
            section.lowerNames.append(category.name.toLower());
        }
        section.categories = std::move(categories);
        sections_.append(std::move(section));
    }
    // Drops the hidden ids that no section has; with no sections at all, that is every one.
    // erase() returns the next entry, so the loop must not step on by itself.
    for (auto it = hidden_.begin(); it != hidden_.end();)
        it = known.contains(it.key()) ? std::next(it) : hidden_.erase(it);
    filter(true);
}

int CategoryPickerState::total() const {
    int sum = 0;
    for (const Section& section : sections_) sum += int(section.categories.size());
    return sum;
}

void CategoryPickerState::setQuery(const QString& text) {
    const QString query = text.toLower();
    // The comparison is in lower case, so "Sport" after "sport" changes nothing.
    if (query == query_) return;
    query_ = query;
    filter(false);
}

void CategoryPickerState::filter(bool firstFilter) {
    for (Section& section : sections_) {
        const bool wasShown = !firstFilter && !section.visible.isEmpty();
        section.visible.clear();
        for (int i = 0; i < section.categories.size(); ++i) {
            if (query_.isEmpty() || section.lowerNames[i].contains(query_)) section.visible.append(i);
        }
        // A section that stays shown from one query to the next keeps its state. One that newly
        // appears opens under a query and is closed without one: a section with no match for "abc"
        // comes back closed when the query is cleared.
        if (!wasShown && !section.visible.isEmpty()) section.expanded = !query_.isEmpty();
    }
}

void CategoryPickerState::setExpanded(int index, bool expanded) {
    if (index >= 0 && index < sections_.size()) sections_[index].expanded = expanded;
}

int CategoryPickerState::visibleShownCount(int index) const {
    // `index` must be a valid section here and in showAll and hideAll; only setExpanded ignores
    // one out of range.
    const Section& section = sections_.at(index);
    return int(std::count_if(section.visible.cbegin(), section.visible.cend(),
                             [&](int i) { return !hidden_.contains(section.categories[i].id); }));
}

void CategoryPickerState::toggle(const QString& id) {
    // remove() tells whether the id was hidden; if not, it is hidden now with the newest rank.
    if (!hidden_.remove(id)) hide(id);
}

void CategoryPickerState::showAll(int index) {
    const Section& section = sections_.at(index);
    for (int i : section.visible) hidden_.remove(section.categories[i].id);
}

void CategoryPickerState::hideAll(int index) {
    const Section& section = sections_.at(index);
    for (int i : section.visible) hide(section.categories[i].id);
}

void CategoryPickerState::reset() { hidden_.clear(); }

// Ignores the query and decides for each category afresh, so earlier choices by hand are
// overridden; ids that stay hidden keep their rank.
void CategoryPickerState::applyFranceFilter() {
    for (const Section& section : sections_) {
        for (const Category& category : section.categories) {
            if (isFrench(category.name)) hidden_.remove(category.id);
            else hide(category.id);
        }
    }
}

bool CategoryPickerState::isFrench(const QString& name) {
    // The two-letter markers include a space, bar or hyphen, so "AFRICA" does not match although
    // it contains "FR", while "fr| Cinema" does once in upper case.
    static const QStringList markers{QStringLiteral("FR "),       QStringLiteral(" FR"),    QStringLiteral("|FR"),
                                     QStringLiteral("FR|"),       QStringLiteral("-FR"),    QStringLiteral("FR-"),
                                     QStringLiteral("VOSTFR"),    QStringLiteral("FRENCH"), QStringLiteral("FRANCE"),
                                     QStringLiteral("VF "),       QStringLiteral(" VF"),    QStringLiteral("|VF"),
                                     QStringLiteral("TRUEFRENCH")};
    const QString upper = name.toUpper();
    return std::any_of(markers.cbegin(), markers.cend(), [&](const QString& m) { return upper.contains(m); });
}
