#pragma once

#include <QDate>
#include <QString>

// A calendar date written with an ICU date pattern ("d MMM yyyy") in an interface language: month and
// day names of that language, digits always Western (as in every other number the interface shows).
QString formatLocalDate(const QDate& date, const QString& pattern, const QString& language);
