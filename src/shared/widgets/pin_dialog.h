#pragma once

#include "shared/widgets/pin_dialog_controller.h"

class ParentalControl;
class QObject;

// The application's PIN pad as a modal dialog over the window of `context`.
class PinDialog {
public:
    // Completes with true when the validator accepted an entry, false on cancel or any other closing. The
    // parental lockout holds on the pad whatever the validator.
    static QCoro::Task<bool> show(QObject* context, std::shared_ptr<ParentalControl> parental,
                                  PinDialogController::Validator validator, QString subtitle, QString title);

    // A validator that checks the parental PIN; without parental control every entry is accepted, as an
    // unset PIN is.
    static PinDialogController::Validator parentalValidator(std::shared_ptr<ParentalControl> parental);
};
