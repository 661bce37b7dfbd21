/*
 * Decides whether the release notes are due by comparing the stored version with the newest notes'
 * version, and stores that version once they are seen.
 */
#include "features/changelog/domain/changelog_service.h"

#include "features/changelog/domain/changelog.h"
#include "platform/preferences_store.h"

#include <stdexcept>

namespace {

QCoro::Task<std::shared_ptr<PreferencesStore>> storeOrShared(std::shared_ptr<PreferencesStore> store) {
    if (store) co_return store;
    co_return co_await PreferencesStore::openShared();
}

} // namespace

QCoro::Task<bool> ChangelogService::shouldShowChangelog(std::shared_ptr<PreferencesStore> store) {
    const auto prefs = co_await storeOrShared(std::move(store));
    // With nothing stored, the empty string differs from "2.5.5" and the result is true. The test
    // is for equality, not order.
    co_return prefs->getString(kLastSeenVersionKey).value_or(QString()) != Changelog::currentVersion();
}

QCoro::Task<> ChangelogService::markAsSeen(std::shared_ptr<PreferencesStore> store) {
    const auto prefs = co_await storeOrShared(std::move(store));
    // A failed write reaches the caller as an exception, since the notes would otherwise come up
    // again unexplained.
    if (!prefs->setString(kLastSeenVersionKey, Changelog::currentVersion()))
        throw std::runtime_error("could not write last_seen_version");
}
