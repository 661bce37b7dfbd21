#pragma once

#include "core/catalogue/category.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <functional>
#include <optional>

// The three catalogues whose categories the settings list: live, movies, series, in that order.
// Each loader returns the catalogue's categories in provider order or throws.
struct CategorySources {
    using Load = std::function<QCoro::Task<QList<Category>>()>;
    Load live;
    Load movies;
    Load series;

    // The three lists, loaded one after the other (live, movies, series); the first failure is thrown.
    // The sources come by value: the caller may be gone before the last load ends.
    static QCoro::Task<std::array<QList<Category>, 3>> loadAll(CategorySources sources);
    // The same, with a failure logged under `what` and given as no lists.
    static QCoro::Task<std::optional<std::array<QList<Category>, 3>>> tryLoadAll(CategorySources sources, QString what);
};
