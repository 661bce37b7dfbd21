#pragma once

#include <QSet>
#include <QString>

class ParentalControl;
class PreferencesStore;

// The category ids one read must leave out, taken at one moment and handed to the read as a value:
// the ids the user hid in the active profile (HiddenCategories), the parental-locked ids, and both together.
// The data layer never looks at the lock itself; this is the only place that decides what the lock hides.
class ExcludedCategories {
public:
    ExcludedCategories() = default;
    ExcludedCategories(QSet<QString> hidden, QSet<QString> locked);

    // What the lists and the guide leave out now: the hidden ids, and the locked ids while parental
    // control is locked. Without parental control nothing is locked.
    static ExcludedCategories current(const PreferencesStore& preferences, const ParentalControl* parental);
    // What search leaves out: the hidden ids and every locked id, locked or not at the moment.
    static ExcludedCategories forSearch(const PreferencesStore& preferences, const ParentalControl* parental);

    const QSet<QString>& hidden() const { return hidden_; }
    const QSet<QString>& locked() const { return locked_; }
    const QSet<QString>& all() const { return all_; }

    bool operator==(const ExcludedCategories&) const = default;

private:
    QSet<QString> hidden_;
    QSet<QString> locked_;
    QSet<QString> all_;
};
