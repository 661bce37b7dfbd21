#pragma once

#include <QString>

#include <optional>

// A series of the catalogue; it has no address of its own, its episodes have.
struct Series {
    QString id;
    QString name;
    std::optional<QString> coverUrl;
    QString categoryId;
    std::optional<double> rating;
    std::optional<QString> plot;
    std::optional<QString> director;
    std::optional<QString> cast;
    std::optional<QString> genre;
    std::optional<qint64> releaseYear;
    bool isFavorite = false;

    bool operator==(const Series&) const = default;

    QString toString() const;
};

size_t qHash(const Series& series, size_t seed = 0) noexcept;
