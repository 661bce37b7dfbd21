#pragma once

#include <QDate>
#include <QString>

// A calendar date written with an ICU date pattern ("d MMM yyyy") in an interface language: month and
// day names of that language, digits always Western (as in every other number the interface shows).
QString formatLocalDate(const QDate& date, const QString& pattern, const QString& language);

// The same with the language's own pattern for an ICU skeleton ("yMMMMEEEEd": weekday, day, month and year
// in the order and words of that language).
QString formatLocalDateSkeleton(const QDate& date, const QString& skeleton, const QString& language);
