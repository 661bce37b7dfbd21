/*
 * Keeps the parental lock, which is closed while the child lock forces it, or while control is on
 * and no PIN has opened the session. load() fills the PIN and attempt records from the secure
 * store; the on switch and the active profile's locked ids are read from the preferences at each
 * question. verifyPIN() hashes off the calling thread, then opens the session or counts a failure,
 * which may start a lockout, and tries to store the count before it answers. Methods that can move
 * the lock, such as setPIN() and disable(), hold a LockChangeNotice, which emits lockChanged() if
 * the lock or the ids differ at its end.
 */
#include "core/parental/parental_control.h"

#include "core/catalogue/hidden_categories.h"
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
// First field of each stored record and the mark by which parseRecord() knows it: with another
// text here, records already stored would no longer be recognised.
const QString kRecordScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
// Also the length parseRecord() demands of a stored key, so a change here refuses the records
// written before it.
constexpr int kKeyBytes = 32;

// The parsed form of a stored "scheme$iterations$salt$key" text, with the salt in base64 and the
// key in hex. Neither alphabet contains "$", so splitting on it is unambiguous.
struct PinRecord {
    int iterations = 0;
    QByteArray salt;
    QByteArray key; // raw derived key
};

std::optional<PinRecord> parseRecord(const QString& text) {
    const auto parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kRecordScheme) return std::nullopt;
    bool ok = false;
    PinRecord record;
    record.iterations = parts[1].toInt(&ok);
    if (!ok || record.iterations < 1) return std::nullopt;
    record.salt = QByteArray::fromBase64(parts[2].toLatin1());
    record.key = QByteArray::fromHex(parts[3].toLatin1());
    // The decoders skip characters they don't know instead of failing, so a damaged key shows up
    // here by its length: 64 hex digits must give 32 bytes.
    if (record.salt.isEmpty() || record.key.size() != kKeyBytes) return std::nullopt;
    return record;
}

// Accepts just what legacyHash() produces, 64 lowercase hex digits. Uppercase is refused because
// matches() compares the text itself, not the decoded bytes.
bool isLegacyRecord(const QString& text) {
    if (text.size() != 64) return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// Uses nothing but its arguments, so it can run on a pool thread without touching the
// ParentalControl.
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
    // Fills whole 32-bit words, 16 / 4 = 4 of them. The salt size must stay a multiple of 4, or
    // its last bytes would remain uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = co_await QtConcurrent::run(derive, pin, salt, iterations);
    co_return kRecordScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
        QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toHex());
}

QCoro::Task<bool> matches(QString pin, QString stored) {
    if (const auto record = parseRecord(stored)) {
        // The iteration count comes from the record, not from the current setting, so PINs set
        // under another work factor still match.
        const QByteArray key = co_await QtConcurrent::run(derive, pin, record->salt, record->iterations);
        co_return constantTimeEquals(key, record->key);
    }
    if (isLegacyRecord(stored))
        co_return constantTimeEquals(ParentalControl::legacyHash(pin).toLatin1(), stored.toLatin1());
    co_return false;
}

} // namespace

// Compares the lock before and after a change and announces a difference. Kept for the whole change,
// also across the awaits of the asynchronous ones.
class ParentalControl::LockChangeNotice {
public:
    explicit LockChangeNotice(ParentalControl& parental)
        : parental_(parental), locked_(parental.isLocked()), ids_(parental.lockedCategoryIds()) {}
    // Runs on every way out of the scope, exceptions included, so a change that was made before a
    // later step threw is still announced.
    ~LockChangeNotice() {
        if (parental_.isLocked() != locked_ || parental_.lockedCategoryIds() != ids_) Q_EMIT parental_.lockChanged();
    }
    // A copy would compare and announce the same change a second time.
    LockChangeNotice(const LockChangeNotice&) = delete;
    LockChangeNotice& operator=(const LockChangeNotice&) = delete;

private:
    ParentalControl& parental_;
    bool locked_;
    QStringList ids_;
};

ParentalControl::ParentalControl(std::shared_ptr<SecureStore> secureStore, std::shared_ptr<PreferencesStore> prefs,
                                 std::shared_ptr<Clock> clk, QObject* parent)
    : QObject(parent),
      secure_(std::move(secureStore)),
      preferences_(std::move(prefs)),
      clock_(clk ? std::move(clk) : Clock::system()) {}

ParentalControl::~ParentalControl() = default;

// Written as "count:end", with 0 for no lockout: three wrong PINs give "3:0", which load() reads
// back as three failures and no end.
QString ParentalControl::attemptsText() const {
    return QString::number(failedAttempts_) + QLatin1Char(':') + QString::number(lockoutEndMs_.value_or(0));
}

// The attempt record is written before the answer is given, so quitting right after a wrong PIN
// does not lose it. A store failure is logged; the count still holds for this run.
QCoro::Task<> ParentalControl::persistAttempts() {
    auto secure = secure_;
    if (!secure) co_return;
    try {
        // A clean state is stored as no record at all, which load() reads as zero failures.
        if (failedAttempts_ == 0 && !lockoutEndMs_) co_await secure->remove(QString::fromLatin1(kAttemptsKey));
        else co_await secure->write(QString::fromLatin1(kAttemptsKey), attemptsText());
    } catch (const std::exception&) { klog::line(QStringLiteral("[SECURITY] Parental attempt record not saved")); }
}

void ParentalControl::accept() {
    // Under the child lock a right PIN clears the failures but does not open the session, so the
    // session is not found open once the child lock is lifted.
    if (!forcedLock_) sessionUnlocked_ = true;
    failedAttempts_ = 0;
    lockoutEndMs_.reset();
}

void ParentalControl::recordFailure() {
    failedAttempts_ += 1;
    if (failedAttempts_ < kMaxAttemptsBeforeLockout) return;
    // Integer division sets the step: failures 5 to 9 give 30 seconds, 10 to 14 give 120, and from
    // 15 on 600. The count outlives a lockout, so after the fifth failure each further wrong PIN
    // starts a new one.
    const int step = failedAttempts_ / kMaxAttemptsBeforeLockout;
    const qint64 seconds = step == 1 ? 30 : step == 2 ? 120 : 600;
    lockoutEndMs_ = clock_->nowMs() + seconds * 1000;
}

QCoro::Task<> ParentalControl::load() {
    auto secure = secure_;
    if (!secure) co_return;
    try {
        const auto stored = co_await secure->read(QString::fromLatin1(kPinHashKey));
        if (stored && !stored->isEmpty()) {
            // A record of unknown form is not kept. If control is on, pinUnavailable() then holds
            // and verifyPIN() refuses every PIN instead of accepting any.
            if (parseRecord(*stored) || isLegacyRecord(*stored)) pinRecord_ = *stored;
            else klog::line(QStringLiteral("[SECURITY] Parental PIN record has an unknown form"));
        }
    } catch (const std::exception&) { klog::line(QStringLiteral("[SECURITY] Parental PIN record not readable")); }
    // Read in a try of its own, so a PIN record that cannot be read does not also lose the failure
    // count and the lockout.
    try {
        const auto attempts = co_await secure->read(QString::fromLatin1(kAttemptsKey));
        if (attempts) {
            const auto parts = attempts->split(QLatin1Char(':'));
            if (parts.size() == 2) {
                failedAttempts_ = qMax(0, parts[0].toInt());
                const qint64 end = parts[1].toLongLong();
                if (end > 0) lockoutEndMs_ = end;
            }
        }
    } catch (const std::exception&) { klog::line(QStringLiteral("[SECURITY] Parental attempt record not readable")); }
}

bool ParentalControl::isEnabled() const {
    const auto* prefs = preferences_.get();
    return prefs ? prefs->getBool(QString::fromLatin1(kEnabledKey)).value_or(false) : false;
}

bool ParentalControl::isLocked() const {
    // The child lock comes first: it locks even while parental control is off or the session has
    // been opened.
    if (forcedLock_) return true;
    return isEnabled() && !sessionUnlocked_;
}

// Read afresh at each call, so after a profile switch the answer is the new profile's list without
// any reload.
QStringList ParentalControl::lockedCategoryIds() const {
    const auto* prefs = preferences_.get();
    if (!prefs) return {};
    const std::optional<qint64> profile = HiddenCategories::activeProfile(*prefs);
    if (!profile) return {};
    return prefs->getStringList(lockedCategoriesKey(*profile)).value_or(QStringList{});
}

QCoro::Task<> ParentalControl::setLockedCategories(QStringList ids) {
    LockChangeNotice notice(*this);
    auto* prefs = preferences_.get();
    const std::optional<qint64> profile = prefs ? HiddenCategories::activeProfile(*prefs) : std::nullopt;
    if (!profile || !prefs->setStringList(lockedCategoriesKey(*profile), ids))
        throw std::runtime_error("parental_locked_categories not saved");
    // Nothing is awaited here; co_return makes this a coroutine, so the exception above reaches
    // the caller through the task.
    co_return;
}

// Profile 3 gives "parental_locked_categories.3". The dot keeps these keys apart from the bare
// installation key, and disable() finds them by that prefix.
QString ParentalControl::lockedCategoriesKey(qint64 profileId) {
    return QString::fromLatin1(kLockedCategoriesKey) + u'.' + QString::number(profileId);
}

bool ParentalControl::forgetProfile(PreferencesStore& preferences, qint64 profileId) {
    return preferences.remove(lockedCategoriesKey(profileId));
}

bool ParentalControl::adoptInstallationLocks(PreferencesStore& preferences) {
    const QString oldList = QString::fromLatin1(kLockedCategoriesKey);
    if (!preferences.contains(oldList)) return true;
    // Like the hidden categories, the list goes to the profile whose categories the settings showed when it was
    // last written; the others would find it locking whatever shares their numbers.
    const std::optional<qint64> profile = HiddenCategories::activeProfile(preferences);
    // True here means that no write failed, not that the list was moved; it stays under its old
    // key.
    if (!profile) return true;
    const auto list = preferences.getStringList(oldList);
    // A list the profile already has wins. The old key is removed only after the copy succeeded,
    // so a failed write loses no locks.
    if (list && !preferences.contains(lockedCategoriesKey(*profile)) &&
        !preferences.setStringList(lockedCategoriesKey(*profile), *list))
        return false;
    return preferences.remove(oldList);
}

QCoro::Task<> ParentalControl::setPIN(QString pin) {
    auto secure = secure_;
    if (!secure || !secure->isPersistent())
        throw ParentalPinException(
            QStringLiteral("Le stockage sécurisé du système est indisponible : le code PIN ne serait pas conservé "
                           "après un redémarrage. Aucun code PIN n'a été enregistré."));
    // Hashing and storing come before any member changes: if either throws, the PIN held in memory
    // stays in force.
    const QString record = co_await makeRecord(pin, iterationsForNewPins_);
    co_await secure->write(QString::fromLatin1(kPinHashKey), record);
    LockChangeNotice notice(*this);
    pinRecord_ = record;
    auto* prefs = preferences_.get();
    if (!prefs || !prefs->setBool(QString::fromLatin1(kEnabledKey), true))
        throw std::runtime_error("parental_enabled not saved");
}

QCoro::Task<> ParentalControl::disable() {
    LockChangeNotice notice(*this);
    // Removed before anything else changes, so if the store throws, the PIN and the locks stay as
    // they were.
    if (auto secure = secure_) co_await secure->remove(QString::fromLatin1(kPinHashKey));
    pinRecord_.reset();
    // Closes the session as well, so that a PIN set later starts out locked.
    sessionUnlocked_ = false;
    auto* prefs = preferences_.get();
    if (!prefs || !prefs->setBool(QString::fromLatin1(kEnabledKey), false))
        throw std::runtime_error("parental_enabled not saved");
    // The locks go with the PIN that guarded them, every profile's.
    const QString prefix = QString::fromLatin1(kLockedCategoriesKey) + u'.';
    for (const QString& key : prefs->keys())
        if (key.startsWith(prefix)) prefs->remove(key);
    // The installation-wide list goes too, or adoptInstallationLocks() would bring its locks back
    // at a later start.
    prefs->remove(QString::fromLatin1(kLockedCategoriesKey));
}

QCoro::Task<bool> ParentalControl::verifyPIN(QString pin) {
    // An entry during a lockout is refused without being hashed or counted, so it does not
    // lengthen the wait.
    if (isLockedOut()) co_return false;
    // A copy, since setPIN() or disable() may replace pinRecord_ while this check is suspended.
    const auto stored = pinRecord_;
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
        // The inner scope ends the notice here, so listeners hear of the unlock before the store
        // write and the possible second hashing below.
        LockChangeNotice notice(*this);
        accept();
    }
    co_await persistAttempts();
    // A match without a PBKDF2 record means a legacy hash. Only now is the right PIN at hand to
    // derive a new record from; if that fails, the PIN is still accepted and the upgrade is tried
    // again at a later check.
    if (!parseRecord(*stored)) {
        try {
            const QString record = co_await makeRecord(pin, iterationsForNewPins_);
            if (auto secure = secure_) co_await secure->write(QString::fromLatin1(kPinHashKey), record);
            if (pinRecord_ == stored) pinRecord_ = record;
        } catch (const std::exception&) { klog::line(QStringLiteral("[SECURITY] Parental PIN record not upgraded")); }
    }
    co_return true;
}

std::optional<ParentalControl::Duration> ParentalControl::lockoutRemaining() {
    if (!lockoutEndMs_) return std::nullopt;
    const qint64 remaining = *lockoutEndMs_ - clock_->nowMs();
    // The end itself still counts as locked out: 0 ms left returns a zero duration, not none. Once
    // past it, only the end is cleared and the failure count stays.
    if (remaining < 0) {
        lockoutEndMs_.reset();
        return std::nullopt;
    }
    return Duration(remaining);
}

int ParentalControl::failedAttempts() const { return failedAttempts_; }

// A PIN that is on but cannot be read still counts as a PIN: screens then ask for it (and every
// entry is refused) instead of treating parental control as unprotected.
bool ParentalControl::hasPin() const { return pinRecord_.has_value() || isEnabled(); }

bool ParentalControl::sessionUnlocked() const { return sessionUnlocked_; }

bool ParentalControl::pinUnavailable() const { return !pinRecord_.has_value() && isEnabled(); }

void ParentalControl::setChildLock(bool on) {
    LockChangeNotice notice(*this);
    forcedLock_ = on;
    // Closing the session means that lifting the child lock later does not bring back an earlier
    // unlock: the PIN is needed again if control is on.
    if (on) sessionUnlocked_ = false;
}

void ParentalControl::lockSession() {
    LockChangeNotice notice(*this);
    sessionUnlocked_ = false;
}

QString ParentalControl::unavailableMessage() {
    return QStringLiteral("Code PIN illisible : contrôle parental verrouillé.\nVoir le README pour le réinitialiser.");
}

// At least 1, because parseRecord() refuses a lower count and the PIN could not be read back.
void ParentalControl::setIterationsForNewPins(int iterations) { iterationsForNewPins_ = qMax(1, iterations); }

// Must keep giving the same text for the same PIN, salt and separator included, or legacy records
// would stop matching and never be upgraded.
QString ParentalControl::legacyHash(const QString& pin) {
    return QString::fromLatin1(
        QCryptographicHash::hash((kLegacySalt + QLatin1Char(':') + pin).toUtf8(), QCryptographicHash::Sha256).toHex());
}
