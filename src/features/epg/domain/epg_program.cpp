/*
 * Judges a programme against the time of the Clock it is handed, and gives it a text form and a
 * hash in step with its equality.
 */
#include "features/epg/domain/epg_program.h"

#include "platform/clock.h"

#include <algorithm>

bool EpgProgram::isNowPlaying(const Clock& clock) const {
    const QDateTime now = clock.now();
    return now > startTime && now < endTime;
}

double EpgProgram::progressRatio(const Clock& clock) const {
    const QDateTime now = clock.now();
    if (now < startTime) return 0.0;
    if (now > endTime) return 1.0;
    const qint64 duration = startTime.secsTo(endTime);
    // Start and end within the same second give 0 here, which must not reach the division. From
    // 20:00 to 21:00, 20:15 gives 900 / 3600 = 0.25.
    if (duration <= 0) return 0.0;
    const qint64 elapsed = startTime.secsTo(now);
    return std::clamp(double(elapsed) / double(duration), 0.0, 1.0);
}

QString EpgProgram::toString() const {
    return QStringLiteral("EpgProgram(channelId: ") + channelId + QStringLiteral(", title: ") + title +
           QStringLiteral(", description: ") + description.value_or(QStringLiteral("null")) +
           QStringLiteral(", startTime: ") + startTime.toString(Qt::ISODateWithMs) + QStringLiteral(", endTime: ") +
           endTime.toString(Qt::ISODateWithMs) + QLatin1Char(')');
}

size_t qHash(const EpgProgram& program, size_t seed) noexcept {
    // The has_value() flag tells a missing description from an empty one, which value_or() makes
    // alike.
    return qHashMulti(seed, program.channelId, program.title, program.description.value_or(QString()),
                      program.description.has_value(), program.startTime, program.endTime);
}
