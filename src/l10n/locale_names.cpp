/*
 * Reduces a locale to a bare language code and checks it against the interface languages. The
 * other functions go through canonicalLanguageCode(), so differently spelled locales compare
 * alike.
 */
#include "l10n/locale_names.h"

#include <unicode/locid.h>

const QStringList& supportedLanguageCodes() {
    static const QStringList codes{"ar", "de", "en", "es", "fr", "it", "ja", "nl", "pt", "ru", "tr", "zh"};
    return codes;
}

QString canonicalLanguageCode(const QString& locale) {
    QString id = locale.trimmed();
    // Both separators are accepted: "pt-BR" becomes "pt_BR" and ends as "pt".
    id.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (id.isEmpty()) return {};
    const QByteArray raw = id.toLatin1();
    const icu::Locale canonical = icu::Locale::createCanonical(raw.constData());
    const QString language = QString::fromLatin1(canonical.getLanguage()).toLower();
    if (!language.isEmpty()) return language;
    // When ICU yields no language, the text before the first underscore stands in.
    return id.section(QLatin1Char('_'), 0, 0).toLower();
}

bool isSupportedLanguage(const QString& locale) {
    return supportedLanguageCodes().contains(canonicalLanguageCode(locale));
}

QString resolveInterfaceLanguage(const QString& locale) {
    const QString code = canonicalLanguageCode(locale);
    // Blank input gives an empty code, which is not in the list and so ends as "fr".
    return supportedLanguageCodes().contains(code) ? code : QStringLiteral("fr");
}
