#pragma once

#include "core/collections/user_collection.h"

#include <QList>
#include <QObject>

class Clock;
class PreferencesStore;

// The user's collections, read once at start-up from the preference "user_collections" (a JSON array)
// and held for the run. Nothing edits them, so the list is what the store held when the program started.
// Class-level: there is one list per process, and `notifier()` tells when it is replaced.
class CollectionsService {
public:
    static constexpr auto kKey = "user_collections";

    // Replaces the list with the stored one (one change notification). No key: the list stays empty
    // without a word. Any flaw in the stored text abandons the whole load: the list stays empty and
    // "[Collections] Failed to load: " is logged.
    static void init(const PreferencesStore& preferences, const Clock& clock);

    static const QList<UserCollection>& collections();
    static QObject* notifier();

    // Empties the list (tests).
    static void reset();
};

// Signals a new value of the collections list.
class CollectionsNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void collectionsChanged();
};
