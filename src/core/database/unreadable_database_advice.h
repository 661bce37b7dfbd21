#pragma once

#include <QString>

// What the user can do about a database file start-up could not use: move a damaged file away and start
// empty, or give the app back the right to write where the file lies (a read-only file, folder or mount),
// which keeps everything in it.
enum class UnreadableDatabaseAdvice { startEmpty, restoreWriteRights };

// From SQLite's result at opening (its primary code) and the file as it is now on disk.
UnreadableDatabaseAdvice unreadableDatabaseAdvice(int sqliteCode, const QString& path);
