#pragma once

#include "shared/widgets/pin_dialog_controller.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ParentalControl;
class PreferencesStore;

// Sign-out and backup restore go through here: while a child viewer is active or parental control is
// on, they first ask the parental PIN, so a child cannot leave the family's profile or bring back an
// older state of the locks.
class ParentalGate {
public:
    // Shows a PIN pad with a validator, a subtitle and a title; true once the validator accepted an entry.
    using Prompt = std::function<QCoro::Task<bool>(PinDialogController::Validator, QString, QString)>;

    struct Outcome {
        bool passed = false;
        // The PIN was asked and entered right.
        bool pinVerified = false;
    };

    // Without parental control only a child viewer asks.
    static bool required(const ParentalControl* parental, bool childActive);
    // The application's PIN pad over the window of `context` (any window when it is gone).
    static Prompt dialogPrompt(QPointer<QObject> context, std::shared_ptr<ParentalControl> parental);
    static QCoro::Task<Outcome> pass(Prompt prompt, std::shared_ptr<ParentalControl> parental, bool childActive);
};

// The one sign-out of the app, used by the settings and the shell's sidebar once the user confirmed:
// the PIN check above, then the active provider profile is forgotten and the sign-in controller is
// told. Stored profiles, passwords, sub-profiles and game data stay. The application's own is made by its
// wiring (src/app/wiring/settings_wiring.h).
struct SignOutAction {
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<ParentalControl> parental;
    std::function<void()> sendLoggedOut;
    bool childActive = false;
    ParentalGate::Prompt prompt;
    // False when the PIN was not given (nothing changed). A failure of the store or the controller is thrown.
    static QCoro::Task<bool> run(SignOutAction action);
};
