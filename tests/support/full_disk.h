#pragma once

#include <QtGlobal>

// A disk that fills up, for SQLite: a file system layer (VFS) over the default one whose files may grow by at
// most the room it is given, all together. A write that would take them past it writes nothing and fails as
// on a full disk (SQLITE_FULL), and so does a connection's first use of the log's shared index
// (SQLITE_IOERR_SHMSIZE); a file cut shorter or deleted gives its bytes back. While one exists it is the
// default layer, so connections opened from then on (never those already open) write through it; close them
// before it goes. One at a time.
class FullDisk {
public:
    explicit FullDisk(qint64 room);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Bytes the files may still grow by from now on.
    void setRoom(qint64 room);
    qint64 room() const;
    // Writes refused so far for want of room.
    int refusals() const;
};
