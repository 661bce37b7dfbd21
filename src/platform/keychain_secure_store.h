#pragma once

#include "platform/secure_store.h"

// The operating system's keychain through QtKeychain (Windows Credential Manager, Secret Service on
// Linux). Errors of the keychain raise SecureStoreException; an absent key reads as none.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Korvalune"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    bool isPersistent() const override { return true; }

private:
    QString service_;
};
