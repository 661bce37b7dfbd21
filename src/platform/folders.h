#pragma once

#include <QString>

// The user's folders. The whole tree can be moved with the KORVALUNE_DATA_ROOT environment variable
// (or setRoot in tests) so the app runs against an empty home.
namespace Folders {

QString documents();          // the database and backups live here
QString applicationSupport(); // preferences, deployment config
QString temporary();
QString cache();        // image cache
QString privateShare(); // files written for sharing (mode 0700)

// Overrides the data root for this process; an empty path restores the default.
void setRoot(const QString& path);
QString root(); // empty when the platform's standard folders are used

} // namespace Folders
