#pragma once

#include <QString>

#include <stdexcept>

// Base of every error raised by the database layer; what() is the text form.
class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// An error reported by SQLite itself (open, prepare or step), with its result code.
class SqliteException : public DatabaseException {
public:
    SqliteException(int code, const QString& message, const QString& context = {})
        : DatabaseException(text(code, message, context)), code_(code), sqliteMessage_(message) {}
    int code() const { return code_; }
    // SQLite's own words ("duplicate column name: is_demo").
    const QString& sqliteMessage() const { return sqliteMessage_; }

private:
    static QString text(int code, const QString& message, const QString& context) {
        QString t = QStringLiteral("SqliteException(%1): %2").arg(code).arg(message);
        if (!context.isEmpty()) t += QStringLiteral(", while ") + context;
        return t;
    }
    int code_;
    QString sqliteMessage_;
};

// The file could not be read as a database at all (not one, damaged or cut short, not readable, not writable),
// found before anything was written to it. The file is left as it is: it may still hold what the user saved.
class UnreadableDatabaseException : public SqliteException {
public:
    UnreadableDatabaseException(int code, const QString& message, const QString& path)
        : SqliteException(code, message, QStringLiteral("opening %1").arg(path)), path_(path) {}
    const QString& path() const { return path_; }

private:
    QString path_;
};

// A value refused by the integrity check before any SQL ran ("Sorry, ... cannot be used for that because: ...").
class InvalidDataException : public DatabaseException {
public:
    using DatabaseException::DatabaseException;
};

// A single-row read that matched more than one row, or a result row that cannot make a row value.
class DatabaseStateException : public DatabaseException {
public:
    using DatabaseException::DatabaseException;
};
