/*
 * Looks up a movie's trailer in the background and opens it on request. Each lookup carries a
 * generation number, and its answer is stored only if that number is still the current one.
 * Lookups begin once the dependencies are set; later query changes start new ones.
 */
#include "features/vod/presentation/trailer_lookup.h"

#include "core/tmdb/trailer_finder.h"
#include "l10n/s.h"
#include "platform/external_programs.h"
#include "platform/log.h"

#include <QPointer>

class TrailerLookupTasks {
public:
    static QCoro::Task<> lookUp(QPointer<TrailerLookup> lookup, std::shared_ptr<TrailerFinder> finder, QString query,
                                int generation) {
        std::optional<QString> key;
        if (finder) key = co_await finder->findTrailerKey(query);
        // The object may have been destroyed, or a newer lookup started, while this one was
        // suspended; either way the answer is dropped.
        if (!lookup || generation != lookup->generation_) co_return;
        lookup->key_ = key.value_or(QString());
        lookup->checking_ = false;
        Q_EMIT lookup->changed();
    }
};

TrailerLookup::TrailerLookup(QObject* parent) : QObject(parent) {}

TrailerLookup::~TrailerLookup() = default;

void TrailerLookup::setDependencies(Dependencies dependencies) {
    services_ = std::move(dependencies);
    complete_ = true;
    start();
}

void TrailerLookup::componentComplete() {
    // Dependencies handed in earlier are kept, and their lookup is not started twice.
    if (!complete_) setDependencies(wiredDependencies<TrailerLookup>());
}

void TrailerLookup::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    Q_EMIT queryChanged();
    // Before completion the query is only remembered; setDependencies starts the lookup with it.
    if (complete_) start();
}

void TrailerLookup::start() {
    checking_ = true;
    // The old key is cleared at once, so the previous movie's trailer is not offered during the
    // new lookup.
    key_.clear();
    Q_EMIT changed();
    TrailerLookupTasks::lookUp(this, services_.finder, query_, ++generation_);
}

QUrl TrailerLookup::watchAddress() const { return TrailerFinder::watchAddress(key_, services_.youtubeHost); }

void TrailerLookup::play() {
    const QUrl address = watchAddress();
    // A second call while one is opening does nothing.
    if (opening_ || address.isEmpty()) return;
    opening_ = true;
    Q_EMIT changed();
    // Cleared however the opening ends, a failure included.
    struct Done {
        // A guarded pointer, since the object may be gone by the time the opening ends.
        QPointer<TrailerLookup> lookup;
        ~Done() {
            if (!lookup) return;
            lookup->opening_ = false;
            Q_EMIT lookup->changed();
        }
    } done{this};
    if (services_.playsYoutube && services_.playsYoutube() && services_.openPlayer) {
        PlayerArgs args;
        args.streamUrl = address.toString(QUrl::FullyEncoded);
        args.title = S::of()->trailerTitle(query_);
        args.isLive = false;
        services_.openPlayer(args);
        return;
    }
    // Reached when the app's player cannot take the page; a successful hand-over ends here without
    // a message.
    if (services_.opener && services_.opener->open(address)) return;
    klog::line(QStringLiteral("[Trailer] No player for YouTube pages and no browser to open the trailer"));
    Q_EMIT failed(S::of()->trailerCannotOpen());
}
