#include "core/database/unreadable_database_advice.h"

#include <QFileInfo>

#include <sqlite3.h>

UnreadableDatabaseAdvice unreadableDatabaseAdvice(int sqliteCode, const QString& path) {
    switch (sqliteCode & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM: return UnreadableDatabaseAdvice::restoreWriteRights;
    case SQLITE_CANTOPEN: {
        // A file that reads but cannot be opened is one whose companions (the write-ahead log and its index)
        // cannot be made beside it: a read-only folder or mount.
        const QFileInfo file(path);
        return file.isFile() && file.isReadable() ? UnreadableDatabaseAdvice::restoreWriteRights
                                                  : UnreadableDatabaseAdvice::startEmpty;
    }
    default: return UnreadableDatabaseAdvice::startEmpty;
    }
}
