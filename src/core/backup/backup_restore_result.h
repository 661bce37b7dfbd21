#pragma once

// What a restore changed. Favourites count the rows that existed and were not favourites yet; ratings and
// preferences the values that differ from what the store held. `skipped` counts the ratings and preference
// entries of the file that were not allowed or not valid. `lockedCategoriesSkipped` says that the file held
// locked categories that were left out because no parental PIN was entered in this restore.
struct BackupRestoreResult {
    int channels = 0;
    int vod = 0;
    int series = 0;
    int ratings = 0;
    int preferences = 0;
    int skipped = 0;
    bool lockedCategoriesSkipped = false;

    bool operator==(const BackupRestoreResult&) const = default;
};
