#pragma once

#include "core/database/tables.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class AppDatabase;

// The stored series' own operations.
class SeriesLocalDatasource {
public:
    explicit SeriesLocalDatasource(std::shared_ptr<AppDatabase> database);

    // Flips the stored flag; a series without a row stays without one.
    QCoro::Task<> toggleFavorite(QString id);
    // The rows outside `excluded` whose name is LIKE "%query%", by name.
    QCoro::Task<QList<SeriesItemData>> search(QString query, QSet<QString> excluded = {});

private:
    std::shared_ptr<AppDatabase> database_;
};
