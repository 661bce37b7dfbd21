/*
 * Decides whether an action has to ask the parental PIN first, and runs sign-out behind that
 * decision. pass() consults required() and awaits the prompt it was handed only when a check is
 * needed, so callers choose how the pad is shown. SignOutAction::run() reaches the store and the
 * logged-out callback only after a passed gate.
 */
#include "features/settings/presentation/parental_gate.h"

#include "core/auth/active_profile_key.h"
#include "core/parental/parental_control.h"
#include "l10n/s.h"
#include "platform/preferences_store.h"
#include "shared/widgets/pin_dialog.h"

#include <stdexcept>

bool ParentalGate::required(const ParentalControl* parental, bool childActive) {
    return childActive || (parental && parental->isEnabled());
}

ParentalGate::Prompt ParentalGate::dialogPrompt(QPointer<QObject> context, std::shared_ptr<ParentalControl> parental) {
    return [context, parental](PinDialogController::Validator validator, QString subtitle, QString title) {
        return PinDialog::show(context.data(), parental, std::move(validator), std::move(subtitle), std::move(title));
    };
}

QCoro::Task<ParentalGate::Outcome> ParentalGate::pass(Prompt prompt, std::shared_ptr<ParentalControl> parental,
                                                      bool childActive) {
    // With nothing to check, the gate is passed but pinVerified stays false, so callers can tell
    // an open gate from an entered PIN.
    if (!required(parental.get(), childActive)) co_return Outcome{true, false};
    const auto texts = S::of();
    const QString subtitle = texts->enterPin(), title = texts->parentalPinRequired();
    PinDialogController::Validator validator = PinDialog::parentalValidator(parental);
    const bool accepted = co_await prompt(validator, subtitle, title);
    co_return Outcome{accepted, accepted};
}

QCoro::Task<bool> SignOutAction::run(SignOutAction action) {
    const auto gate = co_await ParentalGate::pass(action.prompt, action.parental, action.childActive);
    if (!gate.passed) co_return false;
    // Forgetting the key comes first: when remove() reports false, the throw leaves before
    // sendLoggedOut() is called.
    if (action.preferences && !action.preferences->remove(QString::fromLatin1(kActiveProfileKey)))
        throw std::runtime_error("The active profile could not be forgotten");
    if (action.sendLoggedOut) action.sendLoggedOut();
    co_return true;
}
