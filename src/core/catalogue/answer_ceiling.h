#pragma once

#include <QString>

// An answer listing more entries than any real provider has is filler that would bury the catalogue and fill
// the disk. Past `ceiling` it is refused before anything is written: the refusal is logged under `logTag` and
// thrown as a ServerException without status, which screens tell as an invalid answer; `entries` names what
// is counted in the exception's text ("chaînes", "films"...).
void refuseOversizedAnswer(const QString& logTag, const QString& entries, qsizetype count, qsizetype ceiling);
