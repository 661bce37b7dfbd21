#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

class Clock;
class ParentalLockSignal;
class PreferencesStore;
class SecureStore;

// Raised by setPIN when the PIN could not be kept safely (no persistent secure store).
class ParentalPinException : public std::runtime_error {
public:
    explicit ParentalPinException(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The parental lock of the whole process. State is class-level on purpose: the live lists, the guide,
// search, the sub-profile service, the settings and the inactivity timer all consult the same lock
// without having to share an instance.
//
// The PIN is kept as a PBKDF2-HMAC-SHA256 record with a random salt, its iteration count stored
// beside it; the count of wrong PINs and the lockout end live in the secure store as well, so quitting
// the application does not reset the lockout.
class ParentalControl {
public:
    using Duration = std::chrono::milliseconds;

    static constexpr auto kPinHashKey = "parental_pin_hash";
    static constexpr auto kAttemptsKey = "parental_pin_attempts";
    static constexpr auto kEnabledKey = "parental_enabled";
    static constexpr auto kLockedCategoriesKey = "parental_locked_categories";
    static constexpr int kMaxAttemptsBeforeLockout = 5;
    static constexpr int kDefaultIterations = 200000;

    // Wiring. Without a preferences store the container's is used; without a clock the system one.
    static void attach(std::shared_ptr<SecureStore> secureStore, std::shared_ptr<PreferencesStore> preferences = {},
                       std::shared_ptr<Clock> clock = {});
    // Start-up, before the first screen: reads the PIN record and the attempt record from the secure store.
    static QCoro::Task<> load();

    static bool isEnabled();
    static bool isLocked();
    static QStringList lockedCategoryIds();
    static QCoro::Task<> setLockedCategories(QStringList ids);

    // Throws ParentalPinException when the secure store would not keep the PIN across a restart.
    static QCoro::Task<> setPIN(QString pin);
    static QCoro::Task<> disable();
    static QCoro::Task<bool> verifyPIN(QString pin);

    static std::optional<Duration> lockoutRemaining();
    static bool isLockedOut() { return lockoutRemaining().has_value(); }
    static int failedAttempts();
    // A PIN is held, or parental control is on with its PIN unreadable (then every entry is refused).
    static bool hasPin();
    static bool sessionUnlocked();
    // Parental control is on but its PIN cannot be read: every PIN is refused until it is reset.
    static bool pinUnavailable();

    static void setChildLock(bool on);
    static void lockSession();

    // Fires after every change of isLocked() or of lockedCategoryIds() made through this class (PIN
    // unlock, lockSession, setChildLock, setLockedCategories, setPIN, disable).
    static ParentalLockSignal& lockSignal();

    // The text the PIN dialog shows while pinUnavailable().
    static QString unavailableMessage();

    // Tests: forget everything held in memory and every attachment; lower the work factor of new PINs.
    static void resetForTests();
    static void setIterationsForNewPins(int iterations);

    // The record formats, exposed for tests of old stored values.
    static QString legacyHash(const QString& pin);
};
