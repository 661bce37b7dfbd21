/*
 * Loads the rated titles, finds names for their categories and publishes the sorted, filtered
 * groups through the model. load() starts a coroutine that reports to ratedLoaded(), which asks
 * for the movie and series categories; finish() runs once both have answered or the clock fires,
 * merges the names and calls regroup(). Load results carry the number of their load and are
 * ignored when generation_ has moved on. rated_, names_ and allGroups_ stay in memory, so a change
 * of filter or lock needs no new load.
 */
#include "features/rated_by_category/presentation/rated_by_category_controller.h"

#include "core/catalogue/category_name_cache.h"
#include "core/catalogue/hidden_categories.h"
#include "core/catalogue/rated_titles.h"
#include "core/errors/error_zone.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure_text.h"
#include "core/parental/excluded_categories.h"
#include "core/parental/parental_control.h"
#include "features/rated_by_category/domain/rated_content_repository.h"
#include "features/series/domain/series_repository.h"
#include "features/vod/domain/vod_repository.h"
#include "l10n/s.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences_store.h"

#include <QPointer>

#include <functional>

// The page's asynchronous steps. Each takes what it uses as parameters and checks, after its wait, that the
// page still exists and still runs the same load.
class RatedByCategoryTasks {
public:
    using Controller = RatedByCategoryController;

    // The parameters live in the coroutine's frame, so the repository outlasts the wait even if
    // the page is destroyed, while the QPointer then turns null.
    static QCoro::Task<> loadRated(QPointer<Controller> page, int generation,
                                   std::shared_ptr<RatedContentRepository> repository) {
        QList<RatedContent> rated;
        QString failure;
        try {
            auto task = repository->getRatedContents();
            rated = co_await std::move(task);
        } catch (...) {
            failure = shownFailureText(QStringLiteral("[RatedByCategory] Rated titles unavailable"),
                                       std::current_exception());
        }
        if (!page) co_return;
        if (!failure.isEmpty()) page->loadFailed(generation, failure);
        else page->ratedLoaded(generation, std::move(rated));
    }

    // A failed request gives no names; the page goes on with the cached ones.
    static QCoro::Task<> loadCategories(QPointer<Controller> page, int generation, Controller::Source source,
                                        std::function<QCoro::Task<QList<Category>>()> request) {
        // Stays empty after a failure and is still reported below: the page counts that as an
        // answer and need not wait for the time-out.
        QList<Category> categories;
        try {
            auto task = request();
            categories = co_await std::move(task);
        } catch (...) {
            klog::line(QStringLiteral("[RatedByCategory] Category names unavailable: ") +
                       errorText(std::current_exception()));
        }
        if (page) page->categoriesArrived(generation, source, std::move(categories));
    }
};

RatedByCategoryController::RatedByCategoryController(QObject* parent) : QObject(parent) {}

RatedByCategoryController::~RatedByCategoryController() = default;

void RatedByCategoryController::setDependencies(Dependencies dependencies) {
    preferences_ = std::move(dependencies.preferences);
    ratedContents_ = std::move(dependencies.rated);
    vod_ = std::move(dependencies.vod);
    series_ = std::move(dependencies.series);
    clock_ = dependencies.clock ? std::move(dependencies.clock) : Clock::system();
    // A lock change during a load is passed over, because a load that succeeds ends in regroup(),
    // which reads the lock then.
    followParentalLock(parental_, std::move(dependencies.parental), this, [this] {
        if (!loading_) regroup();
    });
}

void RatedByCategoryController::componentComplete() {
    // Preferences already set mean that dependencies were given before completion, and those are
    // kept.
    if (!preferences_) setDependencies(wiredDependencies<RatedByCategoryController>());
    load();
}

void RatedByCategoryController::setFilter(const QVariant& value) {
    std::optional<int> next;
    bool ok = false;
    if (value.isValid() && !value.isNull()) {
        const int rating = value.toInt(&ok);
        // A value that does not convert to a number leaves `next` empty, which shows all ratings,
        // just as null does.
        if (ok) next = rating;
    }
    if (next == filter_) return;
    filter_ = next;
    Q_EMIT filterChanged();
    // Filters the groups already built. groupsChanged is not emitted, since totalCount counts
    // allGroups_, which a filter leaves alone.
    model_.setGroups(CategoryGroup::filtered(allGroups_, filter_));
}

void RatedByCategoryController::load() {
    // Raised before anything else, so answers still under way for an earlier load are stale even
    // when this one returns early below.
    const int generation = ++generation_;
    setErrorText({});
    rated_.clear();
    vodCategories_.reset();
    seriesCategories_.reset();
    if (!preferences_ || !ratedContents_ || RatedTitles::read(*preferences_).isEmpty()) {
        // Nothing rated: nothing else is asked, of the database or of the provider.
        allGroups_.clear();
        model_.setGroups({});
        Q_EMIT groupsChanged();
        setLoading(false);
        return;
    }
    setLoading(true);
    launchGuarded(RatedByCategoryTasks::loadRated(this, generation, ratedContents_));
}

void RatedByCategoryController::loadFailed(int generation, const QString& text) {
    if (generation != generation_) return;
    setErrorText(S::of()->errorGeneric(text));
    setLoading(false);
}

void RatedByCategoryController::ratedLoaded(int generation, QList<RatedContent> rated) {
    if (generation != generation_) return;
    rated_ = std::move(rated);
    // Ratings may be stored while no title comes back for them; no category names are requested
    // then.
    if (rated_.isEmpty()) {
        finish(generation);
        return;
    }
    // Both lists are asked at once; the page waits for both, or for the time-out, whichever comes first.
    auto ask = [this, generation](Source source, auto repository) {
        // A missing repository counts as having answered with no categories; otherwise the page
        // would wait for the time-out.
        if (!repository) {
            categoriesArrived(generation, source, {});
            return;
        }
        launchGuarded(RatedByCategoryTasks::loadCategories(this, generation, source,
                                                           [repository] { return repository->getCategories(); }));
    };
    ask(Source::vod, vod_);
    if (generation != generation_ || !loading_) return;
    ask(Source::series, series_);
    // An answer can come within the call itself: with both repositories missing, the second ask
    // has already finished the load and no timer is needed.
    if (generation != generation_ || !loading_) return;
    // The timer is not cancelled when the answers come first; it then finds loading_ false, or a
    // newer generation, and does nothing.
    clock_->singleShot(kCategoryTimeout, this, [this, generation] {
        if (generation != generation_ || !loading_) return;
        klog::line(QStringLiteral("[RatedByCategory] Category names timed out; cached names used"));
        finish(generation);
    });
}

void RatedByCategoryController::categoriesArrived(int generation, Source source, QList<Category> categories) {
    // The generation alone does not stop an answer that comes after the time-out, as it belongs to
    // the same load; loading_ does.
    if (generation != generation_ || !loading_) return;
    (source == Source::vod ? vodCategories_ : seriesCategories_) = std::move(categories);
    // The optionals tell "not answered yet" from "answered with an empty list", so an empty answer
    // also completes the pair.
    if (vodCategories_ && seriesCategories_) finish(generation);
}

void RatedByCategoryController::finish(int generation) {
    if (generation != generation_) return;
    // The provider's names first (a series category replaces a movie category of the same id), then the
    // cached names for the ids still without one.
    names_.clear();
    for (const auto* list : {&vodCategories_, &seriesCategories_})
        if (*list)
            for (const Category& category : **list) names_.insert(category.id, category.name);
    const std::optional<qint64> profile = HiddenCategories::activeProfile(*preferences_);
    for (const QString& key : {category_name_cache::kVodKey, category_name_cache::kSeriesKey}) {
        const QHash<QString, QString> cached = category_name_cache::read(*preferences_, key, profile);
        // Cached names only fill gaps, so an id found in both caches keeps the name under kVodKey,
        // which is read first. That is the reverse of the provider lists above, where the later
        // insert wins.
        for (auto it = cached.constBegin(); it != cached.constEnd(); ++it)
            if (!names_.contains(it.key())) names_.insert(it.key(), it.value());
    }
    setLoading(false);
    regroup();
}

void RatedByCategoryController::regroup() {
    // Read at each grouping, so a lock that engages while the page is open hides the titles at once.
    const QSet<QString> locked =
        preferences_ ? ExcludedCategories::current(*preferences_, parental_.get()).locked() : QSet<QString>();
    QList<RatedContent> shown;
    // rated_ itself keeps the locked titles, so they can return after unlocking without another
    // database read.
    for (const RatedContent& item : rated_)
        if (!locked.contains(item.categoryId)) shown.append(item);
    allGroups_ = CategoryGroup::groupByCategory(shown, names_, S::of()->unknownCategory());
    model_.setGroups(CategoryGroup::filtered(allGroups_, filter_));
    // Comes after allGroups_ and the model are updated, because totalCount is read from allGroups_
    // by whoever reacts to the signal.
    Q_EMIT groupsChanged();
}

void RatedByCategoryController::setLoading(bool loading) {
    if (loading_ == loading) return;
    loading_ = loading;
    Q_EMIT loadingChanged();
}

void RatedByCategoryController::setErrorText(const QString& text) {
    if (errorText_ == text) return;
    errorText_ = text;
    Q_EMIT errorTextChanged();
}
