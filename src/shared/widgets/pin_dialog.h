#pragma once

#include "shared/widgets/pin_dialog_controller.h"

class QObject;

// The application's PIN pad as a modal dialog over the window of `context`.
class PinDialog {
public:
    // Completes with true when the validator accepted an entry, false on cancel or any other closing.
    static QCoro::Task<bool> show(QObject* context, PinDialogController::Validator validator, QString subtitle,
                                  QString title);

    // A validator that checks the parental PIN.
    static PinDialogController::Validator parentalValidator();
};
