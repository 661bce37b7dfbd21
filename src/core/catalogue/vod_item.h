#pragma once

#include <QString>

#include <optional>

// A movie of the catalogue. A stored movie's `streamUrl` holds "{cred}" in place of the credentials; the
// detail's address holds them in clear and lives in memory only. The text form masks them either way.
struct VodItem {
    QString id;
    QString name;
    QString streamUrl;
    std::optional<QString> coverUrl;
    QString categoryId;
    QString containerExtension;
    std::optional<double> rating;
    std::optional<QString> plot;
    std::optional<QString> director;
    std::optional<QString> cast;
    std::optional<QString> genre;
    std::optional<qint64> releaseYear;
    std::optional<qint64> durationSecs;
    bool isFavorite = false;
    qint64 lastPosition = 0;

    bool operator==(const VodItem&) const = default;

    QString toString() const;
};

size_t qHash(const VodItem& item, size_t seed = 0) noexcept;
