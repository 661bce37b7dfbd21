#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

class Clock;

// One programme of a channel's short guide, as the provider listed it (no check that it ends after it
// starts). Equal when all five fields are equal; times compare as instants.
struct EpgProgram {
    QString channelId;
    QString title;
    std::optional<QString> description;
    QDateTime startTime;
    QDateTime endTime;

    bool operator==(const EpgProgram&) const = default;

    // Strictly between the start and the end.
    bool isNowPlaying(const Clock& clock) const;
    // 0 before the start, 1 after the end, else the elapsed whole seconds over the duration's (0 when the
    // programme lasts no whole second).
    double progressRatio(const Clock& clock) const;

    QString toString() const;
};

size_t qHash(const EpgProgram& program, size_t seed = 0) noexcept;
