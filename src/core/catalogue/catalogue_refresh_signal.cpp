/*
 * Keeps one process-wide flag for failed refreshes and emits changed() only when it flips.
 */
#include "core/catalogue/catalogue_refresh_signal.h"

#include "core/errors/failure_text.h"

CatalogueRefreshSignal& CatalogueRefreshSignal::instance() {
    static CatalogueRefreshSignal signal;
    return signal;
}

void CatalogueRefreshSignal::report(bool succeeded) {
    if (failing_ == !succeeded) return;
    failing_ = !succeeded;
    Q_EMIT changed();
}

void CatalogueRefreshSignal::reportFailure(std::exception_ptr error) {
    // Kinds not listed leave the flag as it was, since they say nothing about the provider's
    // answer.
    switch (failureKind(error)) {
    case FailureKind::server:
    case FailureKind::invalidAnswer:
    case FailureKind::network:
    case FailureKind::auth: report(false); break;
    default: break;
    }
}
