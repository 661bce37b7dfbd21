/*
 * Turns a phase into text, and a finished measurement into one line of four fields and back.
 * deserialize parses every field before it decides, and one bad field rejects the whole line, so a
 * caller never gets a half-filled result.
 */
#include "core/services/speed_test_result.h"

#include <QLocale>
#include <QStringList>

QString toString(SpeedTestPhase phase) {
    switch (phase) {
    case SpeedTestPhase::idle: return QStringLiteral("SpeedTestPhase.idle");
    case SpeedTestPhase::ping: return QStringLiteral("SpeedTestPhase.ping");
    case SpeedTestPhase::download: return QStringLiteral("SpeedTestPhase.download");
    case SpeedTestPhase::jitter: return QStringLiteral("SpeedTestPhase.jitter");
    case SpeedTestPhase::done: return QStringLiteral("SpeedTestPhase.done");
    }
    return {};
}

QString SpeedTestResult::serialize() const {
    // The shortest digits that read back as the same double, so a round trip loses nothing; a
    // whole number such as 50 gets ".0" below.
    QString speed = QString::number(downloadMbps, 'f', QLocale::FloatingPointShortest);
    if (!speed.contains('.')) speed += QStringLiteral(".0");
    return QString::number(ping) + '|' + speed + '|' + QString::number(jitter) + '|' +
           timestamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<SpeedTestResult> SpeedTestResult::deserialize(const QString& text) {
    const QStringList parts = text.split('|');
    if (parts.size() != 4) return std::nullopt;
    bool pingOk = false, speedOk = false, jitterOk = false;
    SpeedTestResult r;
    r.ping = parts[0].toInt(&pingOk);
    r.downloadMbps = parts[1].toDouble(&speedOk);
    r.jitter = parts[2].toInt(&jitterOk);
    QString stamp = parts[3];
    // Up to microseconds may be written; the clock keeps milliseconds.
    const qsizetype dot = stamp.indexOf('.');
    if (dot >= 0) {
        qsizetype end = dot + 1;
        while (end < stamp.size() && stamp[end].isDigit()) ++end;
        // For ".123456" the six digits exceed three, so three are removed from dot + 4, leaving
        // ".123". Text after the digits, such as a zone, stays.
        if (end - dot - 1 > 3) stamp.remove(dot + 4, end - dot - 4);
    }
    r.timestamp = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    if (!pingOk || !speedOk || !jitterOk || !r.timestamp.isValid()) return std::nullopt;
    return r;
}
