#pragma once

#include "core/catalogue/category.h"
#include "core/catalogue/vod_item.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class RefreshProgress;

// The movie catalogue of the active provider profile (or the demo's). Lists come from the local database,
// 50 a page; the provider is asked to refresh it and for a detail. Reads that take `excluded` leave out
// the movies of those category ids, which the caller decides. Errors are thrown as they come.
class VodRepository {
public:
    static constexpr int kPageSize = 50;

    virtual ~VodRepository() = default;

    virtual QCoro::Task<QList<Category>> getCategories() = 0;
    // At most 50 whatever `limit` says.
    virtual QCoro::Task<QList<VodItem>> getVodItemsPaginated(std::optional<QString> categoryId, int limit, int offset,
                                                             QSet<QString> excluded = {}) = 0;
    virtual QCoro::Task<> refreshVodItems(std::optional<QString> categoryId) = 0;
    // What the running refresh has received and stored, for a screen with nothing stored yet; none when
    // the repository does not tell.
    virtual std::shared_ptr<RefreshProgress> refreshProgress() { return nullptr; }
    virtual QCoro::Task<VodItem> getVodDetail(QString id) = 0;
    virtual QCoro::Task<QList<VodItem>> search(QString query, QSet<QString> excluded = {}) = 0;
    virtual QCoro::Task<> toggleFavorite(QString id) = 0;
    // Where the stored movie was left, in seconds; none when no stored movie has that id.
    virtual QCoro::Task<std::optional<qint64>> getLastPosition(QString id) = 0;
    // Forgets where every stored movie was left (the settings' reset of the viewing progress).
    virtual QCoro::Task<> clearLastPositions() = 0;
};
