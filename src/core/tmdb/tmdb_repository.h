#pragma once

#include "core/tmdb/tmdb_content_info.h"
#include "core/tmdb/tmdb_person.h"
#include "core/tmdb/tmdb_person_credit.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class TmdbDatasource;

using TmdbPersonDetails = std::pair<TmdbPerson, QList<TmdbPersonCredit>>;

// Turns a title into its TMDB score and cast, and a person id into the person and their credits, and
// keeps every answer for the run. Failures never reach the screens: they are logged ("[TMDB] Error
// fetching …", the token masked) and answer nothing, and nothing is kept, so the next call asks again.
// Without a token every lookup answers nothing at once.
class TmdbRepository {
public:
    explicit TmdbRepository(std::shared_ptr<TmdbDatasource> datasource);

    QCoro::Task<std::optional<TmdbContentInfo>> getMovieInfo(QString title);
    QCoro::Task<std::optional<TmdbContentInfo>> getTvShowInfo(QString name);
    QCoro::Task<std::optional<TmdbPersonDetails>> getPersonDetails(qint64 personId);

    // The key both title caches use: lower-cased, then trimmed.
    static QString cacheKey(const QString& title) { return title.toLower().trimmed(); }

private:
    std::shared_ptr<TmdbDatasource> datasource_;
    QHash<QString, TmdbContentInfo> movies_;
    QHash<QString, TmdbContentInfo> series_;
    QHash<qint64, TmdbPersonDetails> persons_;
};
