/*
 * Loads the demo screen's film and TV lists and turns them into cards for three list models.
 * `open` starts the first load, while `selectGenre` and `setTab` go through `loadGenre`; each load
 * takes a new generation number. The coroutines store raw JSON on the page and emit `changed`, and
 * `fillCards`, connected to that signal, rebuilds the cards from it. After `close`, late answers
 * are dropped.
 */
#include "features/demo/presentation/demo_page.h"

#include "core/demo/demo_catalog.h"
#include "l10n/s.h"

#include <QJsonValue>
#include <QPointer>
#include <QUrl>

const QList<DemoCategory>& DemoCategory::all() {
    // Built once and kept for the whole run, so the returned reference stays valid. Order matters:
    // `genreIndex_` points into this list, and its first entry is the genre of the first load.
    static const QList<DemoCategory> list{
        {"action", "Action", 28},       {"comedy", "Comédie", 35},         {"drama", "Drame", 18},
        {"horror", "Horreur", 27},      {"scifi", "Science-Fiction", 878}, {"thriller", "Thriller", 53},
        {"animation", "Animation", 16}, {"romance", "Romance", 10749},     {"documentary", "Documentaire", 99},
        {"crime", "Crime", 80}};
    return list;
}

// The page's awaited work; each takes what it needs as parameters and, after every wait, applies its answer
// only while the page is open and its generation is still the latest.
class DemoPageTasks {
public:
    using Page = QPointer<DemoPage>;

    static bool current(const Page& page, int generation) {
        return page && !page->closed_ && generation == page->generation_;
    }

    static QCoro::Task<> initial(Page page, std::shared_ptr<DemoCatalog> catalog, int generation) {
        // The lists start empty and the reads run one after another. If the films fail, trending
        // is kept, while films and TV shows stay empty.
        QList<QJsonObject> trending, films, tv;
        try {
            trending = co_await catalog->getTrending();
            films = co_await catalog->getMoviesByGenre(DemoCategory::all().front().genreId);
            tv = co_await catalog->getPopularTvShows();
        } catch (...) {}
        // The generation is not asked here, because trending does not depend on the chosen genre
        // and is still good after a newer load has begun.
        if (!page || page->closed_) co_return;
        page->trending_ = std::move(trending);
        // A genre load started meanwhile owns the lists of the tabs and the loading flag.
        if (generation == page->generation_) {
            page->films_ = std::move(films);
            page->tvShows_ = std::move(tv);
            page->loading_ = false;
        }
        emit page->changed();
    }

    static QCoro::Task<> genre(Page page, std::shared_ptr<DemoCatalog> catalog, int generation, bool tv, int genreId) {
        QList<QJsonObject> list;
        try {
            // Kept apart: a co_await inside a conditional expression miscompiles here.
            if (tv) list = co_await catalog->getTvShowsByGenre(genreId);
            else list = co_await catalog->getMoviesByGenre(genreId);
        } catch (...) {}
        // A stale answer leaves the loading flag alone too, since the newer load still needs it. A
        // failed load that is current goes on with an empty list, which replaces the old one.
        if (!current(page, generation)) co_return;
        (tv ? page->tvShows_ : page->films_) = std::move(list);
        page->loading_ = false;
        emit page->changed();
    }
};

DemoPage::DemoPage(QObject* parent) : QObject(parent) {
    // Connected first, so the cards are new before anyone else hears of the change.
    connect(this, &DemoPage::changed, this, &DemoPage::fillCards);
}

DemoPage::~DemoPage() = default;

void DemoPage::setDependencies(Dependencies dependencies) {
    catalog_ = std::move(dependencies.catalog);
    imageHost_ = std::move(dependencies.imageHost);
}

QVariantList DemoPage::genres() const {
    QVariantList out;
    for (const DemoCategory& c : DemoCategory::all())
        out << QVariantMap{{"id", c.id}, {"label", c.label}, {"genreId", c.genreId}};
    return out;
}

void DemoPage::fillCards() {
    // `mid` accepts a shorter list, so fewer than ten results are simply all shown.
    trendingCards_->setRows(cards(trending_.mid(0, kTrendingShown), false));
    filmCards_->setRows(cards(films_, false));
    tvShowCards_->setRows(cards(tvShows_, true));
}

QList<DemoCard> DemoPage::cards(const QList<QJsonObject>& results, bool tv) const {
    QList<DemoCard> out;
    for (const QJsonObject& r : results) out << card(r, tv);
    return out;
}

QString DemoPage::image(const QString& size, const QJsonValue& path) const {
    // A null or non-string value becomes an empty text, which fails the leading slash test below
    // and gives no image.
    const QString p = path.toString();
    // Only a plain path on the image host: an answer never chooses the host or the scheme.
    if (imageHost_.isEmpty() || !p.startsWith(QLatin1Char('/')) || p.startsWith(QLatin1String("//"))) return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(imageHost_);
    // Size and path are joined as they are: "/t/p/w500" and "/abc.jpg" give "/t/p/w500/abc.jpg".
    url.setPath(size + p);
    return url.isValid() ? url.toString() : QString();
}

DemoCard DemoPage::card(const QJsonObject& r, bool tv) const {
    // TMDB names these fields differently for TV shows and films; the other fields read here are
    // shared.
    const QString title = r.value(tv ? "name" : "title").toString();
    const QString date = r.value(tv ? "first_air_date" : "release_date").toString();
    const double vote = r.value("vote_average").toDouble();
    return {title.isEmpty() ? S::of()->noTitle() : title,
            image(QStringLiteral("/t/p/w500"), r.value("poster_path")),
            image(QStringLiteral("/t/p/w780"), r.value("backdrop_path")),
            vote > 0 ? QString::number(vote, 'f', 1) : QString(),
            date.size() >= 4 ? date.left(4) : QString(),
            r.value("overview").toString()};
}

void DemoPage::open() {
    // Works once per page: a second call does nothing, nor does a call after `close`.
    if (opened_ || closed_) return;
    opened_ = true;
    if (!catalog_) setDependencies(wiredDependencies<DemoPage>());
    loading_ = true;
    emit changed();
    if (!catalog_) {
        loading_ = false;
        emit changed();
        return;
    }
    // The returned task is not kept: a QCoro task starts at once and runs on without its handle.
    DemoPageTasks::initial(this, catalog_, ++generation_);
}

void DemoPage::selectGenre(int index) {
    if (index < 0 || index >= DemoCategory::all().size()) return;
    genreIndex_ = index;
    loadGenre();
}

void DemoPage::setTab(int index) {
    // Repeating the current tab is ignored, so settling on the same tab starts no load.
    if (index < 0 || index > 1 || index == tab_) return;
    tab_ = index;
    // Both tabs share the genre, which may have changed while the other tab was showing, so its
    // list is fetched anew.
    loadGenre();
}

void DemoPage::loadGenre() {
    if (!opened_ || closed_) return;
    loading_ = true;
    emit changed();
    if (!catalog_) {
        loading_ = false;
        emit changed();
        return;
    }
    // With taps that start generations 2 and 3, the answer to 2 is dropped even if it arrives
    // last.
    DemoPageTasks::genre(this, catalog_, ++generation_, tab_ == 1, DemoCategory::all()[genreIndex_].genreId);
}

void DemoPage::watch() {
    snackShown_ = true;
    emit changed();
}

void DemoPage::dismissSnack() {
    snackShown_ = false;
    emit changed();
}

void DemoPage::connectAccount() {
    // The snack is hidden before navigation, so the page is already settled when the route
    // changes.
    snackShown_ = false;
    emit changed();
    emit navigate(QStringLiteral("/login"));
}

void DemoPage::close() { closed_ = true; }
