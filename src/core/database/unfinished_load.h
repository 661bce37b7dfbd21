#pragma once

#include <QtGlobal>

class DatabaseConnection;

// A first load written in place into a catalogue table (a profile's whole live list into a table holding none
// of its rows) commits one chunk at a time, so its first rows can be shown while the rest comes. Until it ends
// it is marked in the file, in the transaction that begins it; the transaction that ends it takes the mark
// away. A load that fails takes its rows back with the mark in one transaction, the smallest write it can
// make (a full disk may refuse anything larger); where even that fails, or the process ends midway, the mark
// stays and the rows are taken back at the next opening, before anything reads them, or by the next whole
// list of that profile, whichever comes first. So a catalogue is either a load's whole list or what it was; rows
// the file keeps for want of room meanwhile are withheld from every read of the screens (CatalogueView).
namespace unfinished_load {

// In the transaction that begins the load of `table` ("channels") for `profile`.
void begin(DatabaseConnection& c, const char* table, qint64 profile);
// In the transaction that ends it.
void end(DatabaseConnection& c, const char* table, qint64 profile);
// When a load of `table` for `profile` is marked unfinished: deletes that profile's rows of the table and the
// mark (in the caller's transaction) and says so; else does nothing. Either way, once the transaction commits,
// those rows are no longer withheld: they are gone, or a list of the provider's.
bool takeBack(DatabaseConnection& c, const char* table, qint64 profile);
// For a load that failed: takes it back in a transaction of its own; where that fails too, its rows stay
// withheld from the screens until they go, and the error is thrown on.
void takeBackOrWithhold(DatabaseConnection& c, const char* table, qint64 profile);
// Takes back every load marked unfinished, each in a transaction of its own; one that fails is logged and left
// to the next opening. Run at the opening, before the indexes are made. False when one was refused for want of
// room on the disk.
bool takeBackAll(DatabaseConnection& c);

} // namespace unfinished_load
