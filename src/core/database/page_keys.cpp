/*
 * A mutex-guarded map from query to offset to key, where an entry counts only under the generation
 * it was stored with.
 */
#include "core/database/page_keys.h"

std::optional<PageKeys::Key> PageKeys::find(const QByteArray& query, qint64 offset, quint64 generation) const {
    std::lock_guard lock(mutex_);
    const auto q = keys_.constFind(query);
    if (q == keys_.cend()) return std::nullopt;
    const auto e = q->constFind(offset);
    if (e == q->cend() || e->generation != generation) return std::nullopt;
    return e->key;
}

void PageKeys::remember(const QByteArray& query, qint64 offset, Key key, quint64 generation) {
    std::lock_guard lock(mutex_);
    // A 33rd distinct query empties the whole map; a lost key just means find returns nothing.
    if (!keys_.contains(query) && keys_.size() >= kMaxQueries) keys_.clear();
    auto& entries = keys_[query];
    if (entries.size() >= kMaxKeysPerQuery) entries.clear();
    entries.insert(offset, {std::move(key), generation});
}
