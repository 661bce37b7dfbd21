#include "platform/keychain_secure_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

namespace {

// The job's own text names the failure, never the value.
SecureStoreException failureOf(const QKeychain::Job& job) {
    return SecureStoreException(QStringLiteral("secure store: ") + job.errorString(), int(job.error()));
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    QKeychain::ReadPasswordJob job(service_);
    job.setAutoDelete(false);
    job.setKey(key);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job.error() != QKeychain::NoError) throw failureOf(job);
    co_return std::optional<QString>(job.textData());
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    QKeychain::WritePasswordJob job(service_);
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(value);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() != QKeychain::NoError) throw failureOf(job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    QKeychain::DeletePasswordJob job(service_);
    job.setAutoDelete(false);
    job.setKey(key);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) throw failureOf(job);
}
