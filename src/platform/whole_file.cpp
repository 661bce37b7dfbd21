#include "platform/whole_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Writes all of `bytes` and pushes them past Qt's buffer, where a full disk shows: QFileDevice meets the
// system's refusal only when it empties its buffer, and QSaveFile's commit then still renames the file it
// left empty and reports success.
bool writeAll(QFileDevice& file, const QByteArray& bytes) { return file.write(bytes) == bytes.size() && file.flush(); }

// Without it, a crash of the system soon after the rename may leave the new name on an empty file.
bool syncToDisk(QFileDevice& file) {
#ifdef Q_OS_WIN
    // Qt may hold the file by its system handle alone; then the sync is the system's own business.
    const int descriptor = file.handle();
    return descriptor < 0 || _commit(descriptor) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

std::optional<QString> replaceFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!writeAll(file, bytes)) {
        const QString detail = file.errorString();
        file.cancelWriting();
        file.commit(); // removes the temporary file; the old one stays
        return detail;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

std::optional<QString> createFile(const QString& path, const QByteArray& bytes) {
    // The temporary name never ends like the file's own, so a listing of those never sees one half made.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX.part"));
    if (!file.open()) return file.errorString();
    if (!writeAll(file, bytes) || !syncToDisk(file)) return file.errorString();
    // A temporary file's rename refuses a name already taken: it never replaces, nor falls back to a copy.
    if (!file.rename(path)) return file.errorString();
    file.setAutoRemove(false);
    return std::nullopt;
}

} // namespace

std::optional<QString> writeWholeFile(const QString& path, const QByteArray& bytes, WholeFileMode mode) {
    return mode == WholeFileMode::replace ? replaceFile(path, bytes) : createFile(path, bytes);
}

bool volumeShortOfRoom(const QString& path, qint64 bytes) {
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    const qint64 available = volume.isValid() ? volume.bytesAvailable() : -1;
    constexpr qint64 kSlack = 64 * 1024; // a file takes whole blocks, plus its entry in the folder
    return available >= 0 && available < bytes + kSlack;
}
