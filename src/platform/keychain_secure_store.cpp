/*
 * Keeps secrets in the system keychain and switches to memory when no keychain answers. Each
 * operation of the store awaits the backend, which wraps one QtKeychain job in a coroutine and
 * returns its error code with any value. Code 0 ends the operation; for a real failure fellBack()
 * decides whether the store moves to memory, and the other codes become exceptions. The switch is
 * one-way: once inMemory_ is set, later calls go straight to memory_ and the backend is not asked
 * again.
 */
#include "platform/keychain_secure_store.h"

#include "platform/log.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

namespace {

class QtKeychainBackend final : public KeychainBackend {
public:
    explicit QtKeychainBackend(QString service) : service_(std::move(service)) {}

    QCoro::Task<Result> read(QString key) override {
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(key);
        co_return co_await run(job, [job] { return job->textData(); });
    }

    QCoro::Task<Result> write(QString key, QString value) override {
        auto* job = new QKeychain::WritePasswordJob(service_);
        job->setKey(key);
        job->setTextData(value);
        co_return co_await run(job, [] { return QString(); });
    }

    QCoro::Task<Result> remove(QString key) override {
        auto* job = new QKeychain::DeletePasswordJob(service_);
        job->setKey(key);
        co_return co_await run(job, [] { return QString(); });
    }

private:
    // Starts the job, waits for it and collects its result. valueOf is a callable and not a value
    // because a read job holds its text only once it has finished.
    template <typename ValueOf>
    static QCoro::Task<Result> run(QKeychain::Job* job, ValueOf valueOf) {
        // Never the clear-text settings file that QtKeychain can fall back to.
        job->setInsecureFallback(false);
        // A job otherwise schedules its own deletion when it finishes; here that waits until the
        // result has been read.
        job->setAutoDelete(false);
        bool finished = false;
        QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
        job->start();
        // If the job finishes inside start(), its signal has already passed and awaiting it would
        // never resume; the flag catches that case.
        if (!finished) co_await qCoro(job, &QKeychain::Job::finished);
        Result result{static_cast<int>(job->error()), job->error() ? job->errorString() : QString(), valueOf()};
        job->deleteLater(); // still inside its own signal
        co_return result;
    }

    QString service_;
};

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, std::unique_ptr<KeychainBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<QtKeychainBackend>(std::move(service))) {}

KeychainSecureStore::~KeychainSecureStore() = default;

bool KeychainSecureStore::fellBack(const KeychainBackend::Result& result) {
    // Error 5 on a write, for example, sets inMemory_ and write() goes on to store the value in
    // memory_; error 3 returns false here and is thrown by fail().
    if (result.error != kNoBackendAvailable && result.error != kOtherError) return false;
    // Operations that overlap can each come back with such an error; the first one alone logs it.
    if (!inMemory_) {
        inMemory_ = true;
        klog::line(QStringLiteral("[SECURITY] No keychain available (error %1: %2); secrets are kept in memory "
                                  "for this run only")
                       .arg(result.error)
                       .arg(result.errorText));
    }
    return true;
}

void KeychainSecureStore::fail(const char* operation, const KeychainBackend::Result& result) {
    throw SecureStoreException(QStringLiteral("Secure store %1 failed: %2").arg(operation, result.errorText),
                               result.error);
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    if (!inMemory_) {
        const auto result = co_await backend_->read(key);
        if (result.error == 0) co_return result.value;
        if (result.error == kEntryNotFound) co_return std::nullopt;
        if (!fellBack(result)) fail("read", result);
    }
    co_return co_await memory_.read(key);
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    if (!inMemory_) {
        const auto result = co_await backend_->write(key, value);
        if (result.error == 0) co_return;
        if (!fellBack(result)) fail("write", result);
    }
    co_await memory_.write(key, value);
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    if (!inMemory_) {
        const auto result = co_await backend_->remove(key);
        // Removing an entry that does not exist counts as done.
        if (result.error == 0 || result.error == kEntryNotFound) co_return;
        if (!fellBack(result)) fail("delete", result);
    }
    co_await memory_.remove(key);
}

std::shared_ptr<SecureStore> SecureStore::platformDefault() {
    // One store for the process, so that its users share the values held in memory after a
    // fallback.
    static const auto store = std::make_shared<KeychainSecureStore>();
    return store;
}
