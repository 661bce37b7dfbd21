#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class PreferencesStore;

// Remembers in "last_seen_version" whether the newest release notes were shown. Callers hand in the
// app's shared store, so there is never a second in-memory copy of the preferences file that could
// write stale values over the first; without one (no store in the app) the file is opened.
class ChangelogService {
public:
    static constexpr auto kLastSeenVersionKey = "last_seen_version";

    // True unless the stored version equals the notes' newest version (absent counts as empty).
    static QCoro::Task<bool> shouldShowChangelog(std::shared_ptr<PreferencesStore> store);
    static QCoro::Task<> markAsSeen(std::shared_ptr<PreferencesStore> store);
};
