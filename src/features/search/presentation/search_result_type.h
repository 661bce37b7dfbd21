#pragma once

#include <QString>

// The kind of a search result row.
enum class SearchResultType { channel, vod, series };

QString toString(SearchResultType type); // "SearchResultType.channel", ...
