#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class PreferencesStore;

// The categories a provider profile hides, and whether its first-run filter has run. Category ids are the
// provider's own (an M3U group index, a panel's number), so the same id names unrelated categories in two
// profiles: each profile keeps its own list and mark, and the screens read those of the active profile, so a
// profile switch switches what is hidden. Everything lives in the preferences store the caller hands in.
class HiddenCategories {
public:
    // The one list and mark of the whole installation that came before; adopted once by the active profile.
    static constexpr auto kInstallationListKey = "hidden_category_ids";
    static constexpr auto kInstallationFilterDoneKey = "category_filter_initialized";

    static QString listKey(qint64 profileId);
    static QString filterDoneKey(qint64 profileId);

    // The profile whose categories the screens show now; none when no profile is active.
    static std::optional<qint64> activeProfile(const PreferencesStore& preferences);

    // Each id once, in stored order; empty when nothing is hidden or no profile is given.
    static QStringList ids(const PreferencesStore& preferences, std::optional<qint64> profileId);
    static QStringList activeIds(const PreferencesStore& preferences);
    // False when the store could not write it, or without a profile (whose ids it could not name).
    static bool setIds(PreferencesStore& preferences, std::optional<qint64> profileId, const QStringList& ids);

    static bool filterDone(const PreferencesStore& preferences, std::optional<qint64> profileId);
    static bool setFilterDone(PreferencesStore& preferences, std::optional<qint64> profileId, bool done);

    // Removes the list and the mark of a profile that is deleted; true when nothing of it is left.
    static bool forgetProfile(PreferencesStore& preferences, qint64 profileId);

    // Once, at start: the installation's list and mark become the active profile's (unless it already has its
    // own), then are removed; without an active profile they are dropped. Every other profile starts with
    // nothing hidden and its own first-run filter to come. False when a write failed (it runs again next time).
    static bool adoptInstallationList(PreferencesStore& preferences);
};
