/*
 * Collects a four-digit entry, has the validator judge it and reports one result through finished.
 * The fourth digit starts validate(), which suspends with validating_ set, so digits and delete
 * are ignored until the answer; acceptance closes the pad, refusal empties the entry for another
 * try. The lockout is looked up before a digit is taken and on both sides of the validation, and
 * showLockout() then starts a countdown whose text tick() refreshes.
 */
#include "shared/widgets/pin_dialog_controller.h"

#include "core/parental/parental_control.h"
#include "platform/clock.h"

using namespace std::chrono_literals;

namespace {
QString lockoutText(std::chrono::milliseconds remaining) {
    // duration_cast drops the fraction: 29900 ms reads 29s, and the last 900 ms read 0s.
    return QStringLiteral("Trop de tentatives. Réessayez dans ") +
           QString::number(std::chrono::duration_cast<std::chrono::seconds>(remaining).count()) + QLatin1Char('s');
}
} // namespace

PinDialogController::PinDialogController(Validator validator, std::shared_ptr<ParentalControl> parental,
                                         QString subtitle, QString title, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent),
      validator_(std::move(validator)),
      parental_(std::move(parental)),
      subtitle_(std::move(subtitle)),
      title_(std::move(title)),
      clock_(clock ? std::move(clock) : Clock::system()) {}

PinDialogController::~PinDialogController() = default;

QString PinDialogController::errorText() const {
    if (!errorFlag_) return {};
    return message_.isEmpty() ? QStringLiteral("PIN incorrect") : message_;
}

std::optional<std::chrono::milliseconds> PinDialogController::lockoutRemaining() const {
    return parental_ ? parental_->lockoutRemaining() : std::nullopt;
}

bool PinDialogController::isCountingDown() const { return countdown_ && countdown_->isActive(); }

void PinDialogController::pressDigit(int digit) {
    if (closed_ || validating_ || digit < 0 || digit > 9 || entry_.size() >= 4) return;
    if (lockoutRemaining()) {
        showLockout();
        return;
    }
    errorFlag_ = false;
    message_.clear();
    entry_ += QChar(u'0' + digit);
    Q_EMIT changed();
    if (entry_.size() == 4) validate();
}

void PinDialogController::pressDelete() {
    if (closed_ || validating_ || entry_.isEmpty()) return;
    errorFlag_ = false;
    message_.clear();
    entry_.chop(1);
    Q_EMIT changed();
}

QCoro::Task<> PinDialogController::validate() {
    if (lockoutRemaining()) {
        showLockout();
        co_return;
    }
    validating_ = true;
    QPointer<PinDialogController> self(this);
    bool accepted = false;
    // A copy: the dialog may close (and this controller go) while the validator still runs.
    const auto validator = validator_;
    // A validator that throws counts as a refusal, so the code below still resets validating_ and
    // the pad takes keys again.
    try {
        accepted = co_await validator(entry_);
    } catch (...) { accepted = false; }
    // self is tested first, since closed_ can't be read once the controller is deleted; a pad
    // cancelled during the wait drops the late answer.
    if (!self || closed_) co_return;
    validating_ = false;
    if (accepted) {
        close(true);
        co_return;
    }
    // The refused attempt may itself have set off the lockout, whose message then takes the place
    // of the failure count.
    if (lockoutRemaining()) {
        showLockout();
        co_return;
    }
    errorFlag_ = true;
    const int failed = parental_ ? parental_->failedAttempts() : 0;
    message_ = parental_ && parental_->pinUnavailable()
                   ? ParentalControl::unavailableMessage()
                   : QStringLiteral("PIN incorrect (") + QString::number(failed) + QStringLiteral("/5)");
    entry_.clear();
    Q_EMIT changed();
}

void PinDialogController::showLockout() {
    const auto remaining = lockoutRemaining();
    if (!remaining) return;
    errorFlag_ = true;
    message_ = lockoutText(*remaining);
    entry_.clear();
    // Assigning a new timer destroys any earlier one along with its connection, so at most one
    // countdown drives tick().
    countdown_ = clock_->createTimer();
    connect(countdown_.get(), &ClockTimer::timeout, this, &PinDialogController::tick);
    countdown_->start(1s, true);
    Q_EMIT changed();
}

void PinDialogController::tick() {
    if (closed_) return;
    const auto remaining = lockoutRemaining();
    if (!remaining) {
        countdown_->stop();
        errorFlag_ = false;
        message_.clear();
    } else {
        message_ = lockoutText(*remaining);
    }
    Q_EMIT changed();
}

void PinDialogController::close(bool accepted) {
    if (closed_) return;
    // Set before the signal, so a cancel() made while finished is being handled returns at the
    // test above and no second result is sent.
    closed_ = true;
    if (countdown_) countdown_->stop();
    Q_EMIT finished(accepted);
}
