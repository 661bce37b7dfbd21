/*
 * Puts fonts, profiles, a viewer and catalogue rows in place for a test, waiting for each database
 * write through runTask before going on. The profile functions share seedActiveProfile, which
 * inserts the row and then records its id in the preferences. SampleCatalogue only gathers rows in
 * memory until storeIn writes them, so changes made through a returned reference must come before
 * that call.
 */
#include "support/gallery_seeder.h"

#include "core/auth/active_profile_provider.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/database/profile_queries.h"
#include "core/demo/demo_data.h"
#include "core/sub_profile/sub_profile_service.h"
#include "platform/bundled_fonts.h"
#include "platform/preferences_store.h"
#include "support/run_task.h"

void loadPreparedFonts() { BundledFonts::load(qEnvironmentVariable("KRV_SOURCE_DIR") + "/.cache/fonts"); }

qint64 seedActiveProfile(AppDatabase& db, PreferencesStore& prefs, const ProfilesCompanion& row) {
    const qint64 id = runTask(db.providerProfiles().insertProfile(row));
    // Comes after the insert, which supplies the id. The preference holds an int, so the row id
    // has to fit one.
    prefs.setInt(QStringLiteral("active_profile_id"), int(id));
    return id;
}

qint64 seedDemoProfile(AppDatabase& db, PreferencesStore& prefs) {
    return seedActiveProfile(db, prefs, ProfilesCompanion::insert("Démo", DemoData::kProfileAddress, "demo", "demo"));
}

qint64 seedSecuredDemoProfile(AppDatabase& db, PreferencesStore& prefs) {
    const qint64 id = seedActiveProfile(db, prefs,
                                        ProfilesCompanion::insert("Mode Démo", DemoData::kProfileAddress, "demo",
                                                                  ActiveProfileProvider::kSecuredMarker));
    // The preference is already set by now; this also marks the row in the database. The row
    // carries kSecuredMarker where seedDemoProfile puts a password.
    runTask(db.providerProfiles().setActiveProfile(id));
    return id;
}

SubProfile seedWatchingViewer(SubProfileService& viewers) {
    SubProfile viewer;
    viewer.id = 1;
    // A fixed number, not the id a seeding function returned, so it matches only a provider
    // profile stored as row 1.
    viewer.profileId = 1;
    viewer.name = QStringLiteral("Zoé");
    viewer.avatarId = QStringLiteral("animal_fox");
    viewer.isActive = true;
    viewers.setActive(viewer);
    return viewer;
}

ChannelsCompanion& SampleCatalogue::channel(const QString& name, const QString& category) {
    // Taken from the list's length before the row is added, so ids stay unique only while rows are
    // appended: after two channels the next is 3.
    const QString id = QString::number(channels.size() + 1);
    channels << ChannelsCompanion::insert(
        id, name, QStringLiteral("http://127.0.0.1:9/live/{cred}/{cred}/%1.ts").arg(id), category);
    return channels.last();
}

VodItemsCompanion& SampleCatalogue::movie(const QString& name, const QString& category) {
    // The counter is shared with show(): a movie, a show and a movie get 101, 102 and 103.
    const QString id = QString::number(nextTitle_++);
    VodItemsCompanion row;
    row.id = id;
    row.name = name;
    row.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/{cred}/{cred}/%1.mp4").arg(id);
    row.categoryId = category;
    row.containerExtension = QStringLiteral("mp4");
    movies << row;
    return movies.last();
}

SeriesItemsCompanion& SampleCatalogue::show(const QString& name, const QString& category) {
    SeriesItemsCompanion row;
    row.id = QString::number(nextTitle_++);
    row.name = name;
    row.categoryId = category;
    series << row;
    return series.last();
}

void SampleCatalogue::storeIn(AppDatabase& db) const {
    // The lists are left as they are, so a second call passes the same rows again.
    if (!channels.isEmpty()) runTask(db.live().upsertChannels(channels));
    if (!movies.isEmpty()) runTask(db.catalogue().upsertVodItems(movies));
    if (!series.isEmpty()) runTask(db.catalogue().upsertSeriesItems(series));
}
