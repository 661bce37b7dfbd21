#pragma once

#include "core/network/http_types.h"

#include <QString>

#include <chrono>

// The ceilings of what a provider may send, about ten times the largest real panel's answer (227,607 channels
// and 1,039 categories: 48 MB and 0.1 MB of JSON, received in well under a minute): a server that keeps
// sending (filler, an endless body) is refused there with nothing written, instead of being read until memory
// runs out. A whole list (channels, movies, series, a playlist, a portal's list) may weigh 480 MiB and take 10
// minutes; any other answer (categories, a detail, a guide) 16 MiB and 2 minutes.
namespace answer_ceiling {
inline constexpr qint64 kListBytes = qint64(480) << 20;
inline constexpr std::chrono::milliseconds kListTime = std::chrono::minutes(10);
inline constexpr qint64 kOtherBytes = RequestOptions::kSmallAnswerBytes;
inline constexpr std::chrono::milliseconds kOtherTime = RequestOptions::kSmallAnswerTime;

inline RequestOptions forList(RequestOptions options = {}) {
    options.maxBodyBytes = kListBytes;
    options.totalTimeout = kListTime;
    return options;
}
inline RequestOptions forOther(RequestOptions options = {}) {
    options.maxBodyBytes = kOtherBytes;
    options.totalTimeout = kOtherTime;
    return options;
}
} // namespace answer_ceiling

// An answer listing more entries than any real provider has is filler that would bury the catalogue and fill
// the disk. Past `ceiling` it is refused before anything is written: the refusal is logged under `logTag` and
// thrown as a ServerException without status, which screens tell as an invalid answer; `entries` names what
// is counted in the exception's text ("chaînes", "films"...).
void refuseOversizedAnswer(const QString& logTag, const QString& entries, qsizetype count, qsizetype ceiling);
