pragma Singleton
import QtQuick

// A notice for the frame around every page, for a page that goes away as it reports something (a
// route that goes back at once): `show(text, kind, ms)` as SnackBar takes them.
QtObject {
    signal posted(string text, string kind, int durationMs)
    function show(text, kind, durationMs) {
        posted(text, kind === undefined ? "error" : kind, durationMs === undefined ? 4000 : durationMs)
    }
}
