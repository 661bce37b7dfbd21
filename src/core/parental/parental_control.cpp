#include "core/parental/parental_control.h"

#include "core/di/service_locator.h"
#include "core/parental/parental_lock_signal.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

namespace {

// Salt of the PIN records written by earlier versions (one SHA-256, same salt everywhere). Such a
// record is still accepted once and then replaced by a PBKDF2 record.
const QString kLegacySalt = QStringLiteral("org.korvalune.guardian#b7qx");
const QString kRecordScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

struct PinRecord {
    int iterations = 0;
    QByteArray salt;
    QByteArray key; // raw derived key
};

struct State {
    std::shared_ptr<SecureStore> secure;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<Clock> clock;
    std::optional<QString> pinRecord; // as stored: a PBKDF2 record or a legacy hex hash
    bool sessionUnlocked = false;
    bool forcedLock = false;
    int failedAttempts = 0;
    std::optional<qint64> lockoutEndMs;
    int iterationsForNewPins = ParentalControl::kDefaultIterations;
};

State& state() {
    static State s;
    return s;
}

Clock& theClock() {
    auto& s = state();
    if (!s.clock) s.clock = Clock::system();
    return *s.clock;
}

PreferencesStore* preferences() {
    auto& s = state();
    if (s.preferences) return s.preferences.get();
    try {
        if (serviceLocator().isRegistered<PreferencesStore>()) s.preferences = serviceLocator().get<PreferencesStore>();
    } catch (const std::exception&) { return nullptr; }
    return s.preferences.get();
}

std::optional<PinRecord> parseRecord(const QString& text) {
    const auto parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kRecordScheme) return std::nullopt;
    bool ok = false;
    PinRecord record;
    record.iterations = parts[1].toInt(&ok);
    if (!ok || record.iterations < 1) return std::nullopt;
    record.salt = QByteArray::fromBase64(parts[2].toLatin1());
    record.key = QByteArray::fromHex(parts[3].toLatin1());
    if (record.salt.isEmpty() || record.key.size() != kKeyBytes) return std::nullopt;
    return record;
}

bool isLegacyRecord(const QString& text) {
    if (text.size() != 64) return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

QByteArray derive(const QString& pin, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt, iterations, kKeyBytes);
}

// Same time whatever the position of the first differing byte.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// PBKDF2 with a high work factor takes a noticeable time: it runs off the UI thread.
QCoro::Task<QString> makeRecord(QString pin, int iterations) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = co_await QtConcurrent::run(derive, pin, salt, iterations);
    co_return kRecordScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
        QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toHex());
}

QCoro::Task<bool> matches(QString pin, QString stored) {
    if (const auto record = parseRecord(stored)) {
        const QByteArray key = co_await QtConcurrent::run(derive, pin, record->salt, record->iterations);
        co_return constantTimeEquals(key, record->key);
    }
    if (isLegacyRecord(stored))
        co_return constantTimeEquals(ParentalControl::legacyHash(pin).toLatin1(), stored.toLatin1());
    co_return false;
}

QString attemptsText() {
    const auto& s = state();
    return QString::number(s.failedAttempts) + QLatin1Char(':') + QString::number(s.lockoutEndMs.value_or(0));
}

// The attempt record is written before the answer is given, so quitting right after a wrong PIN
// does not lose it. A store failure is logged; the count still holds for this run.
QCoro::Task<> persistAttempts() {
    auto secure = state().secure;
    if (!secure) co_return;
    try {
        if (state().failedAttempts == 0 && !state().lockoutEndMs)
            co_await secure->remove(QString::fromLatin1(ParentalControl::kAttemptsKey));
        else co_await secure->write(QString::fromLatin1(ParentalControl::kAttemptsKey), attemptsText());
    } catch (const std::exception&) { klog::line(QStringLiteral("[SECURITY] Parental attempt record not saved")); }
}

void accept() {
    auto& s = state();
    if (!s.forcedLock) s.sessionUnlocked = true;
    s.failedAttempts = 0;
    s.lockoutEndMs.reset();
}

void recordFailure() {
    auto& s = state();
    s.failedAttempts += 1;
    if (s.failedAttempts < ParentalControl::kMaxAttemptsBeforeLockout) return;
    const int step = s.failedAttempts / ParentalControl::kMaxAttemptsBeforeLockout;
    const qint64 seconds = step == 1 ? 30 : step == 2 ? 120 : 600;
    s.lockoutEndMs = theClock().nowMs() + seconds * 1000;
}

// Compares the lock before and after a change and announces a difference. Kept for the whole change,
// also across the awaits of the asynchronous ones.
class LockChangeNotice {
public:
    LockChangeNotice() : locked_(ParentalControl::isLocked()), ids_(ParentalControl::lockedCategoryIds()) {}
    ~LockChangeNotice() {
        if (ParentalControl::isLocked() != locked_ || ParentalControl::lockedCategoryIds() != ids_)
            Q_EMIT ParentalControl::lockSignal().changed();
    }
    LockChangeNotice(const LockChangeNotice&) = delete;
    LockChangeNotice& operator=(const LockChangeNotice&) = delete;

private:
    bool locked_;
    QStringList ids_;
};

} // namespace

ParentalLockSignal& ParentalControl::lockSignal() {
    static ParentalLockSignal signal;
    return signal;
}

void ParentalControl::attach(std::shared_ptr<SecureStore> secureStore, std::shared_ptr<PreferencesStore> prefs,
                             std::shared_ptr<Clock> clk) {
    auto& s = state();
    s.secure = std::move(secureStore);
    s.preferences = std::move(prefs);
    s.clock = std::move(clk);
}

QCoro::Task<> ParentalControl::load() {
    auto secure = state().secure;
    if (!secure) co_return;
    try {
        const auto stored = co_await secure->read(QString::fromLatin1(kPinHashKey));
        if (stored && !stored->isEmpty()) {
            if (parseRecord(*stored) || isLegacyRecord(*stored)) state().pinRecord = *stored;
            else klog::line(QStringLiteral("[SECURITY] Parental PIN record has an unknown form"));
        }
    } catch (const std::exception&) { klog::line(QStringLiteral("[SECURITY] Parental PIN record not readable")); }
    try {
        const auto attempts = co_await secure->read(QString::fromLatin1(kAttemptsKey));
        if (attempts) {
            const auto parts = attempts->split(QLatin1Char(':'));
            if (parts.size() == 2) {
                state().failedAttempts = qMax(0, parts[0].toInt());
                const qint64 end = parts[1].toLongLong();
                if (end > 0) state().lockoutEndMs = end;
            }
        }
    } catch (const std::exception&) { klog::line(QStringLiteral("[SECURITY] Parental attempt record not readable")); }
}

bool ParentalControl::isEnabled() {
    const auto* prefs = preferences();
    return prefs ? prefs->getBool(QString::fromLatin1(kEnabledKey)).value_or(false) : false;
}

bool ParentalControl::isLocked() {
    const auto& s = state();
    if (s.forcedLock) return true;
    return isEnabled() && !s.sessionUnlocked;
}

QStringList ParentalControl::lockedCategoryIds() {
    const auto* prefs = preferences();
    return prefs ? prefs->getStringList(QString::fromLatin1(kLockedCategoriesKey)).value_or(QStringList{})
                 : QStringList{};
}

QCoro::Task<> ParentalControl::setLockedCategories(QStringList ids) {
    LockChangeNotice notice;
    auto* prefs = preferences();
    if (!prefs || !prefs->setStringList(QString::fromLatin1(kLockedCategoriesKey), ids))
        throw std::runtime_error("parental_locked_categories not saved");
    co_return;
}

QCoro::Task<> ParentalControl::setPIN(QString pin) {
    auto secure = state().secure;
    if (!secure || !secure->isPersistent())
        throw ParentalPinException(
            QStringLiteral("Le stockage sécurisé du système est indisponible : le code PIN ne serait pas conservé "
                           "après un redémarrage. Aucun code PIN n'a été enregistré."));
    const QString record = co_await makeRecord(pin, state().iterationsForNewPins);
    co_await secure->write(QString::fromLatin1(kPinHashKey), record);
    LockChangeNotice notice;
    state().pinRecord = record;
    auto* prefs = preferences();
    if (!prefs || !prefs->setBool(QString::fromLatin1(kEnabledKey), true))
        throw std::runtime_error("parental_enabled not saved");
}

QCoro::Task<> ParentalControl::disable() {
    LockChangeNotice notice;
    if (auto secure = state().secure) co_await secure->remove(QString::fromLatin1(kPinHashKey));
    auto& s = state();
    s.pinRecord.reset();
    s.sessionUnlocked = false;
    auto* prefs = preferences();
    if (!prefs || !prefs->setBool(QString::fromLatin1(kEnabledKey), false))
        throw std::runtime_error("parental_enabled not saved");
    prefs->remove(QString::fromLatin1(kLockedCategoriesKey));
}

QCoro::Task<bool> ParentalControl::verifyPIN(QString pin) {
    if (isLockedOut()) co_return false;
    const auto stored = state().pinRecord;
    if (!stored) {
        // Accepting any PIN is only right while parental control is off; with it on and no
        // readable PIN, nothing may unlock it.
        if (isEnabled()) co_return false;
        accept();
        co_await persistAttempts();
        co_return true;
    }
    const bool match = co_await matches(pin, *stored);
    // Another check may have started a lockout while this one was hashing.
    if (isLockedOut()) co_return false;
    if (!match) {
        recordFailure();
        co_await persistAttempts();
        co_return false;
    }
    {
        LockChangeNotice notice;
        accept();
    }
    co_await persistAttempts();
    if (!parseRecord(*stored)) {
        try {
            const QString record = co_await makeRecord(pin, state().iterationsForNewPins);
            if (auto secure = state().secure) co_await secure->write(QString::fromLatin1(kPinHashKey), record);
            if (state().pinRecord == stored) state().pinRecord = record;
        } catch (const std::exception&) { klog::line(QStringLiteral("[SECURITY] Parental PIN record not upgraded")); }
    }
    co_return true;
}

std::optional<ParentalControl::Duration> ParentalControl::lockoutRemaining() {
    auto& s = state();
    if (!s.lockoutEndMs) return std::nullopt;
    const qint64 remaining = *s.lockoutEndMs - theClock().nowMs();
    if (remaining < 0) {
        s.lockoutEndMs.reset();
        return std::nullopt;
    }
    return Duration(remaining);
}

int ParentalControl::failedAttempts() { return state().failedAttempts; }

// A PIN that is on but cannot be read still counts as a PIN: screens then ask for it (and every
// entry is refused) instead of treating parental control as unprotected.
bool ParentalControl::hasPin() { return state().pinRecord.has_value() || isEnabled(); }

bool ParentalControl::sessionUnlocked() { return state().sessionUnlocked; }

bool ParentalControl::pinUnavailable() { return !state().pinRecord.has_value() && isEnabled(); }

void ParentalControl::setChildLock(bool on) {
    LockChangeNotice notice;
    auto& s = state();
    s.forcedLock = on;
    if (on) s.sessionUnlocked = false;
}

void ParentalControl::lockSession() {
    LockChangeNotice notice;
    state().sessionUnlocked = false;
}

QString ParentalControl::unavailableMessage() {
    return QStringLiteral("Code PIN illisible : contrôle parental verrouillé.\nVoir le README pour le réinitialiser.");
}

void ParentalControl::resetForTests() { state() = State{}; }

void ParentalControl::setIterationsForNewPins(int iterations) { state().iterationsForNewPins = qMax(1, iterations); }

QString ParentalControl::legacyHash(const QString& pin) {
    return QString::fromLatin1(
        QCryptographicHash::hash((kLegacySalt + QLatin1Char(':') + pin).toUtf8(), QCryptographicHash::Sha256).toHex());
}
