#include "l10n/date_format.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QDateTime>
#include <QTimeZone>

#include <memory>

QString formatLocalDate(const QDate& date, const QString& pattern, const QString& language) {
    if (!date.isValid()) return {};
    UErrorCode status = U_ZERO_ERROR;
    // "@numbers=latn" keeps Western digits where the language's default numbering system differs.
    const icu::Locale locale((language.toStdString() + "@numbers=latn").c_str());
    const icu::UnicodeString icuPattern(reinterpret_cast<const char16_t*>(pattern.utf16()), int32_t(pattern.size()));
    icu::SimpleDateFormat format(icuPattern, locale, status);
    if (U_FAILURE(status)) return date.toString(QStringLiteral("d MMM yyyy"));
    // The date is a calendar date, not an instant: written at noon UTC in a UTC calendar, whatever the
    // process's time zone, so ICU and Qt cannot disagree on the day.
    std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    format.setTimeZone(*utc);
    const QDateTime noon(date, QTime(12, 0), QTimeZone::utc());
    icu::UnicodeString out;
    format.format(UDate(noon.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QString formatLocalDateSkeleton(const QDate& date, const QString& skeleton, const QString& language) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale((language.toStdString() + "@numbers=latn").c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return formatLocalDate(date, skeleton, language);
    const icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString(reinterpret_cast<const char16_t*>(skeleton.utf16()), int32_t(skeleton.size())), status);
    if (U_FAILURE(status)) return formatLocalDate(date, skeleton, language);
    return formatLocalDate(date, QString(reinterpret_cast<const QChar*>(pattern.getBuffer()), pattern.length()),
                           language);
}
