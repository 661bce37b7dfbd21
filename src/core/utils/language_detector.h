#pragma once

#include <QString>

// Reads the language tag and the genre out of a category name.
class LanguageDetector {
public:
    static QString detectLanguage(const QString& categoryName);
    static QString languageLabel(const QString& tag);
    static QString detectGenre(const QString& categoryName);
    static bool _matchesLanguageTag(const QString& upperName, const QString& tag);
};
