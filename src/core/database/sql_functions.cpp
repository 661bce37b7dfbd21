/*
 * Four SQL functions are implemented here: two compare or lower-case text, two report the profile
 * held by a CatalogueView. The text functions share one folding rule, bytewise for pure ASCII and
 * through QString otherwise, so a change to one path must be made in both or stored folded names
 * stop matching the search. The view reaches its callbacks as SQLite user data, and it is read at
 * each call.
 */
#include "core/database/sql_functions.h"

#include "core/database/catalogue_view.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

// In UTF-8 each byte of a non-ASCII character has its high bit set, so when none has it, bytes and
// characters coincide. An empty text counts as ASCII.
bool isAscii(const unsigned char* text, int size) {
    for (int i = 0; i < size; ++i)
        if (text[i] & 0x80) return false;
    return true;
}

unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// The folded query, decoded once per statement and kept by SQLite beside its argument.
struct Needle {
    explicit Needle(sqlite3_value* value) {
        // The text is asked for before its size: that call may convert the value to UTF-8, and the
        // size must be that of the converted form.
        const auto* query = sqlite3_value_text(value);
        const int size = sqlite3_value_bytes(value);
        if (!query) return;
        // A copy, because SQLite's pointer does not last beyond this call while the needle serves
        // later rows.
        utf8 = QByteArray(reinterpret_cast<const char*>(query), size);
        text = QString::fromUtf8(utf8);
        ascii = isAscii(query, size);
    }
    QByteArray utf8;
    QString text;
    bool ascii = false;
};

// Only the text is lower-cased; the needle must arrive folded. "bbc" is found in "BBC News", but a
// needle "BBC" is not. An empty or NULL needle matches any text that is not NULL.
bool contains(const Needle& needle, const unsigned char* text, int size) {
    if (needle.utf8.isEmpty()) return true;
    // Both sides must be ASCII for the byte search. An ASCII needle alone is not enough, since
    // Unicode lower-casing can turn a non-ASCII character into an ASCII one: the Kelvin sign
    // becomes "k".
    if (needle.ascii && isAscii(text, size)) {
        const auto* n = reinterpret_cast<const unsigned char*>(needle.utf8.constData());
        return std::search(text, text + size, n, n + needle.utf8.size(),
                           [](unsigned char a, unsigned char b) { return asciiLower(a) == b; }) != text + size;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(text), size).toLower().contains(needle.text);
}

void containsFolded(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto* text = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    // Null on the first row, and whenever SQLite has not kept the needle; it is then built again
    // below. A NULL text gives 0, not NULL.
    if (const auto* kept = static_cast<const Needle*>(sqlite3_get_auxdata(context, 1))) {
        sqlite3_result_int(context, text && contains(*kept, text, size));
        return;
    }
    auto made = std::make_unique<Needle>(argv[1]);
    sqlite3_result_int(context, text && contains(*made, text, size));
    // Last: SQLite may free it at once.
    sqlite3_set_auxdata(context, 1, made.release(), [](void* p) { delete static_cast<Needle*>(p); });
}

// The text as krv_contains_folded compares it: lower-cased, ASCII in place, the rest by Qt's Unicode rules.
void folded(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto* text = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    // NULL stays NULL here, unlike in containsFolded, which answers 0.
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    QByteArray out;
    if (isAscii(text, size)) {
        out.resize(size);
        std::transform(text, text + size, out.begin(), [](unsigned char c) { return char(asciiLower(c)); });
    } else {
        out = QString::fromUtf8(reinterpret_cast<const char*>(text), size).toLower().toUtf8();
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, as the buffer is gone when this function
    // returns.
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void profile(sqlite3_context* context, int, sqlite3_value**) {
    // Without a view the answer is 0, the value for no active profile.
    const auto* view = static_cast<const CatalogueView*>(sqlite3_user_data(context));
    sqlite3_result_int64(context, view ? view->profile() : 0);
}

void shownProfile(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto* view = static_cast<const CatalogueView*>(sqlite3_user_data(context));
    if (!view) {
        sqlite3_result_int64(context, 0);
        return;
    }
    const auto* table = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // A NULL argument becomes an empty table name, so its size is not asked for.
    const auto shown = view->shownProfile(QByteArrayView(table, table ? sqlite3_value_bytes(argv[0]) : 0));
    if (shown) sqlite3_result_int64(context, *shown);
    else sqlite3_result_null(context);
}

} // namespace

void registerSqlFunctions(sqlite3* db, const CatalogueView* view) {
    // Not deterministic: the same statement run after a switch of profile reads the new one.
    auto* shared = const_cast<CatalogueView*>(view);
    // SQLite keeps the bare pointer, so the view must outlive the connection; the callbacks read
    // it only as const. SQLITE_INNOCUOUS lets the function be used inside the schema, as the
    // column default kProfile does, even where the schema is not trusted.
    sqlite3_create_function_v2(db, "krv_profile", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, shared, &profile, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "krv_shown_profile", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, shared, &shownProfile,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "krv_contains_folded", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &containsFolded, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "krv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &folded, nullptr, nullptr, nullptr);
}
