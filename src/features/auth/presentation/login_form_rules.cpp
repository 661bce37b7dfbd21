/*
 * Checks what was typed in the sign-in forms and builds the events sent from them. The checks
 * return the first rule broken and change nothing; the builders trim the text and complete the
 * address but check nothing, so a caller runs the checks first.
 */
#include "features/auth/presentation/login_form_rules.h"

#include <QUrl>

using FieldError = LoginFormRules::FieldError;

FieldError LoginFormRules::required(const QString& text) {
    return text.trimmed().isEmpty() ? FieldError::required : FieldError::none;
}

FieldError LoginFormRules::serverAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return FieldError::required;
    // A missing scheme is no error: withScheme adds one later, so host:8080 passes here.
    if (!trimmed.contains(QLatin1String("://"))) return FieldError::none;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return FieldError::httpOnly;
    return FieldError::none;
}

FieldError LoginFormRules::playlistAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return FieldError::required;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return FieldError::invalidUrl;
    return FieldError::none;
}

QString LoginFormRules::withScheme(const QString& url, const QString& scheme) {
    const QString trimmed = url.trimmed();
    // The letter case of the scheme does not matter: "HTTP://host" must not become "http://HTTP://host".
    if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return trimmed;
    return scheme + QLatin1String("://") + trimmed;
}

AuthXtreamProfileAdded LoginFormRules::xtream(const QString& name, const QString& url, const QString& username,
                                              const QString& password) {
    // The password is the one field left untrimmed, as spaces may belong to it.
    return {name.trimmed(), withScheme(url, QStringLiteral("http")), username.trimmed(), password};
}

AuthFastOgtProfileAdded LoginFormRules::fastOgt(const QString& name, const QString& url, const QString& username,
                                                const QString& password) {
    return {name.trimmed(), withScheme(url, QStringLiteral("https")), username.trimmed(), password};
}

AuthM3UProfileAdded LoginFormRules::m3u(const QString& name, const QString& url) {
    return {name.trimmed(), url.trimmed()};
}
