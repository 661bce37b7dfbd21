#pragma once

#include "features/changelog/domain/changelog_entry.h"

// The release notes compiled into the program, newest first. They are French and not localized.
// Their newest version is the notes' own number, independent of the program's version (app_version.h):
// it only says which notes the user has already seen.
class Changelog {
public:
    static const QList<ChangelogEntry>& entries();
    static QString currentVersion() { return entries().first().version; }
};
