/*
 * Keeps secrets in a map for the life of the object, in coroutines that finish without waiting for
 * anything; with failing_ set, each operation throws instead.
 */
#include "platform/secure_store.h"

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    if (failing_) throw SecureStoreException("secure store unavailable");
    const auto it = values_.find(key);
    if (it == values_.end()) co_return std::nullopt;
    co_return std::optional<QString>(it->second); // a bare lvalue would be moved out by QCoro's return_value
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value) {
    if (failing_) throw SecureStoreException("secure store unavailable");
    values_[key] = value;
    // Makes the body a coroutine, so the exception above travels in the task and reaches the
    // caller at the await, not at the call.
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key) {
    if (failing_) throw SecureStoreException("secure store unavailable");
    values_.erase(key);
    co_return;
}
