/*
 * Derives the chips from the categories, selection, counts, stored settings and parental lock.
 * Changed inputs and lock changes all lead to one full rebuild, which filters, sorts, builds the
 * chips and hands them to the chip model, where unchanged rows are left alone. Nothing is built
 * before the component is complete. When there is no all-categories chip and no selection, the
 * rebuild also asks the owner to select the first category.
 */
#include "shared/widgets/category_chip_row.h"

#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "core/utils/category_sorter.h"
#include "platform/preferences_store.h"

#include <QTimer>

#include <algorithm>

CategoryChipRow::CategoryChipRow(QObject* parent) : QObject(parent) {}

CategoryChipRow::~CategoryChipRow() = default;

void CategoryChipRow::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    // Locking hides the locked categories' chips; unlocking brings them back.
    followParentalLock(parental_, std::move(dependencies.parental), this, &CategoryChipRow::rebuild);
    // Tells componentComplete to keep these dependencies rather than fetch the wired ones.
    wired_ = true;
    rebuild();
}

void CategoryChipRow::setCategories(const QList<Category>& value) {
    if (categories_ == value) return;
    categories_ = value;
    Q_EMIT inputChanged();
    rebuild();
}

void CategoryChipRow::setSelectedId(const QVariant& value) {
    // Undefined and null both become an invalid variant, so switching between them is no change
    // and later code need only test isValid. Other values are stored as strings.
    const QVariant normal = value.isValid() && !value.isNull() ? QVariant(value.toString()) : QVariant();
    if (selectedId_ == normal) return;
    selectedId_ = normal;
    Q_EMIT inputChanged();
    rebuild();
}

void CategoryChipRow::setShowAll(bool value) {
    if (showAll_ == value) return;
    showAll_ = value;
    Q_EMIT inputChanged();
    rebuild();
}

void CategoryChipRow::setCounts(const QVariant& value) {
    if (counts_ == value) return;
    counts_ = value;
    Q_EMIT inputChanged();
    rebuild();
}

void CategoryChipRow::componentComplete() {
    // Must be set before setDependencies, whose rebuild would otherwise return without building
    // anything.
    complete_ = true;
    if (!wired_) setDependencies(wiredDependencies<CategoryChipRow>());
    else rebuild();
}

void CategoryChipRow::rebuild() {
    if (!complete_) return;
    const auto& prefs = preferences_;
    QSet<QString> hidden, locked;
    // This default holds only while no list is stored; a stored list replaces it entirely, even
    // when empty.
    QStringList regions{QStringLiteral("FR")};
    if (prefs) {
        const ExcludedCategories excluded = ExcludedCategories::current(*prefs, parental_.get());
        hidden = excluded.hidden();
        locked = excluded.locked();
        if (const auto stored = prefs->getStringList(QString::fromLatin1(kRegionsKey))) regions = *stored;
    }

    QList<Category> shown;
    int hiddenCount = 0;
    for (const Category& c : categories_) {
        // The lock is tested first, so a category both locked and hidden stays out of hiddenCount.
        if (locked.contains(c.id)) continue;
        if (hidden.contains(c.id)) ++hiddenCount;
        else shown << c;
    }
    const QList<Category> ordered = CategorySorter::sort(shown, regions);

    // Keeps "no counts" apart from an empty map: the first gives -1 on every chip, the second
    // gives 0 on the all-categories chip and -1 on the others.
    const bool hasCounts = counts_.isValid() && !counts_.isNull();
    const QVariantMap counts = counts_.toMap();
    const std::optional<QString> selected =
        selectedId_.isValid() ? std::optional<QString>(selectedId_.toString()) : std::nullopt;
    QList<CategoryChip> chips;
    chips.reserve(ordered.size() + 1);
    if (showAll_) {
        // Every count but those of locked categories: a hidden category's items are still in "all".
        int sum = 0;
        // With counts {a: 5, b: 3} the sum is 8 if b is merely hidden, but 5 if b is locked.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (!locked.contains(it.key())) sum += it.value().toInt();
        chips << CategoryChip{std::nullopt, QString(), !selected, hasCounts ? sum : -1};
    }
    for (const Category& c : ordered) {
        const int count = hasCounts && counts.contains(c.id) ? counts.value(c.id).toInt() : -1;
        chips << CategoryChip{c.id, c.name, selected == c.id, count};
    }
    chips_.setChips(std::move(chips));
    if (hiddenCount != hiddenCount_) {
        hiddenCount_ = hiddenCount;
        Q_EMIT hiddenCountChanged();
    }

    // Several rebuilds can run before the timer fires; firstAsked_ lets just one request be
    // queued.
    if (!showAll_ && !selectedId_.isValid() && !ordered.isEmpty() && !firstAsked_) {
        // Once, after the frame being built: the owner selects it and gives the row its new selection.
        firstAsked_ = true;
        const QString first = ordered.first().id;
        // Passing this as context drops the call if the row is destroyed first. The selection is
        // tested again because the owner may have set one meanwhile, and the flag is cleared first
        // so that a later rebuild can ask again.
        QTimer::singleShot(0, this, [this, first] {
            firstAsked_ = false;
            if (!selectedId_.isValid()) Q_EMIT selectFirst(first);
        });
    }
}

double CategoryChipRow::wheelTarget(double contentX, double delta, double minX, double maxX) {
    // With a range of 0 to 500, a turn of 50 from 480 stops at 500, and another from there returns
    // the current position.
    if (maxX <= minX || delta == 0) return contentX;
    if (delta > 0 && contentX >= maxX) return contentX;
    if (delta < 0 && contentX <= minX) return contentX;
    return std::clamp(contentX + delta, minX, maxX);
}

double CategoryChipRow::focusTarget(double chipX, double chipWidth, double rowWidth, double originX,
                                    double contentWidth, bool rightToLeft) {
    const double first = originX;
    const double last = originX + contentWidth - rowWidth;
    // Content that fits does not scroll. Right to left, it is aligned to the right edge: an origin
    // of -300, content of 300 and a row of 400 give -400, so the view spans -400 to 0.
    if (last <= first) return rightToLeft ? last : first;
    // In a row 1000 wide, a chip at 800 wants position 500, leaving it 300 from the left. Right to
    // left, a chip from -900 to -800 wants -1500, so the view ends at -500, 300 past the chip's
    // right edge.
    const double wanted =
        rightToLeft ? chipX + chipWidth - rowWidth * (1 - kFocusPlacement) : chipX - rowWidth * kFocusPlacement;
    return std::clamp(wanted, first, last);
}
