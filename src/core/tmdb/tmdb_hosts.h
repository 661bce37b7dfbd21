#pragma once

#include <QString>

namespace tmdb_hosts {

// "https://" + host for a host setting ("api.themoviedb.org", "127.0.0.1:8443"), or nothing when the
// setting is empty or names another scheme or a path: TMDB is only ever reached over https.
QString httpsBase(const QString& setting);

} // namespace tmdb_hosts
