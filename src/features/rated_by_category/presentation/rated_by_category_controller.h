#pragma once

#include "core/catalogue/category.h"
#include "features/rated_by_category/domain/category_group.h"
#include "features/rated_by_category/presentation/category_group_list_model.h"
#include "shared/wiring.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

class ParentalControl;

class Clock;
class PreferencesStore;
class RatedContentRepository;
class SeriesRepository;
class VodRepository;

// The side of the rated-by-category page: every title the user rated with the thumbs that the catalogue still
// holds, grouped by category (names from the provider, else the cached names, else "unknown"), best average
// first, and the rating filter. It loads once per page; a failing database read shows the error view, whose
// retry loads again. The category requests never keep the page loading: a failure is absorbed and a request
// that has not answered after `kCategoryTimeout` is given up (its late answer is dropped). While parental
// control is locked the titles of the locked categories are left out, and a change of the lock regroups.
class RatedByCategoryController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    // Not empty when the load failed: the error view shows it.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)
    // The rating shown (2, 1, -1 or -2), or null for all of them.
    Q_PROPERTY(QVariant filter READ filter WRITE setFilter NOTIFY filterChanged FINAL)
    // Every rated title on the page, whatever the filter.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY groupsChanged FINAL)
    Q_PROPERTY(CategoryGroupListModel* groups READ groups CONSTANT FINAL)
public:
    static constexpr std::chrono::milliseconds kCategoryTimeout{10000};

    struct Dependencies {
        std::shared_ptr<PreferencesStore> preferences;
        std::shared_ptr<RatedContentRepository> rated;
        std::shared_ptr<VodRepository> vod;
        std::shared_ptr<SeriesRepository> series;
        // The system clock when empty.
        std::shared_ptr<Clock> clock;
        std::shared_ptr<ParentalControl> parental; // none: nothing locked
    };

    explicit RatedByCategoryController(QObject* parent = nullptr);
    ~RatedByCategoryController() override;

    // Tests give their own; a page made by QML asks for its own when it completes.
    void setDependencies(Dependencies dependencies);

    bool loading() const { return loading_; }
    QString errorText() const { return errorText_; }
    QVariant filter() const { return filter_ ? QVariant(*filter_) : QVariant(); }
    void setFilter(const QVariant& value);
    int totalCount() const { return CategoryGroup::countOf(allGroups_); }
    CategoryGroupListModel* groups() { return &model_; }
    // All groups of the page, unfiltered.
    const QList<CategoryGroup>& allGroups() const { return allGroups_; }

    Q_INVOKABLE void retry() { load(); }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void loadingChanged();
    void errorTextChanged();
    void filterChanged();
    void groupsChanged();

private:
    friend class RatedByCategoryTasks;
    enum class Source { vod, series };

    void load();
    void ratedLoaded(int generation, QList<RatedContent> rated);
    void loadFailed(int generation, const QString& text);
    void categoriesArrived(int generation, Source source, QList<Category> categories);
    void finish(int generation);
    void regroup();
    void setLoading(bool loading);
    void setErrorText(const QString& text);

    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<ParentalControl> parental_;
    std::shared_ptr<RatedContentRepository> ratedContents_;
    std::shared_ptr<VodRepository> vod_;
    std::shared_ptr<SeriesRepository> series_;
    std::shared_ptr<Clock> clock_;

    // Each load has its number: answers of an earlier load (or of given-up requests) are dropped.
    int generation_ = 0;
    QList<RatedContent> rated_;
    std::optional<QList<Category>> vodCategories_;
    std::optional<QList<Category>> seriesCategories_;
    QHash<QString, QString> names_;

    QList<CategoryGroup> allGroups_;
    std::optional<int> filter_;
    CategoryGroupListModel model_;
    bool loading_ = true;
    QString errorText_;
};

template <>
RatedByCategoryController::Dependencies wiredDependencies<RatedByCategoryController>();
