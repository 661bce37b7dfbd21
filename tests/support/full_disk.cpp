/*
 * Charges the growth of SQLite's files against one byte count, gRoom, shared by all connections
 * that use this layer. vfsOpen puts our File in front of the default layer's file and hands SQLite
 * the kMethods table. From then on writes, size hints and shared-index mappings ask take() for
 * their growth before being passed down, while truncating, unmapping and deleting add bytes back.
 * Construct a FullDisk before opening the connection it should limit.
 */
#include "support/full_disk.h"

#include <sqlite3.h>

#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <limits>

namespace {

std::atomic<qint64> gRoom{0};
std::atomic<int> gRefusals{0};
sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gVfs;
bool gRegistered = false;

// Our file, followed in the same allocation by the default layer's own.
struct File {
    // Has to stay the first member: SQLite only holds a sqlite3_file*, and the casts to File* need
    // both at the same address.
    sqlite3_file base;
    sqlite3_file* real;
    sqlite3_int64 size;
    // Regions of the log's shared index this connection made, and their size.
    int shmRegions;
    int shmRegionSize;
};

// Where the default layer's file begins, kept aligned.
constexpr std::size_t kRealAt = (sizeof(File) + 7) / 8 * 8;

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Takes `bytes` of the room, or none when there is not that much.
bool take(qint64 bytes) {
    // A failed exchange reloads room, so the test is repeated on the current value and two threads
    // cannot spend the same bytes. With 100 left, two calls for 60 leave 40 and count one refusal.
    qint64 room = gRoom.load();
    do {
        if (bytes > room) {
            ++gRefusals;
            return false;
        }
    } while (!gRoom.compare_exchange_weak(room, room - bytes));
    return true;
}

int fileClose(sqlite3_file* f) {
    const int rc = realOf(f)->pMethods->xClose(realOf(f));
    f->pMethods = nullptr;
    return rc;
}
int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    File* file = reinterpret_cast<File*>(f);
    const sqlite3_int64 end = offset + amount;
    // A write starting past the end pays for the gap too: with size 4096, 4096 bytes at offset
    // 6144 end at 10240 and cost 6144. Overwriting costs nothing.
    const qint64 growth = end > file->size ? end - file->size : 0;
    if (growth > 0 && !take(growth)) return SQLITE_FULL;
    const int rc = file->real->pMethods->xWrite(file->real, data, amount, offset);
    if (rc != SQLITE_OK) {
        // Room is taken before the write so that a refusal leaves the file untouched; a write that
        // then fails gives it back.
        gRoom += growth;
        return rc;
    }
    if (end > file->size) file->size = end;
    return rc;
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods->xTruncate(file->real, size);
    if (rc == SQLITE_OK && size < file->size) {
        gRoom += file->size - size;
        file->size = size;
    }
    return rc;
}
int fileSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) {
    // A size hint makes the default layer grow the file itself, past our count: refused like any growth.
    if (op == SQLITE_FCNTL_SIZE_HINT) {
        File* file = reinterpret_cast<File*>(f);
        const sqlite3_int64 hint = *static_cast<sqlite3_int64*>(arg);
        // Raising size keeps later writes below the hint from being charged twice: from 4096, a
        // hint of 12288 takes 8192, and a write ending at 8192 is then free.
        if (hint > file->size) {
            if (!take(hint - file->size)) return SQLITE_FULL;
            file->size = hint;
        }
    }
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
// The log's shared index is a file too, which each connection's first use grows: a disk without room for it
// refuses as the system's layer then does.
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    File* file = reinterpret_cast<File*>(f);
    // Regions count from 0, so reaching region 2 with one already held needs 2 + 1 - 1 = 2 more,
    // 65536 bytes at 32768 each. Without extend nothing is charged.
    const int more = extend && region >= file->shmRegions ? region + 1 - file->shmRegions : 0;
    if (more > 0 && !take(qint64(more) * size)) {
        *out = nullptr;
        return SQLITE_IOERR_SHMSIZE;
    }
    const int rc = file->real->pMethods->xShmMap(file->real, region, size, extend, out);
    if (rc != SQLITE_OK) gRoom += qint64(more) * size;
    else if (more > 0) {
        file->shmRegions = region + 1;
        file->shmRegionSize = size;
    }
    return rc;
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    File* file = reinterpret_cast<File*>(f);
    // Returns what this handle was charged for its regions; zeroing the count keeps a second unmap
    // from returning it again.
    gRoom += qint64(file->shmRegions) * file->shmRegionSize;
    file->shmRegions = 0;
    return file->real->pMethods->xShmUnmap(file->real, deleteFlag);
}
// No memory-mapped reads: every byte goes through the calls above.
int fileFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
// Nothing to release: fileFetch hands out a null pointer, on which SQLite falls back to xRead.
int fileUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Filled by position, so the order must follow sqlite3_io_methods. SQLite uses the shared-memory
// entries from version 2 and the fetch pair from version 3.
const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealAt);
    file->size = 0;
    file->shmRegions = 0;
    file->shmRegionSize = 0;
    // Stays null until the default layer has opened its file, since SQLite calls xClose on a
    // handle whose pMethods is set, even after a failed open.
    f->pMethods = nullptr;
    const int rc = gBase->xOpen(gBase, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) return rc;
    // Bytes already in the file are not charged: one opened at 8192 and written up to 12288 costs
    // 4096.
    file->real->pMethods->xFileSize(file->real, &file->size);
    f->pMethods = &kMethods;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // Read before the deletion, after which the size is gone. QFileInfo gives 0 for a missing
    // file.
    const qint64 size = QFileInfo(QString::fromUtf8(name)).size();
    const int rc = gBase->xDelete(gBase, name, syncDir);
    if (rc == SQLITE_OK) gRoom += size;
    return rc;
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return gBase->xAccess(gBase, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return gBase->xFullPathname(gBase, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return gBase->xDlOpen(gBase, name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { gBase->xDlError(gBase, size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return gBase->xDlSym(gBase, handle, symbol); }
void vfsDlClose(sqlite3_vfs*, void* handle) { gBase->xDlClose(gBase, handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return gBase->xRandomness(gBase, size, out); }
int vfsSleep(sqlite3_vfs*, int micros) { return gBase->xSleep(gBase, micros); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return gBase->xCurrentTime(gBase, out); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out) { return gBase->xGetLastError(gBase, size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gBase->xCurrentTimeInt64(gBase, out); }

} // namespace

FullDisk::FullDisk(qint64 room) {
    sqlite3_initialize();
    // Done once per process: a registered gVfs carries SQLite's link to the next layer, so
    // clearing it again would break that list.
    if (!gRegistered) {
        gBase = sqlite3_vfs_find(nullptr);
        std::memset(&gVfs, 0, sizeof gVfs);
        gVfs.iVersion = 2;
        // SQLite allocates this many bytes per open file, for our File, its padding and the
        // default layer's part: 32 and 120 would make 152.
        gVfs.szOsFile = int(kRealAt) + gBase->szOsFile;
        gVfs.mxPathname = gBase->mxPathname;
        gVfs.zName = "krv_full_disk";
        gVfs.xOpen = vfsOpen;
        gVfs.xDelete = vfsDelete;
        gVfs.xAccess = vfsAccess;
        gVfs.xFullPathname = vfsFullPathname;
        gVfs.xDlOpen = vfsDlOpen;
        gVfs.xDlError = vfsDlError;
        gVfs.xDlSym = vfsDlSym;
        gVfs.xDlClose = vfsDlClose;
        gVfs.xRandomness = vfsRandomness;
        gVfs.xSleep = vfsSleep;
        gVfs.xCurrentTime = vfsCurrentTime;
        gVfs.xGetLastError = vfsGetLastError;
        gVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        gRegistered = true;
    }
    gRoom = room;
    gRefusals = 0;
    sqlite3_vfs_register(&gVfs, 1);
}

// The layer stays registered (a connection left open keeps using it, with all the room it wants); the default
// one is the default again.
FullDisk::~FullDisk() {
    // Half the maximum, so that bytes given back later do not wrap the count to a negative value,
    // which would refuse growth.
    gRoom = std::numeric_limits<qint64>::max() / 2;
    sqlite3_vfs_register(gBase, 1);
}

void FullDisk::setRoom(qint64 room) { gRoom = room; }
qint64 FullDisk::room() const { return gRoom.load(); }
int FullDisk::refusals() const { return gRefusals.load(); }
