/*
 * Passes a database failure to QML through one process-wide slot: setCurrent fills or empties it,
 * and each DatabaseFailure copies it once, at construction, so later changes don't reach existing
 * objects.
 */
#include "app/database_failure.h"

#include "core/database/database_exception.h"
#include "core/database/unreadable_database_advice.h"

#include <QDir>

#include <optional>

namespace {

struct Current {
    QString path;
    QString reason;
    bool readOnly = false;
};

// Built on first call, so static initialisation order doesn't matter; empty means no failure.
std::optional<Current>& current() {
    static std::optional<Current> value;
    return value;
}

} // namespace

DatabaseFailure::DatabaseFailure(QObject* parent) : QObject(parent) {
    if (const auto& failure = current()) {
        shown_ = true;
        path_ = QDir::toNativeSeparators(failure->path);
        reason_ = failure->reason;
        readOnly_ = failure->readOnly;
    }
}

void DatabaseFailure::setCurrent(const UnreadableDatabaseException* failure) {
    if (!failure) {
        current().reset();
        return;
    }
    // Copies out what the page needs, so the exception needn't outlive this call.
    current() = Current{failure->path(), failure->sqliteMessage(),
                        unreadableDatabaseAdvice(failure->code(), failure->path()) ==
                            UnreadableDatabaseAdvice::restoreWriteRights};
}
