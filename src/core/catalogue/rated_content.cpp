#include "core/catalogue/rated_content.h"

#include "core/catalogue/rated_titles.h"
#include "core/database/app_database.h"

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

} // namespace

QCoro::Task<QList<RatedContent>> RatedContent::load(std::shared_ptr<AppDatabase> database,
                                                    std::shared_ptr<PreferencesStore> preferences,
                                                    QSet<QString> excluded) {
    const RatedTitles titles = RatedTitles::read(*preferences);
    // Both reads are queued before either is awaited, so they reach the worker together, ahead of any
    // watch the caller starts right after this call.
    auto movies = database->getVodItemsByIds(titles.vod.keys());
    auto series = database->getSeriesItemsByIds(titles.series.keys());
    const QList<VodItemData> movieRows = co_await movies;
    const QList<SeriesItemData> seriesRows = co_await series;

    QList<RatedContent> out;
    appendRated(out, movieRows, titles.vod, QStringLiteral("vod"), excluded);
    appendRated(out, seriesRows, titles.series, QStringLiteral("series"), excluded);
    std::stable_sort(out.begin(), out.end(), [](const RatedContent& a, const RatedContent& b) { return a.rating > b.rating; });
    co_return out;
}
