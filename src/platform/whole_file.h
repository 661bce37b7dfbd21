#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file of ours is read back whole or not at all: `bytes` go to a temporary file beside `path`, every
// write, flush and sync is checked, and only then does the file take its name. On a failure the temporary
// file is removed, whatever `path` held before stays as it was, and the system's words for it are returned
// (for the log).
enum class WholeFileMode {
    replace,   // the new file takes the place of any old one in one step
    createNew, // fails when `path` exists, so a file is never replaced (a backup, a shared card)
};
std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes, WholeFileMode mode);

// Whether the volume that holds `path` has less room left than a file of `bytes` needs: the full disk a
// user can mend, told apart from other failures to write.
bool volumeShortOfRoom(const QString& path, qint64 bytes);
