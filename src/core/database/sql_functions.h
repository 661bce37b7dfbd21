#pragma once

struct sqlite3;

// SQL functions the queries use beside SQLite's own, registered on the connection when it opens:
//   krv_contains_folded(text, folded)  1 when the text, lower-cased (Unicode), contains `folded` (a text the
//                                      caller lower-cased once) as it is: no wildcard, no escaping.
void registerSqlFunctions(sqlite3* db);
