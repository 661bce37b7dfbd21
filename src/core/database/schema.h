#pragma once

class DatabaseConnection;

namespace schema {

inline constexpr int kVersion = 7;

// Creates a new file or upgrades an older one to kVersion, then runs the work of every open
// (text creation times to Unix seconds, the seventeen indexes). Statements here notify nothing.
void openAndMigrate(DatabaseConnection& connection);

} // namespace schema
