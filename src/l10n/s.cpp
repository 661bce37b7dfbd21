/*
 * Serves the interface texts from per-language catalogues that are read from resources on first
 * use and then shared. S::of() resolves the installed locale to a supported language and builds a
 * light object pointing at that catalogue and at the French one. Lookups try the language first,
 * then French, and finally return the key itself. Messages with arguments also pass through
 * formatMessage().
 */
#include "l10n/s.h"

#include "l10n/locale_names.h"
#include "l10n/message_format.h"
#include "platform/log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

// Must stay a container whose entries keep their address when others are added, as std::map does:
// S objects hold pointers to the mapped values.
std::map<QString, QHash<QString, QString>>& loadedCatalogues() {
    static std::map<QString, QHash<QString, QString>> loaded;
    return loaded;
}

// An absent file or unparsable JSON gives an empty catalogue, and values that are not strings are
// skipped; lookups then fall through to French.
QHash<QString, QString> readCatalogue(const QString& language) {
    QHash<QString, QString> texts;
    QFile file(QStringLiteral(":/l10n/i18n/%1.json").arg(language));
    if (file.open(QIODevice::ReadOnly)) {
        const auto object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto v = object.begin(); v != object.end(); ++v)
            if (v.value().isString()) texts.insert(v.key(), v.value().toString());
    }
    return texts;
}

const QHash<QString, QString>& catalogue(const QString& language) {
    auto& loaded = loadedCatalogues();
    auto it = loaded.find(language);
    // An empty result is cached too, so the resource is not read again until reloadCatalogue().
    if (it == loaded.end()) it = loaded.emplace(language, readCatalogue(language)).first;
    return it->second;
}

// The locale the application installed, as stored; resolved at each S::of().
QString& installedLocale() {
    static QString locale = QStringLiteral("fr");
    return locale;
}

} // namespace

// The catalogue is looked up by the member because the parameter has been moved from, so
// localeName_ must be declared before texts_.
S::S(QString localeName)
    : localeName_(std::move(localeName)), texts_(&catalogue(localeName_)), french_(&catalogue(QStringLiteral("fr"))) {}

void S::installCatalogue(const QString& language, QHash<QString, QString> texts) {
    // Objects made earlier keep pointing at the map entry, which is replaced in place.
    loadedCatalogues()[language] = std::move(texts);
}

void S::reloadCatalogue(const QString& language) { loadedCatalogues()[language] = readCatalogue(language); }

QString S::text(const QString& key) const {
    if (const auto it = texts_->constFind(key); it != texts_->constEnd()) return *it;
    if (const auto it = french_->constFind(key); it != french_->constEnd()) return *it;
    return key;
}

QString S::message(const QString& key, const QVariantMap& args) const {
    QString pattern;
    QString language = localeName_;
    if (const auto it = texts_->constFind(key); it != texts_->constEnd()) {
        pattern = *it;
    } else if (const auto fr = french_->constFind(key); fr != french_->constEnd()) {
        // A French fallback text chooses its plural form by the French rule.
        pattern = *fr;
        language = QStringLiteral("fr");
    } else {
        return key;
    }
    return formatMessage(pattern, language, args);
}

// Changes only what later S::of() calls resolve; an object already handed out keeps its language.
void S::useLanguage(QString locale) { installedLocale() = std::move(locale); }

QString S::installedLanguage() { return installedLocale(); }

// Resolving first means lookupS() gets a supported code and does not throw here: "pt_BR" gives
// "pt", and an unsupported "sv" gives "fr".
std::shared_ptr<const S> S::of() { return lookupS(resolveInterfaceLanguage(installedLocale())); }

std::shared_ptr<const S> lookupS(const QString& locale) {
    const QString code = canonicalLanguageCode(locale);
    if (!supportedLanguageCodes().contains(code))
        throw UnsupportedLocaleError("S.delegate failed to load unsupported locale \"" + locale.toStdString() +
                                     "\". This is likely an issue with the localizations generation tool. "
                                     "Please check the list of languages in the catalogue configuration.");
    return std::make_shared<const S>(code);
}

// Builds the key list once by expanding the two included lists with macros that turn each entry
// into its key and argument names. The accessor and the argument types are dropped. A new entry
// form in those lists needs a matching macro here, and its #undef below.
const QList<SKeyInfo>& sKeys() {
    static const QList<SKeyInfo> keys = [] {
        QList<SKeyInfo> list;
#define KRV_S_TEXT(key) list.append({QStringLiteral(#key), {}});
#define KRV_S_TEXT_AS(accessor, key) list.append({QStringLiteral(#key), {}});
#define KRV_S_MESSAGE1(key, T1, a1) list.append({QStringLiteral(#key), {QStringLiteral(#a1)}});
#define KRV_S_MESSAGE2(key, T1, a1, T2, a2)                                                                            \
    list.append({QStringLiteral(#key), {QStringLiteral(#a1), QStringLiteral(#a2)}});
#define KRV_S_MESSAGE3(key, T1, a1, T2, a2, T3, a3)                                                                    \
    list.append({QStringLiteral(#key), {QStringLiteral(#a1), QStringLiteral(#a2), QStringLiteral(#a3)}});
#include "l10n/s_keys.inc"
#include "l10n/s_messages.inc"
#undef KRV_S_TEXT
#undef KRV_S_TEXT_AS
#undef KRV_S_MESSAGE1
#undef KRV_S_MESSAGE2
#undef KRV_S_MESSAGE3
        return list;
    }();
    return keys;
}
