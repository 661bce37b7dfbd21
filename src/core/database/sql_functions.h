#pragma once

class CatalogueView;
struct sqlite3;

// SQL functions the queries use beside SQLite's own, registered on the connection when it opens:
//   krv_contains_folded(text, folded)  1 when the text, lower-cased (Unicode), contains `folded` (a text the
//                                      caller lower-cased once) as it is: no wildcard, no escaping.
//   krv_fold(text)                     the text lower-cased exactly as krv_contains_folded does it (the channel
//                                      names' search index holds this form).
//   krv_profile()                      the provider profile whose catalogue the connection shows (`view`'s,
//                                      read at each statement; the catalogue tables' default profile_id).
//   krv_shown_profile(table)           the same where that profile's rows of `table` may be shown, else NULL,
//                                      which no profile_id equals (see CatalogueView).
void registerSqlFunctions(sqlite3* db, const CatalogueView* view);
