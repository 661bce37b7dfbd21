#pragma once

#include "core/collections/user_collection.h"

#include <QList>
#include <QObject>

class Clock;
class PreferencesStore;

// The user's collections, read once at start-up from the preference "user_collections" (a JSON array)
// and held for the run. Nothing edits them, so the list is what the store held when the program started.
// One for the run, made by the container; `collectionsChanged` tells when the list is replaced.
class CollectionsService : public QObject {
    Q_OBJECT
public:
    static constexpr auto kKey = "user_collections";

    using QObject::QObject;

    // Replaces the list with the stored one (one change notification). No key: the list stays empty
    // without a word. Any flaw in the stored text abandons the whole load: the list stays empty and
    // "[Collections] Failed to load: " is logged.
    void init(const PreferencesStore& preferences, const Clock& clock);

    const QList<UserCollection>& collections() const { return list_; }

Q_SIGNALS:
    void collectionsChanged();

private:
    QList<UserCollection> list_;
};
