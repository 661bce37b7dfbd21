/*
 * Keeps the set of withheld table and profile pairs under a lock, mirrored in an atomic count that
 * lets shownProfile answer without locking.
 */
#include "core/database/catalogue_view.h"

std::optional<qint64> CatalogueView::shownProfile(QByteArrayView table) const {
    const qint64 active = profile();
    if (withheldCount_.load(std::memory_order_acquire) == 0) return active;
    const std::lock_guard lock(mutex_);
    if (withheld_.contains({table.toByteArray(), active})) return std::nullopt;
    return active;
}

void CatalogueView::withhold(const QByteArray& table, qint64 profile) {
    const std::lock_guard lock(mutex_);
    withheld_.insert({table, profile});
    // Taken from the set's size, not incremented: withholding one pair twice still gives 1, and a
    // single show returns it to 0.
    withheldCount_.store(int(withheld_.size()), std::memory_order_release);
}

void CatalogueView::show(const QByteArray& table, qint64 profile) {
    const std::lock_guard lock(mutex_);
    withheld_.remove({table, profile});
    withheldCount_.store(int(withheld_.size()), std::memory_order_release);
}
