#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Local date and time as ISO-8601 text without a zone ("2025-10-26T02:30:00.000"), the form stored
// records keep. Years outside 0..9999 take a sign and six digits, so every instant a millisecond clock
// holds reads back.
namespace local_time_text {

QString format(const QDateTime& time);

// ISO-8601 date, optional time (seconds and fraction optional) and optional zone ("Z", "+02", "+02:00").
// Without a zone the text is a local time: in the hour repeated when clocks go back it is the first of
// the two instants, in the hour skipped when they go forward it is read with the offset before the change.
std::optional<QDateTime> parse(const QString& text);

} // namespace local_time_text
