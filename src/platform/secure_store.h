#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

// Raised when the secure store cannot read, write or delete. Its text never holds a secret value.
class SecureStoreException : public std::runtime_error {
public:
    SecureStoreException(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The operating system's protected key-value store for passwords and tokens.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;

    // False when values live only in memory for this run (no keychain answered).
    virtual bool isPersistent() const = 0;

    // The process's store over the operating system's keychain (one instance for the whole run).
    static std::shared_ptr<SecureStore> platformDefault();
};

// Keeps values in memory: the unit-test store and the fallback when no keychain answers.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    bool isPersistent() const override { return false; }

    // Tests: make the next operations fail.
    void setFailing(bool failing) { failing_ = failing; }
    const std::map<QString, QString>& values() const { return values_; }

private:
    std::map<QString, QString> values_;
    bool failing_ = false;
};
