/*
 * Holds the storage that the favourites tests share and the shortcuts that fill it. SetUp() has to
 * run before a row is added, as the database is created only there, while the clock, preferences
 * and parental lock exist from construction. The add helpers run their upsert to the end, so the
 * row is stored when they return.
 */
#pragma once

#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"
#include "core/parental/parental_control.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"

#include "support/fake_clock.h"
#include "support/keeping_secure_store.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A real database file in an empty data root, an in-memory preferences store and a parental lock over
// them; helpers store catalogue rows the way the providers' refresh does.
class CatalogueDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The root is set before the database is created, so that its file lands in the temporary
        // folder.
        Folders::setRoot(dir.path());
        db = std::make_shared<AppDatabase>(clock);
        parental->setIterationsForNewPins(1000);
    }
    // Pending events are handled while the database still exists. The root is then cleared, so it
    // no longer points into a folder that is deleted along with the fixture.
    void TearDown() override {
        drainEvents();
        db.reset();
        Folders::setRoot({});
    }

    // The stream address ends in the id, so c1 gives a path ending in c1.ts that a test can
    // predict.
    void addChannel(const QString& id, const QString& name, const QString& category, bool favorite = false,
                    std::optional<QString> logo = std::nullopt) {
        auto row = ChannelsCompanion::insert(
            id, name, QStringLiteral("http://127.0.0.1:9/live/{cred}/{cred}/") + id + ".ts", category, logo);
        row.isFavorite = favorite;
        runTask(db->live().upsertChannels({row}));
    }
    // The cover address is built from the id as well: 12_3 gives a file named m12_3.jpg.
    void addMovie(const QString& id, const QString& name, const QString& category, bool favorite = false) {
        VodItemsCompanion row{.id = id,
                              .name = name,
                              .streamUrl = QStringLiteral("http://127.0.0.1:9/movie/{cred}/{cred}/") + id + ".mkv",
                              .coverUrl = std::optional<QString>(QStringLiteral("http://127.0.0.1:9/m") + id + ".jpg"),
                              .categoryId = category,
                              .containerExtension = QStringLiteral("mkv")};
        row.isFavorite = favorite;
        runTask(db->catalogue().upsertVodItems({row}));
    }
    void addSeries(const QString& id, const QString& name, const QString& category, bool favorite = false,
                   std::optional<double> rating = std::nullopt) {
        SeriesItemsCompanion row{.id = id, .name = name, .categoryId = category};
        // Without a rating the field stays empty, which is not the same as a rating of 0.
        row.rating = rating;
        row.isFavorite = favorite;
        runTask(db->catalogue().upsertSeriesItems({row}));
    }
    // Locks those categories behind a PIN; the session is locked afterwards.
    void lockCategories(const QStringList& ids) {
        // Profile 1 is made active only when none is set, so a profile chosen by the test stays.
        if (!prefs->contains("active_profile_id")) prefs->setInt("active_profile_id", 1);
        runTask(parental->setLockedCategories(ids));
        runTask(parental->setPIN(QStringLiteral("1234")));
    }

    // Declared first and so destroyed last, after the objects that may use files inside it.
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<PreferencesStore> prefs = std::make_shared<PreferencesStore>();
    std::shared_ptr<KeepingSecureStore> secure = std::make_shared<KeepingSecureStore>();
    // Must stay below `secure`, `prefs` and `clock`: members are initialised in the order of
    // declaration, and this one is built from those three.
    std::shared_ptr<ParentalControl> parental = std::make_shared<ParentalControl>(secure, prefs, clock);
};
