#pragma once

#include <QString>

// A catalogue category of live TV, movies or series.
struct Category {
    QString id;
    QString name;

    bool operator==(const Category&) const = default;

    QString toString() const {
        return QStringLiteral("Category(id: ") + id + QStringLiteral(", name: ") + name + QLatin1Char(')');
    }
};
