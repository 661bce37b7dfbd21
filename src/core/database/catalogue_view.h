#pragma once

#include <QByteArray>
#include <QSet>
#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

// What the connections of one file show of its catalogue, shared by the writer and the reader: the active
// profile (`krv_profile()` in SQL), and the tables whose rows of a profile are withheld because they are what a
// failed first load left behind where the disk refused even to take them back (see unfinished_load). Those rows
// are no list of the provider's: the screens show none of them until they go, at the profile's next whole list
// or at a later opening, while the file keeps them for want of room.
class CatalogueView {
public:
    qint64 profile() const { return profile_.load(std::memory_order_acquire); }
    void setProfile(qint64 profile) { profile_.store(profile, std::memory_order_release); }

    // The profile whose rows of `table` are shown: the active one, or none while its rows there are withheld.
    std::optional<qint64> shownProfile(QByteArrayView table) const;
    void withhold(const QByteArray& table, qint64 profile);
    void show(const QByteArray& table, qint64 profile);

private:
    std::atomic<qint64> profile_{0};
    // Read on every statement of the catalogue: the lock is taken only while something is withheld, which a
    // full disk alone brings about.
    std::atomic<int> withheldCount_{0};
    mutable std::mutex mutex_;
    QSet<std::pair<QByteArray, qint64>> withheld_;
};
