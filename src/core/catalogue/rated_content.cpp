#include "core/catalogue/rated_content.h"

#include "core/catalogue/demo_check.h"
#include "core/catalogue/rated_titles.h"
#include "core/database/app_database.h"
#include "core/database/catalogue_queries.h"
#include "core/demo/demo_data.h"

#include <algorithm>

namespace {

template <class Row>
void appendRated(QList<RatedContent>& out, const QList<Row>& rows, const QHash<QString, int>& ratings,
                 const QString& type, const QSet<QString>& excluded) {
    for (const Row& row : rows) {
        if (excluded.contains(row.categoryId)) continue;
        out.append(RatedContent{row.id, row.name, type, ratings.value(row.id), row.coverUrl, row.categoryId});
    }
}

// The rated titles of the built-in demo catalogue, which demo mode serves instead of the database.
void appendDemoRated(QList<RatedContent>& out, const RatedTitles& titles, const QSet<QString>& excluded) {
    for (const VodItem& m : DemoData::vodItems()) {
        if (titles.vod.contains(m.id) && !excluded.contains(m.categoryId))
            out.append(
                RatedContent{m.id, m.name, QStringLiteral("vod"), titles.vod.value(m.id), m.coverUrl, m.categoryId});
    }
    for (const Series& s : DemoData::seriesList()) {
        if (titles.series.contains(s.id) && !excluded.contains(s.categoryId))
            out.append(RatedContent{s.id, s.name, QStringLiteral("series"), titles.series.value(s.id), s.coverUrl,
                                    s.categoryId});
    }
}

} // namespace

QCoro::Task<QList<RatedContent>> RatedContent::load(std::shared_ptr<AppDatabase> database,
                                                    std::shared_ptr<PreferencesStore> preferences,
                                                    QSet<QString> excluded) {
    const RatedTitles titles = RatedTitles::read(*preferences);
    // Both reads are queued before either is awaited, so they reach the worker together, ahead of any
    // watch the caller starts right after this call.
    auto movies = database->catalogue().getVodItemsByIds(titles.vod.keys());
    auto series = database->catalogue().getSeriesItemsByIds(titles.series.keys());
    DemoCheck demo(database, preferences);
    const bool demoMode = co_await demo.isDemo();
    const QList<VodItemData> movieRows = co_await movies;
    const QList<SeriesItemData> seriesRows = co_await series;

    QList<RatedContent> out;
    // In demo mode the rated titles are those of the demo catalogue the screens show, not the database's.
    if (demoMode) {
        appendDemoRated(out, titles, excluded);
    } else {
        appendRated(out, movieRows, titles.vod, QStringLiteral("vod"), excluded);
        appendRated(out, seriesRows, titles.series, QStringLiteral("series"), excluded);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RatedContent& a, const RatedContent& b) { return a.rating > b.rating; });
    co_return out;
}
