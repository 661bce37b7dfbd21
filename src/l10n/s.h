#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

// The interface texts of one language. One accessor per key of the catalogue: the keys without
// arguments are listed in s_keys.inc, the ones with arguments in s_messages.inc; each language's texts
// come from ":/l10n/i18n/<language>.json" (key -> text, ICU MessageFormat for texts with arguments).
// A text missing in a language is the French one.
class S {
public:
    // The language must be one of the twelve (see lookupS).
    explicit S(QString localeName);

    const QString& localeName() const { return localeName_; }

    // The text of `key` in this language, the French text when this language lacks it, else the key.
    QString text(const QString& key) const;
    // The text of a key with arguments, built from its pattern with the named arguments.
    QString message(const QString& key, const QVariantMap& args) const;

    // The object of the interface language the application installed (French before it installs one, or
    // when the installed locale is not one of the twelve).
    static std::shared_ptr<const S> of();

    // The interface language is the process's, like a translator installed in the application: the theme
    // manager installs its locale (as stored, unchecked) whenever it loads or changes it.
    static void useLanguage(QString locale);
    static QString installedLanguage();

    // Replaces the texts of a language for the rest of the run (tests).
    static void installCatalogue(const QString& language, QHash<QString, QString> texts);
    static void reloadCatalogue(const QString& language);

#define KRV_S_TEXT(key)                                                                                                \
    QString key() const { return text(QStringLiteral(#key)); }
#define KRV_S_TEXT_AS(accessor, key)                                                                                   \
    QString accessor() const { return text(QStringLiteral(#key)); }
#define KRV_S_MESSAGE1(key, T1, a1)                                                                                    \
    QString key(T1 a1) const { return message(QStringLiteral(#key), {{QStringLiteral(#a1), a1}}); }
#define KRV_S_MESSAGE2(key, T1, a1, T2, a2)                                                                            \
    QString key(T1 a1, T2 a2) const {                                                                                  \
        return message(QStringLiteral(#key), {{QStringLiteral(#a1), a1}, {QStringLiteral(#a2), a2}});                  \
    }
#define KRV_S_MESSAGE3(key, T1, a1, T2, a2, T3, a3)                                                                    \
    QString key(T1 a1, T2 a2, T3 a3) const {                                                                           \
        return message(QStringLiteral(#key),                                                                           \
                       {{QStringLiteral(#a1), a1}, {QStringLiteral(#a2), a2}, {QStringLiteral(#a3), a3}});             \
    }
#include "l10n/s_keys.inc"
#include "l10n/s_messages.inc"
#undef KRV_S_TEXT
#undef KRV_S_TEXT_AS
#undef KRV_S_MESSAGE1
#undef KRV_S_MESSAGE2
#undef KRV_S_MESSAGE3

private:
    QString localeName_;
    const QHash<QString, QString>* texts_;
    const QHash<QString, QString>* french_;
};

// Raised by lookupS for a language outside the twelve.
class UnsupportedLocaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The object of a locale's language (country and script ignored, deprecated codes replaced).
std::shared_ptr<const S> lookupS(const QString& locale);

// The catalogue keys known to the code, in list order, with the argument names of each message.
struct SKeyInfo {
    QString key;
    QStringList arguments; // empty for a plain text
};
const QList<SKeyInfo>& sKeys();
