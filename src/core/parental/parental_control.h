#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

class Clock;
class PreferencesStore;
class SecureStore;

// Raised by setPIN when the PIN could not be kept safely (no persistent secure store).
class ParentalPinException : public std::runtime_error {
public:
    explicit ParentalPinException(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The parental lock of the whole process: one instance, made by the container, which the live lists, the
// guide, search, the sub-profile service, the settings and the inactivity timer all consult.
//
// The PIN is kept as a PBKDF2-HMAC-SHA256 record with a random salt, its iteration count stored
// beside it; the count of wrong PINs and the lockout end live in the secure store as well, so quitting
// the application does not reset the lockout.
class ParentalControl : public QObject {
    Q_OBJECT
public:
    using Duration = std::chrono::milliseconds;

    static constexpr auto kPinHashKey = "parental_pin_hash";
    static constexpr auto kAttemptsKey = "parental_pin_attempts";
    static constexpr auto kEnabledKey = "parental_enabled";
    // The one list of the whole installation that came before; the name a backup file carries the list under.
    static constexpr auto kLockedCategoriesKey = "parental_locked_categories";
    static constexpr int kMaxAttemptsBeforeLockout = 5;
    static constexpr int kDefaultIterations = 200000;

    // Without a secure store no PIN can be set; without preferences it is never enabled; without a clock the
    // system one is used.
    ParentalControl(std::shared_ptr<SecureStore> secureStore, std::shared_ptr<PreferencesStore> preferences,
                    std::shared_ptr<Clock> clock = {}, QObject* parent = nullptr);
    ~ParentalControl() override;

    // Start-up, before the first screen: reads the PIN record and the attempt record from the secure store.
    QCoro::Task<> load();

    bool isEnabled() const;
    bool isLocked() const;
    // The locked categories of the active provider profile: ids are the provider's own, so the same id names
    // unrelated categories in two profiles and each profile keeps its own list. Empty without an active profile.
    QStringList lockedCategoryIds() const;
    // Throws when the list could not be saved, or without an active profile (whose ids it could not name).
    QCoro::Task<> setLockedCategories(QStringList ids);

    // Where a profile's locked categories are kept.
    static QString lockedCategoriesKey(qint64 profileId);
    // Removes the locks of a profile that is deleted; true when nothing of them is left.
    static bool forgetProfile(PreferencesStore& preferences, qint64 profileId);
    // Once, at start: the list of the whole installation that came before becomes the active profile's (unless it
    // has its own), then is removed. Without an active profile it waits for a start that has one: a lock is not
    // dropped on a guess. False when a write failed (it runs again next time).
    static bool adoptInstallationLocks(PreferencesStore& preferences);

    // Throws ParentalPinException when the secure store would not keep the PIN across a restart.
    QCoro::Task<> setPIN(QString pin);
    QCoro::Task<> disable();
    QCoro::Task<bool> verifyPIN(QString pin);

    std::optional<Duration> lockoutRemaining();
    bool isLockedOut() { return lockoutRemaining().has_value(); }
    int failedAttempts() const;
    // A PIN is held, or parental control is on with its PIN unreadable (then every entry is refused).
    bool hasPin() const;
    bool sessionUnlocked() const;
    // Parental control is on but its PIN cannot be read: every PIN is refused until it is reset.
    bool pinUnavailable() const;

    void setChildLock(bool on);
    void lockSession();

    // The text the PIN dialog shows while pinUnavailable().
    static QString unavailableMessage();

    // The work factor of the PINs set from now on; tests lower it.
    void setIterationsForNewPins(int iterations);

    // The record formats, exposed for tests of old stored values.
    static QString legacyHash(const QString& pin);

Q_SIGNALS:
    // After every change of isLocked() or of lockedCategoryIds() made through this object (PIN unlock,
    // lockSession, setChildLock, setLockedCategories, setPIN, disable).
    void lockChanged();

private:
    class LockChangeNotice;
    void accept();
    void recordFailure();
    QString attemptsText() const;
    QCoro::Task<> persistAttempts();

    std::shared_ptr<SecureStore> secure_;
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<Clock> clock_;
    std::optional<QString> pinRecord_; // as stored: a PBKDF2 record or a legacy hex hash
    bool sessionUnlocked_ = false;
    bool forcedLock_ = false;
    int failedAttempts_ = 0;
    std::optional<qint64> lockoutEndMs_;
    int iterationsForNewPins_ = kDefaultIterations;
};

// Holds `next` in `held` and calls `onChange` on `receiver` at each change of its lock, leaving the one held before:
// a controller handed new dependencies follows only the lock it now holds. Nothing to follow without one.
template <typename Receiver, typename Slot>
void followParentalLock(std::shared_ptr<ParentalControl>& held, std::shared_ptr<ParentalControl> next,
                        Receiver* receiver, Slot onChange) {
    if (held) QObject::disconnect(held.get(), nullptr, receiver, nullptr);
    held = std::move(next);
    if (held) QObject::connect(held.get(), &ParentalControl::lockChanged, receiver, std::move(onChange));
}
