#pragma once

#include <QString>

#include <stdexcept>

// A backup that could not be written, read or restored; `message()` is the French text shown to the user.
class BackupException : public std::runtime_error {
public:
    explicit BackupException(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
