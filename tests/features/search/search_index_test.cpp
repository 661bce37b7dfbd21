/*
 * Checks that searching channels, films and series through the name index gives the same ids in
 * the same order as scanning the tables. One test fills the three tables with the same awkward
 * names and compares both ways for a range of queries. The other changes rows with raw SQL, breaks
 * the index differently for each table, reopens the database and expects complete results again.
 * The queries run as tasks on the database that the base fixture opens.
 */
#include "core/database/search_index.h"
#include "core/database/catalogue_queries.h"
#include "core/database/live_queries.h"

#include "../favorites/favorites_test_support.h"

namespace {

class SearchIndexTest : public CatalogueDbTest {
protected:
    // Keeps the order of the rows, so comparing two lists checks the sorting as well as the
    // matches.
    QStringList ids(const std::vector<SqlRow>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.readString("id");
        return out;
    }
    template <class T>
    QStringList ids(const QList<T>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.id;
        return out;
    }
    // What the plain scans give, without the index.
    QStringList scannedChannels(const QString& q) {
        // The query is lowercased here and the name is folded inside the SQL function, so case
        // differences vanish on both sides.
        return ids(runTask(db->customSelect("SELECT id FROM channels WHERE krv_contains_folded(name, ?) ORDER BY name",
                                            {q.toLower()})));
    }
    QStringList scannedLike(const char* table, const QString& q) {
        // A table name cannot be a bound parameter, so it is joined into the text. The query's own
        // % and _ stay LIKE wildcards, and LIKE by default ignores case for ASCII letters alone,
        // so films and channels may expect different matches.
        return ids(runTask(db->customSelect(QByteArray("SELECT id FROM ") + table + " WHERE name LIKE ? ORDER BY name",
                                            {"%" + q + "%"})));
    }
    bool indexed(const char* table) {
        return runTask(db->run([table](DatabaseConnection& c) { return search_index::available(c, table); }));
    }
};

TEST_F(SearchIndexTest, IndexedSearchesGiveExactlyWhatTheScansGive) {
    const QStringList names{"TRT İZLE",      "ABİ TV",    "\u212Aelvin News", "ÉCOLE TV",     "Straße 1", "ΣΟΦΙΑ",
                            "Ciné \"Club\"", "Canal+ HD", "📺 Emoji TV",       "قناة الجزيرة", "50% Off",  "Top_Gun",
                            "TF1",           "tf1 +1"};
    for (int i = 0; i < names.size(); ++i) {
        addChannel(QString("c%1").arg(i), names[i], "a");
        addMovie(QString("m%1").arg(i), names[i], "m");
        addSeries(QString("s%1").arg(i), names[i], "s");
    }
    // If an index were missing, the comparisons below would prove nothing about it.
    ASSERT_TRUE(indexed("channels"));
    ASSERT_TRUE(indexed("vod_items"));
    ASSERT_TRUE(indexed("series_items"));

    // The quotes are syntax in an FTS5 query, % and _ are wildcards in LIKE, and "x" and "HD" are
    // shorter than the three characters a trigram index needs for a match.
    for (const QString q : {"abi",  "izl", "kel", "KEL",  "éco", "ÉCO", "aße", "σοφ", "ΣΟΦ",  "\"cl",
                            "ub\"", "al+", "📺 e", "الجز", "tf1", " +1", "HD",  "x",   "0% o", "p_g"}) {
        SCOPED_TRACE(q.toStdString());
        EXPECT_EQ(ids(runTask(db->live().searchChannels(q, {}))), scannedChannels(q));
        EXPECT_EQ(ids(runTask(db->catalogue().searchVodItems(q, QSet<QString>{}))), scannedLike("vod_items", q));
        EXPECT_EQ(ids(runTask(db->catalogue().searchSeriesItems(q, QSet<QString>{}))), scannedLike("series_items", q));
    }
    // A fixed answer is needed too, since two empty lists would also compare equal.
    EXPECT_EQ(ids(runTask(db->live().searchChannels("abi", {}))), QStringList{"c1"}) << "İ folds as the scan folds it";
}

TEST_F(SearchIndexTest, TheIndexFollowsRenamesAndDeletionsAndIsFilledForAnExistingFile) {
    addChannel("c1", "Alpha News", "a");
    addMovie("m1", "Alpha Movie", "m");
    runTask(db->customStatement("UPDATE channels SET name = 'Omega News' WHERE id = 'c1'"));
    runTask(db->customStatement("UPDATE vod_items SET name = 'Omega Movie' WHERE id = 'm1'"));
    EXPECT_TRUE(runTask(db->live().searchChannels("alpha", {})).isEmpty());
    EXPECT_EQ(runTask(db->live().searchChannels("omega", {})).size(), 1);
    EXPECT_TRUE(runTask(db->catalogue().searchVodItems("alpha", QSet<QString>{})).isEmpty());
    EXPECT_EQ(runTask(db->catalogue().searchVodItems("omega", QSet<QString>{})).size(), 1);

    // A file whose index went (an older build, a damaged index) or was made the older way (here empty) gets
    // it back, filled, at the next opening.
    addSeries("s1", "Omega Saga", "s");
    // Channels lose a trigger but keep their index, films lose the index table, and series get an
    // index that holds nothing: FTS5 does not read existing rows when an external content table is
    // created.
    runTask(db->customStatement("DROP TRIGGER fts_channels_ai"));
    runTask(db->customStatement("DROP TABLE fts_vod_items"));
    runTask(db->customStatement("DROP TABLE fts_series_items"));
    runTask(db->customStatement("CREATE VIRTUAL TABLE fts_series_items USING fts5(name, content = 'series_items', "
                                "content_rowid = 'rowid', tokenize = 'trigram')"));
    // Releasing the old database first matters: with the assignment alone, the new one would be
    // built while the old was still open.
    db.reset();
    db = std::make_shared<AppDatabase>(clock);
    EXPECT_EQ(runTask(db->live().searchChannels("omega", {})).size(), 1);
    EXPECT_EQ(runTask(db->catalogue().searchVodItems("omega", QSet<QString>{})).size(), 1);
    EXPECT_EQ(runTask(db->catalogue().searchSeriesItems("omega", QSet<QString>{})).size(), 1);
    // The new row shows that the dropped trigger is back. Without it only c1 would be found, not
    // both.
    addChannel("c2", "Omega Sport", "a");
    EXPECT_EQ(runTask(db->live().searchChannels("omega", {})).size(), 2);

    runTask(db->customStatement("DELETE FROM channels WHERE id = 'c1'"));
    runTask(db->customStatement("DELETE FROM vod_items"));
    EXPECT_EQ(ids(runTask(db->live().searchChannels("omega", {}))), QStringList{"c2"});
    EXPECT_TRUE(runTask(db->catalogue().searchVodItems("omega", QSet<QString>{})).isEmpty());
}

} // namespace
