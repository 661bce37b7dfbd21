#pragma once

#include "platform/secure_store.h"

#include <memory>

// One operation of the operating system's keychain, with QtKeychain's error code (0 = none,
// 1 = entry not found, 5 = no backend available, 7 = other error, ...).
class KeychainBackend {
public:
    struct Result {
        int error = 0;
        QString errorText; // never holds the secret
        QString value;
    };
    virtual ~KeychainBackend() = default;
    virtual QCoro::Task<Result> read(QString key) = 0;
    virtual QCoro::Task<Result> write(QString key, QString value) = 0;
    virtual QCoro::Task<Result> remove(QString key) = 0;
};

// The secure store over QtKeychain (Windows Credential Manager, Secret Service on Linux). When no
// keychain answers (errors 5 and 7) it keeps values in memory for the rest of the run, says so once with
// a "[SECURITY]" line and reports isPersistent() false; it never falls back to writing secrets in clear.
class KeychainSecureStore final : public SecureStore {
public:
    static constexpr int kEntryNotFound = 1;
    static constexpr int kNoBackendAvailable = 5;
    static constexpr int kOtherError = 7;

    // An empty backend means QtKeychain under the given service name.
    explicit KeychainSecureStore(QString service = QStringLiteral("Korvalune"),
                                 std::unique_ptr<KeychainBackend> backend = nullptr);
    ~KeychainSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    bool isPersistent() const override { return !inMemory_; }

private:
    // True when the error means that no keychain answers: the store then moves to memory.
    bool fellBack(const KeychainBackend::Result& result);
    [[noreturn]] static void fail(const char* operation, const KeychainBackend::Result& result);

    std::unique_ptr<KeychainBackend> backend_;
    MemorySecureStore memory_;
    bool inMemory_ = false;
};
