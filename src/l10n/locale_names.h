#pragma once

#include <QString>
#include <QStringList>

// The twelve interface languages, in the order of lookup and of the list given to the toolkit.
const QStringList& supportedLanguageCodes();

// The language part of a locale after the standard replacement of deprecated codes:
// "fr_CA" -> "fr", "zh_Hant" -> "zh", "iw" -> "he", "in" -> "id". Empty for an empty input.
QString canonicalLanguageCode(const QString& locale);

// True when the canonical language code is one of the twelve.
bool isSupportedLanguage(const QString& locale);

// The language to show for a stored locale: its canonical code when supported, else "fr".
QString resolveInterfaceLanguage(const QString& locale);
