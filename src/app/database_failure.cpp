#include "app/database_failure.h"

#include "core/database/database_exception.h"

#include <QDir>

#include <optional>

namespace {

struct Current {
    QString path;
    QString reason;
};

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
    }
}

void DatabaseFailure::setCurrent(const UnreadableDatabaseException* failure) {
    if (failure) current() = Current{failure->path(), failure->sqliteMessage()};
    else current().reset();
}
