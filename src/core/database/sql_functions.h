#pragma once

struct sqlite3;

// SQL functions the queries use beside SQLite's own, registered on the connection when it opens:
//   krv_contains_folded(text, folded)  1 when the text, lower-cased (Unicode), contains `folded` (a text the
//                                      caller lower-cased once) as it is: no wildcard, no escaping.
//   krv_fold(text)                     the text lower-cased exactly as krv_contains_folded does it (the channel
//                                      names' search index holds this form).
void registerSqlFunctions(sqlite3* db);
