/*
 * Sorts category names by language and by genre through fixed, ordered tables. Both detections
 * upper-case the name first and return the first table entry that matches, so table order settles
 * names that fit several entries. Language tags must stand apart from the text around them, while
 * genre words may match inside longer words. Both fall back to "Autre".
 */
#include "core/utils/language_detector.h"

#include <QList>
#include <QStringList>

#include <utility>

QString LanguageDetector::detectLanguage(const QString& categoryName) {
    const QString upper = categoryName.toUpper();
    // Tested before the tags and anywhere in the name, so "FR MULTI" gives "VOSTFR" and not "FR".
    if (upper.contains(u"VOSTFR") || upper.contains(u"MULTI")) return QStringLiteral("VOSTFR");
    static const QStringList tags{
        QStringLiteral("FR"), QStringLiteral("EN"), QStringLiteral("AR"), QStringLiteral("DE"), QStringLiteral("ES"),
        QStringLiteral("PT"), QStringLiteral("IT"), QStringLiteral("TR"), QStringLiteral("NL"), QStringLiteral("RU")};
    // The order of the list decides, not the position in the name: "EN | FR" gives "FR".
    for (const QString& tag : tags) {
        if (_matchesLanguageTag(upper, tag)) return tag;
    }
    return QStringLiteral("Autre");
}

// Expects an upper-case name, as the comparison is case-sensitive. The tag must be bounded by
// spaces, bars or the ends of the name, so "FR| SPORT" matches "FR" but "FRANCE" does not.
bool LanguageDetector::_matchesLanguageTag(const QString& upperName, const QString& tag) {
    // Each form below contains the tag, so this changes no result and spares building the strings
    // for most tags.
    if (!upperName.contains(tag)) return false;
    const QString bar = QStringLiteral("|");
    const QString space = QStringLiteral(" ");
    return upperName.contains(bar + tag + bar) || upperName.contains(space + tag + space) ||
           upperName.startsWith(tag + space) || upperName.startsWith(tag + bar) || upperName.endsWith(space + tag) ||
           upperName.endsWith(bar + tag) || upperName == tag;
}

// A tag without a label is returned as its own label, so the caller gets back what it passed in.
QString LanguageDetector::languageLabel(const QString& tag) {
    static const QList<std::pair<QString, QString>> labels{
        {QStringLiteral("FR"), QStringLiteral("Français")},  {QStringLiteral("VOSTFR"), QStringLiteral("VOSTFR")},
        {QStringLiteral("EN"), QStringLiteral("Anglais")},   {QStringLiteral("AR"), QStringLiteral("Arabe")},
        {QStringLiteral("DE"), QStringLiteral("Allemand")},  {QStringLiteral("ES"), QStringLiteral("Espagnol")},
        {QStringLiteral("PT"), QStringLiteral("Portugais")}, {QStringLiteral("IT"), QStringLiteral("Italien")},
        {QStringLiteral("TR"), QStringLiteral("Turc")},      {QStringLiteral("NL"), QStringLiteral("Néerlandais")},
        {QStringLiteral("RU"), QStringLiteral("Russe")},     {QStringLiteral("Autre"), QStringLiteral("Autre")}};
    for (const auto& [t, label] : labels) {
        if (t == tag) return label;
    }
    return tag;
}

// Words match by containment: "DOCU" also covers "Documentaires", and "CINÉ" catches "Cinéma",
// which the unaccented "CINEMA" would miss. Rule order matters: "Film documentaire" is "Films",
// since that rule comes before "DOCU". New words must be written in upper case to match.
QString LanguageDetector::detectGenre(const QString& categoryName) {
    static const QList<std::pair<QStringList, QString>> rules{
        {{QStringLiteral("SPORT")}, QStringLiteral("Sport")},
        {{QStringLiteral("NEWS"), QStringLiteral("INFO")}, QStringLiteral("News")},
        {{QStringLiteral("FILM"), QStringLiteral("MOVIE"), QStringLiteral("CINEMA"), QStringLiteral("CINÉ")},
         QStringLiteral("Films")},
        {{QStringLiteral("SERIES"), QStringLiteral("SÉRIE"), QStringLiteral("SERIE")}, QStringLiteral("Séries")},
        {{QStringLiteral("DOCU")}, QStringLiteral("Documentaire")},
        {{QStringLiteral("ENFANT"), QStringLiteral("KIDS"), QStringLiteral("CARTOON"), QStringLiteral("JEUNESSE")},
         QStringLiteral("Enfants")},
        {{QStringLiteral("MUSIC"), QStringLiteral("MUSIQUE")}, QStringLiteral("Musique")},
        {{QStringLiteral("DIVERTISSEMENT"), QStringLiteral("ENTERTAINMENT")}, QStringLiteral("Divertissement")},
        {{QStringLiteral("CUISINE"), QStringLiteral("FOOD")}, QStringLiteral("Cuisine")},
        {{QStringLiteral("NATURE"), QStringLiteral("DISCOVERY")}, QStringLiteral("Nature")},
        {{QStringLiteral("RADIO")}, QStringLiteral("Radio")}};
    const QString upper = categoryName.toUpper();
    for (const auto& [words, genre] : rules) {
        for (const QString& word : words) {
            if (upper.contains(word)) return genre;
        }
    }
    return QStringLiteral("Autre");
}
