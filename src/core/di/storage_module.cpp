/*
 * Awaits the shared preferences store and passes it to the caller.
 */
#include "core/di/storage_module.h"

#include "platform/preferences_store.h"

QCoro::Task<std::shared_ptr<PreferencesStore>> StorageModule::preferences() {
    co_return co_await PreferencesStore::openShared();
}
