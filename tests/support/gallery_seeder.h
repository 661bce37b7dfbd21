#pragma once

#include "core/database/tables.h"
#include "core/sub_profile/sub_profile.h"

#include <QList>
#include <QString>

class AppDatabase;
class PreferencesStore;
class SubProfileService;

// What a screen needs in place before it is drawn (the galleries' pictures and the screen tests that drive the
// same screens): the prepared fonts, the signed-in provider profile, the viewer who is watching, catalogue rows.

// The fonts the set-up prepares in the source tree, loaded as the app loads its own, so glyphs and icons are
// drawn as a user sees them.
void loadPreparedFonts();

// Stores `row` and makes it the profile the app reads as the active one (the preference the start-up reads).
qint64 seedActiveProfile(AppDatabase& db, PreferencesStore& prefs, const ProfilesCompanion& row);

// The demo catalogue's profile, signed into by hand: the screens show the demo's lists.
qint64 seedDemoProfile(AppDatabase& db, PreferencesStore& prefs);

// The demo profile as the app's own sign-in stores it (the password in the secure store, the row flagged as
// the active one too), for the screens that read the flag.
qint64 seedSecuredDemoProfile(AppDatabase& db, PreferencesStore& prefs);

// "Zoé", watching under provider profile 1: the shell sends nobody to the viewer picker. Returned, so a run can
// make her a child and set her active again.
SubProfile seedWatchingViewer(SubProfileService& viewers);

// Catalogue rows as a provider's refresh stores them, on a local address where nothing answers (a screen never
// plays them). Channels are numbered from 1 and titles (movies and series together) from 101, in the order
// added. Each call hands back its row for what the screen shows of it (a rating, a favourite, a position);
// the reference holds until the next row is added.
class SampleCatalogue {
public:
    ChannelsCompanion& channel(const QString& name, const QString& category = QStringLiteral("news"));
    VodItemsCompanion& movie(const QString& name, const QString& category = QStringLiteral("films"));
    SeriesItemsCompanion& show(const QString& name, const QString& category = QStringLiteral("shows"));

    // One write a kind, channels first; a kind with no row is not written at all.
    void storeIn(AppDatabase& db) const;

    QList<ChannelsCompanion> channels;
    QList<VodItemsCompanion> movies;
    QList<SeriesItemsCompanion> series;

private:
    int nextTitle_ = 101;
};
