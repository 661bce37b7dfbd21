#pragma once

#include "core/catalogue/vod_item.h"
#include "core/database/tables.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;

// The stored movies' own operations.
class VodLocalDatasource {
public:
    explicit VodLocalDatasource(std::shared_ptr<AppDatabase> database);

    // Flips the stored flag; a movie without a row stays without one.
    QCoro::Task<> toggleFavorite(QString id);
    // The rows outside `excluded` whose name is LIKE "%query%", by name.
    QCoro::Task<QList<VodItemData>> search(QString query, QSet<QString> excluded = {});
    // Cover, duration, plot, rating and year of `item` into the row of `id` (never its address).
    QCoro::Task<> updateVodDetail(QString id, VodItem item);
    QCoro::Task<std::optional<qint64>> getLastPosition(QString id);
    QCoro::Task<> clearLastPositions();

private:
    std::shared_ptr<AppDatabase> database_;
};
