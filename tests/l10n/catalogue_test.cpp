// The message catalogues of the twelve interface languages, checked as data: every key present and
// non-empty everywhere, every pattern valid ICU MessageFormat that formats in its own language, and
// the texts whose wording carries behaviour (fixed French texts, product name, plural forms, argument
// order) as the product needs them. Formatting here goes through ICU itself so a catalogue fault shows
// up independently of the application's own formatter.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/msgfmt.h>
#include <unicode/unistr.h>

#include <map>
#include <vector>

namespace {

// Each code names a resource file, ar reading :/l10n/i18n/ar.json, and the loops below walk this
// list, so a language is checked only once its code stands here. French is in the list too, where
// the comparisons with the French text hold by themselves.
const QStringList kLanguages = {"ar", "de", "en", "es", "fr", "it", "ja", "nl", "pt", "ru", "tr", "zh"};

// Keys whose text these languages take from French.
const QStringList kFrenchTextKeys = {
    "greetingMorning",     "greetingAfternoon", "greetingEvening",   "guideTitle",
    "guideXtreamTitle",    "guideXtreamDesc",   "guideM3uTitle",     "guideM3uDesc",
    "guideStalkerTitle",   "guideStalkerDesc",  "guideUnknownTitle", "guideUnknownDesc",
    "guideUnknownTooltip", "guideSkip",         "sortDateAsc",       "sortDateDesc"};
// With the sixteen keys above this makes 64 texts that must equal the French ones. English must
// differ from French for the same keys, and the other languages are not held to either rule.
const QStringList kFrenchTextLanguages = {"ar", "ja", "ru", "zh"};

// Arguments that carry text rather than a number.
const QSet<QString> kTextArguments = {"episodeTitle",  "filePath", "profileName",    "errorText",
                                      "viewerName",    "date",     "programmeTitle", "startTime",
                                      "remainingTime", "title",    "receivedSize",   "totalSize"};

// Reads a catalogue from the resources on first use and serves it from a static map afterwards,
// since the tests ask for the same few objects thousands of times. The result is a copy, cheap
// because QJsonObject shares its data until it is changed.
QJsonObject catalogue(const QString& language) {
    static std::map<QString, QJsonObject> cache;
    auto it = cache.find(language);
    if (it != cache.end()) return it->second;
    QFile file(QStringLiteral(":/l10n/i18n/%1.json").arg(language));
    // A file that cannot be opened gives an empty object with no failure recorded here and nothing
    // cached. Lookups in it then yield empty texts, and EveryLanguageHasEveryKeyWithANonEmptyText
    // is where the missing language is named.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // EXPECT is needed because ASSERT can only be used in a function returning void. After a parse
    // error the document is empty, so an empty object is cached below and the failure is recorded
    // once, by whichever test asks first.
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << language.toStdString() << ": " << error.errorString().toStdString();
    return cache.emplace(language, doc.object()).first->second;
}

// A missing key and a value that is not a string both come back as an empty QString, so an empty
// result does not tell the two apart.
QString text(const QString& language, const QString& key) { return catalogue(language).value(key).toString(); }

// Both classes hold UTF-16, so the units are copied as they are and only the types change. The
// length is in code units, not characters: a character outside the basic plane counts as two on
// both sides.
icu::UnicodeString toIcu(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}
QString fromIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// Names of the arguments of a pattern ({name} and {name, type, ...}), in order of first use.
QStringList argumentNames(const QString& pattern) {
    // A name begins after an opening brace with a letter and must be followed by a comma or the
    // closing brace. In {count, plural, one {# jour} other {# jours}} only count is found: the
    // inner braces are followed by #, which cannot begin a name.
    static const QRegularExpression re(QStringLiteral("\\{\\s*([A-Za-z]\\w*)\\s*[,}]"));
    QStringList names;
    for (auto it = re.globalMatch(pattern); it.hasNext();) {
        const QString name = it.next().captured(1);
        // The same argument may appear in several plural branches; it is listed once, at the place
        // of its first use, which is what makes first() below a stable choice of the count.
        if (!names.contains(name)) names << name;
    }
    return names;
}

// The French pattern alone decides whether a key is a message. An unknown key reads as empty text,
// has no arguments and so counts as plain text.
bool isMessage(const QString& key) { return !argumentNames(text("fr", key)).isEmpty(); }

// Numbers must come out in Western digits whatever the language's default numbering.
icu::Locale latinDigits(const QString& language) {
    // The digits are chosen by a keyword in the locale name, so ar becomes ar@numbers=latn, while
    // plural rules still come from the language itself. The temporary byte array lives until the
    // end of the expression, long enough for the constructor to read it.
    return icu::Locale((language + QStringLiteral("@numbers=latn")).toLatin1().constData());
}

// Either ok is true and text holds the result, or ok is false, text is empty and error says
// whether parsing or formatting failed. The fields are filled by position in format(), so their
// order matters there.
struct Formatted {
    bool ok = false;
    QString text;
    std::string error;
};

// Looks the pattern up, parses it for the language and fills it by argument name, so the order of
// the map plays no part and each language may place its arguments where it likes. Failures come
// back in the result rather than as test failures, and the callers decide with ok what to do.
Formatted format(const QString& language, const QString& key, const std::map<QString, QVariant>& args) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    // Parsing happens in the constructor; the locale given here also decides which plural branch a
    // number takes later on. From this line the name format means the object and not the function.
    icu::MessageFormat format(toIcu(text(language, key)), latinDigits(language), parseError, status);
    if (U_FAILURE(status))
        return {false,
                {},
                std::string("parse: ") + u_errorName(status) + " at offset " + std::to_string(parseError.offset)};
    // The two vectors run in parallel: names[i] belongs to values[i], and one count is passed for
    // both, so each turn of the loop must add to both.
    std::vector<icu::UnicodeString> names;
    std::vector<icu::Formattable> values;
    for (const auto& [name, value] : args) {
        names.push_back(toIcu(name));
        // The type of the value matters to ICU: a plural needs a number and rejects a string.
        // Anything that is not a QString therefore goes in as a 32-bit integer.
        if (value.typeId() == QMetaType::QString) values.emplace_back(toIcu(value.toString()));
        else values.emplace_back(static_cast<int32_t>(value.toInt()));
    }
    icu::UnicodeString out;
    // An argument the pattern names but the call does not supply is no error to ICU; it is written
    // out as {name}. That is why the tests look for braces left in the output.
    format.format(names.data(), values.data(), static_cast<int32_t>(names.size()), out, status);
    if (U_FAILURE(status)) return {false, {}, std::string("format: ") + u_errorName(status)};
    return {true, fromIcu(out), {}};
}

// Sample values for every argument of a message: the count under test for the first argument, other
// numbers distinct from it, text arguments as recognisable words.
std::map<QString, QVariant> sampleArguments(const QString& key, int first) {
    // Names come from the French pattern whatever the language under test. For three numeric
    // arguments a, b and c with first at 5 the values are a = 5, b = 40 and c = 41.
    std::map<QString, QVariant> args;
    // Starting at 40 keeps the others apart from the counts the tests use, which go from 0 to 22
    // and then to 100 and 101. The first five of them, 40 to 44, also contain no digit 5, so they
    // cannot pass for the count when a test looks for a 5 in the text.
    int other = 40;
    const QStringList names = argumentNames(text("fr", key));
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // The sample contains the argument's own name, so two text arguments of one message have
        // different values and a lost one can be named. The test for the first place goes by
        // position, not by kind: when the first argument is text, the value of first is not used.
        if (kTextArguments.contains(name)) args[name] = QStringLiteral("«%1-sample»").arg(name);
        else args[name] = i == 0 ? first : other++;
    }
    return args;
}

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

TEST(MessageCatalogue, EveryLanguageHasEveryKeyWithANonEmptyText) {
    // French is the reference: its keys are what the other languages are compared with. The fixed
    // number guards the reference itself, because a key lost from every catalogue at once would
    // otherwise pass unseen; adding or removing a key means changing it too.
    const QStringList frenchKeys = catalogue("fr").keys();
    // The catalogue keys and the two navigation aliases, with the player's loading texts, the speed test's
    // unavailable title and description, and those of the other services without an address.
    ASSERT_EQ(frenchKeys.size(), 665);
    for (const QString& language : kLanguages) {
        const QJsonObject texts = catalogue(language);
        ASSERT_FALSE(texts.isEmpty()) << "no catalogue for " << language.toStdString();
        // keys() is sorted, so the order in the files does not matter. Equality works both ways: a
        // missing key fails, and so does one that French lacks.
        EXPECT_EQ(texts.keys(), frenchKeys) << language.toStdString();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            // Checked apart from emptiness because toString() turns a number or a list into an
            // empty text, which would hide the real cause. A text of spaces only counts as empty
            // in the next check.
            EXPECT_TRUE(it.value().isString()) << language.toStdString() << " " << it.key().toStdString();
            EXPECT_FALSE(it.value().toString().trimmed().isEmpty())
                << language.toStdString() << " " << it.key().toStdString();
        }
        // The shell names the series and friends entries by their own keys; they read as the list texts.
        EXPECT_EQ(text(language, "navSeries"), text(language, "filterSeries")) << language.toStdString();
        EXPECT_EQ(text(language, "navFriends"), text(language, "friendsTabs")) << language.toStdString();
    }
}

TEST(MessageCatalogue, MessagesWithArgumentsParseAndFormatInEveryLanguage) {
    int messages = 0;
    for (const QString& key : catalogue("fr").keys()) {
        if (!isMessage(key)) continue;
        ++messages;
        const QStringList frenchNames = argumentNames(text("fr", key));
        for (const QString& language : kLanguages) {
            const std::string where = language.toStdString() + " " + key.toStdString();
            // Languages may order arguments differently, so both lists are sorted and compared as
            // sets. frenchNames itself stays unsorted, as its first entry marks the count further
            // down.
            QStringList names = argumentNames(text(language, key));
            QStringList sortedFrench = frenchNames;
            names.sort();
            sortedFrench.sort();
            EXPECT_EQ(names, sortedFrench) << where;
            // Chosen to reach the plural forms of the languages. In Russian 1, 21 and 101 take one
            // form, 2, 3 and 22 another, and 0, 5, 11 and 100 a third. Arabic has a form each for
            // 0, 1 and 2, another for 3 and 5, another for 11, 21 and 22, and a last one for 100
            // and 101.
            for (int count : {0, 1, 2, 3, 5, 11, 21, 22, 100, 101}) {
                const auto args = sampleArguments(key, count);
                const Formatted out = format(language, key, args);
                ASSERT_TRUE(out.ok) << where << ": " << out.error;
                EXPECT_FALSE(out.text.trimmed().isEmpty()) << where;
                // ICU takes the braces out when it fills an argument, so one left over points to
                // an argument without a value or to a brace quoted by an apostrophe.
                EXPECT_FALSE(out.text.contains(QLatin1Char('{')) || out.text.contains(QLatin1Char('}'))) << where;
                // Every text argument is inserted unchanged; every number other than the chosen count
                // appears in Western digits (the count may be left out by a form that does not show it).
                for (const auto& [name, value] : args) {
                    if (value.typeId() == QMetaType::QString) {
                        EXPECT_TRUE(out.text.contains(value.toString())) << where << " lacks " << name.toStdString();
                    } else if (name != frenchNames.first()) {
                        // The numbers looked for here start at 40 and stay far below 1000, so ICU
                        // writes them without a grouping mark and the plain digits can be searched
                        // for. When the first argument is text it is checked like any other text,
                        // and no number is exempt.
                        EXPECT_TRUE(out.text.contains(QString::number(value.toInt())))
                            << where << " lacks " << name.toStdString() << ": " << out.text.toStdString();
                    }
                }
                // Arabic-Indic, Eastern Arabic-Indic and full-width digits. Built once, since the
                // check runs for ten counts of each message in each language.
                static const QRegularExpression nonLatinDigit(
                    QStringLiteral("[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}\\x{FF10}-\\x{FF19}]"));
                EXPECT_FALSE(out.text.contains(nonLatinDigit)) << where << ": " << out.text.toStdString();
            }
        }
    }
    // If the French texts lost their arguments, or argumentNames() no longer recognised them,
    // isMessage() would skip keys and the loops would pass with little checked. The fixed count
    // catches that, and it changes whenever a message gains its first argument or is added or
    // removed.
    EXPECT_EQ(messages, 67);
}

// A message that shows its count shows it for every count: no form spells a literal number, so counts
// that a language's rule files with "one" (0 in French, 21 in Russian) still show their own digits.
TEST(MessageCatalogue, CountsAreShownThroughTheirPlaceholder) {
    for (const QString& key : catalogue("fr").keys()) {
        if (!isMessage(key)) continue;
        const QString first = argumentNames(text("fr", key)).first();
        // sampleArguments() ignores the count when the first argument is text, so the texts would
        // be the same for every count and there is nothing to compare.
        if (kTextArguments.contains(first)) continue;
        for (const QString& language : kLanguages) {
            // Five serves as a probe: if its digit appears in the text, the message is taken as
            // one that shows its count, judged separately in each language. The French
            // consecutiveDays gives only "jours consécutifs", has no 5 and is passed over.
            const Formatted five = format(language, key, sampleArguments(key, 5));
            ASSERT_TRUE(five.ok);
            if (!five.text.contains(QStringLiteral("5"))) continue; // this message never shows the count
            // A branch that spells its number would be caught here. French files 0 with 1, so a
            // branch written as "1 jour" would print 1 for a count of 0; Russian files 21 with 1,
            // so the same slip would print 1 where 21 is expected.
            for (int count : {0, 1, 2, 3, 11, 21, 22, 101}) {
                const Formatted out = format(language, key, sampleArguments(key, count));
                EXPECT_TRUE(out.text.contains(QString::number(count)))
                    << language.toStdString() << " " << key.toStdString() << " with " << count << ": "
                    << out.text.toStdString();
            }
        }
    }
}

TEST(MessageCatalogue, FrenchTextsAreTheProductTexts) {
    // Key and exact French text, compared as stored without going through ICU, so line breaks,
    // typographic signs and spaces count. A deliberate change of wording in the catalogue has to
    // be made here as well; messages with arguments are covered by the test that follows.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"appTitle", "Korvalune"},
        {"accountKorvalune", "Compte Korvalune"},
        {"welcomeHome", "Bienvenue sur Korvalune"},
        {"quitApp", "Quitter Korvalune ?"},
        {"onboardingSubtitle1",
         "Ajoutez vos propres serveurs, fichiers M3U ou portails.\nKorvalune lit tout, vous contrôlez tout."},
        {"onboardingFeature2d", "12 langues"},
        {"onboardingFeature1b", "Fichiers M3U/M3U8"},
        {"xtreamCodesSubtitle", "Xtream Codes · M3U/M3U8 · XMLTV"},
        {"m3uUrlLabel", "URL M3U / M3U8"},
        {"streamUrlHint", "URL du flux (http://...)"},
        {"guideM3uTitle", "Un lien .m3u ou .m3u8"},
        {"guideM3uDesc", "Un fichier playlist ou une URL se terminant par .m3u"},
        {"m3uInfoNote",
         "Les listes M3U ne supportent pas l'EPG temps réel. Préférez Xtream Codes pour une expérience complète."},
        {"m3uListName", "Ma Liste M3U"},
        {"fastOgtName", "Mon FastOGT"},
        {"fastOgtInfoNote", "Pour les serveurs utilisant l'API FastOGT avec authentification par token."},
        {"passwordHint", "••••••••"},
        {"passwordMinLength", "Minimum 6 caractères"},
        {"choosePinCode", "Choisissez un code à 4 chiffres"},
        {"multiScreenMinChannels", "Il faut au moins 2 chaînes pour le multi-écran."},
        {"alreadyWatchedMovie", "Vous avez déjà regardé ce film à plus de 85 %."},
        {"deviceAutoFilterDesc", "Masque automatiquement les catégories incompatibles (4K, 8K…)"},
        {"sleepTimer15", "15 min"},
        {"sleepTimer30", "30 min"},
        {"sleepTimer45", "45 min"},
        {"sleepTimer60", "1h"},
        {"sleepTimer90", "1h30"},
        {"sleepTimer120", "2h"},
        {"gridMicro", "Micro"},
        {"gridTiny", "Mini"},
        {"gridCompact", "Compact"},
        {"gridNormal", "Normal"},
        {"gridLarge", "Grand"},
        {"subtitleFontSmall", "Petit"},
        {"subtitleFontMedium", "Moyen"},
        {"subtitleFontLarge", "Grand"},
        {"subtitleFontExtraLarge", "Très grand"},
        {"subtitleBgNone", "Aucun"},
        {"subtitleBgSemiTransparent", "Semi-transparent"},
        {"subtitleBgSolid", "Noir opaque"},
        {"sortNameAsc", "Nom (A → Z)"},
        {"sortNameDesc", "Nom (Z → A)"},
        {"sortYearAsc", "Année (ancien)"},
        {"sortYearDesc", "Année (récent)"},
        {"sortRatingDesc", "Note (meilleure)"},
        {"sortRecentlyAdded", "Récemment ajouté"},
        {"sortDateAsc", "Ancien"},
        {"sortDateDesc", "Récent"},
        {"challengeWatch30m", "Regarder 30 minutes"},
        {"challengeWatch1h", "Regarder 1 heure"},
        {"challengeWatch2h", "Regarder 2 heures"},
        {"challengeWatchLive", "Regarder 30 min de TV en direct"},
        {"challengeMorningWatch", "Regarder 15 min avant 9h"},
        {"challengeNightWatch", "Regarder 30 min après 22h"},
        {"challengeWatch5hWeek", "Regarder 5h cette semaine"},
        {"challengeWatch10hWeek", "Regarder 10h cette semaine"},
        {"challengeStreak5", "Maintenir une série de 5 jours"},
        {"challengeDiscover3Channels", "Découvrir 3 nouvelles chaînes"},
        {"challengeExplore5Categories", "Explorer 5 catégories"},
        {"challengeFavorite3", "Ajouter 3 favoris"},
        {"timeAgoJustNow", "À l'instant"},
        {"timeAgoYesterday", "Hier"},
        {"antiSpoilerDesc", "Floute les affiches et masque les synopsis"},
        {"spoilerHidden", "Synopsis masqué (mode anti-spoiler)"},
        {"audioNightModeDesc", "Compresse la dynamique sonore pour écouter à bas volume"},
        {"audioNormalizationDesc", "Égalise le volume entre les chaînes"},
        {"channelFlagsDesc", "Affiche le drapeau du pays détecté sur les miniatures"},
        {"nightVisionDesc", "Filtre rouge pour regarder dans le noir"},
        {"priorityDesc", "Les catégories de ces régions apparaîtront en premier"},
        {"secureDnsDesc", "Contourne les blocages DNS via Cloudflare"},
        {"stealthModeDesc", "Empêche les captures d'écran et masque l'app dans les tâches récentes"},
        {"parentalDisabled", "Protéger des catégories par PIN"},
        {"toDisableParental", "Pour désactiver le contrôle parental"},
        {"restartRequired", "Redémarrage requis pour appliquer le changement"},
        {"clearHistoryConfirm", "Effacer l'historique ?"},
        {"clearHistoryMessage", "Tout l'historique de lecture sera supprimé."},
        {"resetProgressMessage", "Cela effacera la progression de lecture de tous vos films."},
        {"restoreConfirmMessage",
         "Les favoris et notes seront fusionnés avec les données actuelles. Les paramètres seront remplacés."},
        {"logoutConfirm", "Se déconnecter de ce profil ?"},
        {"logoutMessage", "Vous serez redirigé vers l'écran de connexion."},
        {"logoutCloudMessage", "Vos données locales seront conservées mais la synchronisation cloud sera désactivée."},
        {"quitAppConfirm", "Voulez-vous fermer l'application ?"},
        {"syncDescription", "Synchronisez vos favoris, progression et paramètres sur tous vos appareils."},
        {"syncSubtitle", "Favoris, progression, paramètres"},
        {"syncFailed", "La synchronisation a échoué. Réessayez plus tard."},
        {"syncServerError", "Connexion au serveur impossible. Vérifiez votre connexion ou désactivez votre VPN."},
        {"errorBadRequest", "Vérifiez vos informations et réessayez."},
        {"errorEmailConflictLogin", "Cet email est déjà associé à un compte. Essayez de vous connecter."},
        {"errorEmailConflictRegister", "Un compte existe déjà avec cet email ou ce pseudo."},
        {"errorGenericRetry", "Une erreur est survenue. Réessayez plus tard."},
        {"errorNetworkConnection",
         "Connexion impossible. Vérifiez votre connexion internet et désactivez votre VPN si nécessaire."},
        {"errorNoAccount", "Aucun compte trouvé avec cet email."},
        {"errorServiceUnavailable", "Service temporairement indisponible, réessayez plus tard."},
        {"errorSessionExpired", "Votre session a expiré. Reconnectez-vous."},
        {"errorTooManyAttempts", "Trop de tentatives. Patientez quelques instants."},
        {"errorUnexpected", "Une erreur inattendue est survenue. Réessayez."},
        {"errorWrongCredentials", "Email ou mot de passe incorrect."},
        {"emailInvalid", "Adresse email invalide"},
        {"emailRequired", "Email requis"},
        {"passwordRequired", "Mot de passe requis"},
        {"requiredField", "Champ requis"},
        {"invalidUrl", "URL invalide"},
        {"friendCodeInvalid", "Code ami invalide"},
        {"parentalPinRequired", "PIN parental requis"},
        {"reenterPinCode", "Ressaisissez le même code"},
        {"cannotOpenStream", "Impossible d'ouvrir le flux."},
        {"vlcNotFound", "VLC non trouvé. Installez VLC pour utiliser cette option."},
        {"mxPlayerNotFound", "MX Player non trouvé."},
        {"noAlternativeTrack", "Aucune piste alternative"},
        {"enterStreamUrl", "Entrez une URL de flux pour remplacer cette cellule :"},
        {"swapCell", "Tap une autre cellule pour permuter"},
        {"noChannels", "Aucune chaîne disponible.\nAppuyez sur ↺ pour synchroniser."},
        {"noMovies", "Aucun film disponible.\nAppuyez sur ↺ pour synchroniser."},
        {"noSeriesSync", "Aucune série disponible.\nAppuyez sur ↺ pour synchroniser."},
        {"noFavoriteChannels", "Aucune chaîne favorite.\nAjoutez-en depuis la liste Live."},
        {"noFavoriteMovies", "Aucun film favori.\nAjoutez-en depuis la liste Films."},
        {"noFavoriteSeries", "Aucune série favorite.\nAjoutez-en depuis la liste Séries."},
        {"noRatedContent", "Aucun contenu noté.\nNotez des films et séries pour les retrouver ici."},
        {"noFriendsYet", "Pas encore d'amis.\nAjoutez des amis avec leur code ami !"},
        {"noActiveReminders", "Aucun rappel actif.\nTouchez un programme futur pour en ajouter."},
        {"demoBanner", "MODE DÉMO — Données fictives · Tap pour configurer"},
        {"tmdbAttribution", "Données fournies par TMDB"},
        {"cancel", "Annuler"},
        {"filterAll", "Tous"},
        {"history", "Historique"},
        {"navFavorites", "Favoris"},
        {"navLive", "Live TV"},
        {"navMovies", "Films"},
        {"retry", "Réessayer"},
        {"friendsTabs", "Amis"},
        {"navDevice", "Appareil"},
        {"navHome", "Accueil"},
        {"navMyRatings", "Mes Notes"},
        {"navProfile", "Profil"},
        {"navSearch", "Recherche"},
        {"navSpeedtest", "Speedtest"},
        {"navStats", "Stats"},
        {"quit", "Quitter"},
        {"settings", "Paramètres"},
        {"deleteProfileTitle", "Supprimer le profil ?"},
        {"guideSkip", "Passer"},
        {"guideStalkerDesc", "Une adresse de portail et l'adresse MAC de votre appareil"},
        {"guideStalkerTitle", "Un portail web + adresse MAC"},
        {"guideTitle", "Qu'avez-vous reçu de votre fournisseur ?"},
        {"guideUnknownDesc", "Demandez à votre fournisseur le type d'accès"},
        {"guideUnknownTitle", "Je ne sais pas"},
        {"guideUnknownTooltip", "Contactez votre fournisseur et demandez-lui : « Quel type de connexion utilisez-vous "
                                "? Xtream Codes, M3U ou portail Stalker ? »"},
        {"guideXtreamDesc", "Trois informations : adresse serveur, nom d'utilisateur, mot de passe"},
        {"guideXtreamTitle", "Une URL + identifiant + mot de passe"},
        {"importList", "Importer la liste"},
        {"login", "Connexion"},
        {"manageProfiles", "Gérer les profils"},
        {"onboardingFeature1a", "Serveurs personnels"},
        {"onboardingFeature1c", "Portails MAC"},
        {"onboardingFeature1d", "Multi-providers"},
        {"onboardingFeature2a", "Live TV + EPG"},
        {"onboardingFeature2b", "VOD & Séries"},
        {"onboardingFeature3b", "Défis quotidiens"},
        {"onboardingFeature3c", "Saison & pass"},
        {"onboardingFeature3d", "Cosmétiques"},
        {"onboardingNext", "Suivant"},
        {"onboardingSkip", "Passer"},
        {"onboardingStart", "Commencer"},
        {"onboardingTitle1", "Connectez vos sources"},
        {"onboardingTitle2", "Regardez sans limites"},
        {"onboardingTitle3", "Gagnez des récompenses"},
        {"orConnectWith", "ou connectez-vous"},
        {"passwordLabel", "Mot de passe"},
        {"profileName", "Nom du profil"},
        {"profileNameHint", "Mon streaming"},
        {"serverUrl", "URL du serveur"},
        {"tryDemoMode", "Essayer en Mode Démo"},
        {"username", "Nom d'utilisateur"},
        {"watch", "Regarder"},
        {"welcomeSubtitle", "Live · Films · Séries"},
        {"allCategories", "Toutes"},
        {"epgProgramGuide", "Guide des programmes"},
        {"goToNow", "Aller à maintenant"},
        {"healthSortActive", "Tri par santé (actif)"},
        {"healthSortInactive", "Trier par santé"},
        {"mosaicTooltip", "Mosaïque"},
        {"myChannels", "Mes Chaînes"},
        {"myReminders", "Mes rappels"},
        {"navEpgGuide", "Guide EPG"},
        {"noChannelsAvailable", "Aucune chaîne disponible"},
        {"orderSaved", "Ordre enregistré"},
        {"organizeTooltip", "Organiser"},
        {"scanHealth", "Scanner la santé"},
        {"searchChannel", "Rechercher une chaîne..."},
        {"apply", "Appliquer"},
        {"audioSubtitleTracks", "Pistes audio & sous-titres"},
        {"audioTracks", "Pistes audio"},
        {"bufferingLabel", "Buffering…"},
        {"castConnected", "Diffusion en cours"},
        {"castDisconnected", "Diffuser"},
        {"changeChannel", "Changer la chaîne"},
        {"channel", "Chaîne"},
        {"channelNameHint", "Nom de la chaîne (optionnel)"},
        {"defaultPlayer", "Lecteur par défaut"},
        {"displayMode", "Mode d'affichage"},
        {"exitPip", "Quitter PiP"},
        {"fitWidth", "Plein largeur"},
        {"openIn", "Ouvrir dans..."},
        {"openInExternalPlayer", "Ouvrir dans un lecteur externe"},
        {"pip", "Mini-lecteur (PiP)"},
        {"playNow", "Lire maintenant"},
        {"sleepTimer", "Minuterie de veille"},
        {"slowConnection", "Connexion lente"},
        {"subtitleBackground", "Arrière-plan"},
        {"subtitleColor", "Couleur du texte"},
        {"subtitleColorCyan", "Cyan"},
        {"subtitleColorGreen", "Vert"},
        {"subtitleColorWhite", "Blanc"},
        {"subtitleColorYellow", "Jaune"},
        {"subtitleFontSize", "Taille de police"},
        {"subtitleSettings", "Paramètres des sous-titres"},
        {"subtitlesTracks", "Sous-titres"},
        {"swapping", "Permutation..."},
        {"alsoKnownAs", "Aussi connu sous"},
        {"biography", "Biographie"},
        {"cannotLoadInfo", "Impossible de charger les informations"},
        {"casting", "Casting"},
        {"filmography", "Filmographie"},
        {"filterBad", "Nul"},
        {"filterGood", "Bien"},
        {"filterMeh", "Bof"},
        {"fromBeginning", "Depuis le début"},
        {"noContentWithFilter", "Aucun contenu avec ce filtre"},
        {"noCreditFound", "Aucun crédit trouvé"},
        {"noEpisodes", "Aucun épisode disponible."},
        {"ratingsByCategory", "Notes par catégorie"},
        {"ratingTop", "Top !"},
        {"resume", "Reprendre"},
        {"search", "Rechercher"},
        {"searchHint", "Recherchez parmi vos chaînes, films et séries"},
        {"searchSeries", "Rechercher une série..."},
        {"showLess", "Voir moins"},
        {"showMore", "Voir plus"},
        {"sort", "Trier"},
        {"synopsis", "Synopsis"},
        {"trailer", "Bande-annonce"},
        {"unknownCategory", "Catégorie inconnue"},
        {"yourRating", "Votre note"},
        {"calendarLess", "Moins"},
        {"calendarMore", "Plus"},
        {"channelsSeen", "Chaînes vues"},
        {"contentExplored", "Contenu exploré"},
        {"contentSeen", "Contenu vu"},
        {"favoriteDay", "Jour favori"},
        {"favoriteGenre", "Genre favori"},
        {"genreBreakdown", "Répartition par genre"},
        {"genresExplored", "Genres explorés"},
        {"habitsLabel", "Habitudes"},
        {"languageBreakdown", "Répartition par langue"},
        {"nightOwl", "Oiseau de nuit"},
        {"seeAll", "Voir tout"},
        {"topChannelsLabel", "Top chaînes"},
        {"totalSessionsLabel", "Sessions totales"},
        {"viewingHistory", "Historique de visionnage"},
        {"weeklyActivity", "Activité hebdomadaire"},
        {"addFriend", "Ajouter un ami"},
        {"chooseAvatar", "Choisir un avatar"},
        {"collectionTab", "Collection"},
        {"cosmeticsSubtitle", "Personnalisez votre profil"},
        {"displayName", "Nom d'affichage"},
        {"effectsTab", "Effets"},
        {"enterFriendCode", "Entrez le code ami"},
        {"enterYourName", "Entrez votre nom..."},
        {"equippedLoadout", "Équipement actif"},
        {"explorerTab", "Explorateur"},
        {"favChannels", "Chaînes favorites"},
        {"framesTab", "Cadres"},
        {"friendName", "Nom de l'ami"},
        {"friendRanking", "Classement amis"},
        {"friendRequests", "Demandes"},
        {"genresTab", "Genres"},
        {"lastTrophies", "Derniers trophées"},
        {"leaderboard", "Classement"},
        {"level", "Niveau"},
        {"marathonTab", "Marathon"},
        {"moviesWatched", "Films vus"},
        {"myCard", "Ma Carte"},
        {"myProfile", "Mon Profil"},
        {"nextLevel", "Prochain niveau"},
        {"nextTrophies", "Prochains trophées"},
        {"noEffectEquipped", "Aucun effet"},
        {"noFrameEquipped", "Aucun cadre"},
        {"noPetEquipped", "Aucun familier"},
        {"noResults", "Aucun résultat"},
        {"noTrophyInCategory", "Aucun trophée dans cette catégorie"},
        {"petsTab", "Familiers"},
        {"profileFrame", "Cadre de profil"},
        {"progressionLabel", "Progression"},
        {"rarityCommonLabel", "Commun"},
        {"rarityEpicLabel", "Épique"},
        {"rarityLegendaryLabel", "Légendaire"},
        {"rarityRareLabel", "Rare"},
        {"regionalRanking", "Classement régional"},
        {"rpgClassDistribution", "Répartition des classes"},
        {"rpgDescMage", "Explorateur des frontières de la science"},
        {"rpgDescWarrior", "Forgé dans le feu de l'action et du combat"},
        {"rpgHybridClass", "Classe hybride :"},
        {"rpgMaxRank", "Rang maximum atteint"},
        {"rpgNextRank", "Prochain rang"},
        {"rpgRankApprentice", "Apprenti"},
        {"rpgRankLegendary", "Légendaire"},
        {"rpgRankMaster", "Maître"},
        {"rpgRankNovice", "Novice"},
        {"rpgWatched", "regardées"},
        {"rpgYourClass", "Ta classe"},
        {"secretTrophy", "Trophée secret"},
        {"secretTrophyMessage", "Ce trophée est secret !"},
        {"seriesFollowed", "Séries suivies"},
        {"specialTab", "Spécial"},
        {"streakDays", "Jours de streak"},
        {"trophies", "Trophées"},
        {"unlockedLabel", "Débloqué"},
        {"unlockHint", "Complétez des défis pour débloquer !"},
        {"watchingTab", "Visionnage"},
        {"worldRanking", "Classement mondial"},
        {"xpScore", "Score XP"},
        {"challengesTitle", "Défis"},
        {"cosmeticsLabel", "Cosmétiques"},
        {"logout", "Se déconnecter"},
        {"stealthMode", "Mode furtif"},
        {"whatsNew", "Nouveautés"},
        {"onboardingSubtitle2",
         "TV en direct, films, séries — tout dans une seule app.\nChromecast, sous-titres, multi-écran inclus."},
    };
    // EXPECT goes on after a difference, so one run reports each changed key. A key missing from
    // the catalogue reads as an empty text and fails here too.
    for (const auto& [key, french] : expected) EXPECT_EQ(text("fr", key), s(french)) << key;
}

TEST(MessageCatalogue, FrenchMessagesReadAsTheProductWritesThem) {
    // Text arguments are wrapped in QString because format() looks at the type of the QVariant to
    // choose between a string and an integer. The map is keyed by argument name, so a misspelt
    // name would leave the placeholder in the text and the comparison would fail.
    struct Case {
        const char* key;
        std::map<QString, QVariant> args;
        const char* expected;
    };
    // Several keys appear with more than one count to reach their different forms. French uses the
    // singular for 0 as well as for 1, hence "0 contenu" and "1 contenu" beside "5 contenus", and
    // restoredInfo makes a separate choice for each of its three numbers.
    const std::vector<Case> cases = {
        {"contentCount", {{"count", 1}}, "1 contenu"},
        // The onboarding promises as many trophies as the catalogue holds.
        {"onboardingFeature3a", {{"count", 100}}, "100 trophées"},
        {"onboardingSubtitle3",
         {{"count", 100}},
         "Débloquez 100 trophées, relevez des défis quotidiens\net personnalisez votre profil."},
        {"contentCount", {{"count", 5}}, "5 contenus"},
        {"contentCount", {{"count", 0}}, "0 contenu"},
        {"daysCount", {{"count", 1}}, "1 jour"},
        {"daysCount", {{"count", 12}}, "12 jours"},
        {"streakRecord", {{"days", 1}}, "Record : 1 jour"},
        {"streakRecord", {{"days", 9}}, "Record : 9 jours"},
        {"consecutiveDays", {{"count", 1}}, "jour consécutif"},
        {"consecutiveDays", {{"count", 4}}, "jours consécutifs"},
        {"xpForNextLevel", {{"experience", 120}, {"needed", 300}, {"level", 4}}, "120/300 XP — Niv. 4"},
        {"weekStatsLabel", {{"hours", 2}, {"minutes", 5}}, "2h 5min cette semaine"},
        {"weekStatsMinOnly", {{"minutes", 45}}, "45min cette semaine"},
        {"hiddenCategoriesSummary", {{"hidden", 3}, {"total", 40}}, "3 catégories masquées sur 40"},
        {"hiddenCategoriesChip", {{"count", 1022}}, "1022 catégories masquées"},
        {"hiddenCategoriesChip", {{"count", 1}}, "1 catégorie masquée"},
        {"searchHiddenMatches", {{"count", 3}}, "3 résultats non affichés : leur catégorie est masquée"},
        {"deleteProfileConfirm", {{"profileName", QString("Léa")}}, "Supprimer \"Léa\" ?"},
        {"deleteProfileIrreversible",
         {{"profileName", QString("Léa")}},
         "Supprimer \"Léa\" ? Cette action est irréversible."},
        {"reminderAdded",
         {{"programmeTitle", QString("JT")}, {"startTime", QString("20:00")}},
         "Rappel ajouté ! \"JT\" à 20:00"},
        {"reminderDeleted", {{"programmeTitle", QString("JT")}}, "Rappel supprimé pour \"JT\""},
        {"restoredInfo",
         {{"favourites", 3}, {"ratings", 4}, {"settings", 5}},
         "Restauré : 3 favoris, 4 notes, 5 paramètres"},
        {"backupCreated", {{"filePath", QString("/tmp/b.json")}}, "Sauvegarde créée !\n/tmp/b.json"},
        {"autoplayCountdown", {{"seconds", 10}}, "Lecture dans 10 s..."},
        {"autoplayNextEpisode", {{"episodeTitle", QString("Pilote")}}, "Épisode suivant : Pilote"},
        {"progressPercent", {{"percent", 42}}, "42% vu"},
        {"timeAgoDays", {{"days", 3}}, "Il y a 3 jours"},
        {"timeAgoDays", {{"days", 1}}, "Il y a 1 jour"},
        {"ratedContentCount", {{"count", 1}}, "1 contenu noté"},
        {"ratedContentCount", {{"count", 3}}, "3 contenus notés"},
        {"restoredInfo",
         {{"favourites", 1}, {"ratings", 1}, {"settings", 1}},
         "Restauré : 1 favori, 1 note, 1 paramètre"},
        {"timeAgoHours", {{"hours", 5}}, "Il y a 5h"},
        {"timeAgoMinutes", {{"minutes", 7}}, "Il y a 7 min"},
        {"trailerTitle", {{"title", QString("Dune")}}, "Dune — Bande-annonce"},
        {"errorGeneric", {{"errorText", QString("boom")}}, "Erreur: boom"},
        {"seeAllTrophies", {{"unlocked", 7}, {"total", 100}}, "Voir tous les trophées (7/100)"},
        {"scoreAndLevel", {{"score", 1200}, {"level", 8}}, "Score 1200 · Niveau 8"},
    };
    for (const Case& c : cases) {
        const Formatted out = format("fr", c.key, c.args);
        ASSERT_TRUE(out.ok) << c.key << ": " << out.error;
        // ICU groups thousands; the application writes plain digits, so compare without the grouping.
        QString got = out.text;
        // French grouping turns 1022 into 1, a narrow no-break space and 022; removing U+202F, or
        // U+00A0 in data that groups with it, gives 1022 again. The removal covers the whole text,
        // so the expected texts must not contain either of these spaces themselves.
        got.remove(QChar(0x202F)).remove(QChar(0x00A0));
        EXPECT_EQ(got, s(c.expected)) << c.key;
    }
}

TEST(MessageCatalogue, ExamplesOfTheOtherLanguages) {
    struct Case {
        const char* language;
        const char* key;
        std::map<QString, QVariant> args;
        const char* expected;
    };
    // The Russian rows show that the last digits decide: 1 and 21 take день, 3 and 22 take дня, 5
    // takes дней, while 11 goes with the larger numbers although it ends in 1. The Arabic row for
    // 2 uses a form of its own.
    const std::vector<Case> cases = {
        {"en", "daysCount", {{"count", 1}}, "1 day"},
        {"en", "daysCount", {{"count", 2}}, "2 days"},
        {"en", "hiddenCategoriesSummary", {{"hidden", 3}, {"total", 40}}, "3 hidden categories out of 40"},
        {"en", "contentCount", {{"count", 1}}, "1 content"},
        {"en", "streakRecord", {{"days", 1}}, "Record: 1 day"},
        {"ru", "consecutiveDays", {{"count", 1}}, "день подряд"},
        {"ru", "consecutiveDays", {{"count", 3}}, "дня подряд"},
        {"ru", "consecutiveDays", {{"count", 5}}, "дней подряд"},
        {"ru", "consecutiveDays", {{"count", 21}}, "день подряд"},
        {"ru", "daysCount", {{"count", 1}}, "1 день"},
        {"ru", "daysCount", {{"count", 3}}, "3 дня"},
        {"ru", "daysCount", {{"count", 5}}, "5 дней"},
        {"ru", "daysCount", {{"count", 21}}, "21 день"},
        {"ru", "streakRecord", {{"days", 22}}, "Рекорд: 22 дня"},
        {"ru", "contentCount", {{"count", 11}}, "11 контентов"},
        {"ru", "timeAgoWeeks", {{"weeks", 1}}, "1 неделю назад"},
        {"ru", "timeAgoDays", {{"days", 4}}, "4 дня назад"},
        {"ru", "screenCount", {{"count", 2}}, "2 экрана"},
        {"ru", "deviceAutoFilterActive", {{"count", 25}}, "25 категорий скрыто автоматически"},
        {"ru", "parentalEnabled", {{"count", 1}}, "1 категория заблокирована"},
        {"ru", "itemsSynced", {{"count", 3}}, "3 элемента синхронизировано"},
        {"ru", "ratedContentCount", {{"count", 7}}, "7 оценённых элементов"},
        {"ru", "hiddenCategoriesCount", {{"count", 2}}, "2 скрытые категории"},
        {"en", "ratedContentCount", {{"count", 1}}, "1 rated item"},
        {"en", "timeAgoDays", {{"days", 1}}, "1 day ago"},
        {"de",
         "restoredInfo",
         {{"favourites", 1}, {"ratings", 2}, {"settings", 1}},
         "Wiederhergestellt: 1 Favorit, 2 Bewertungen, 1 Einstellung"},
        {"ar", "ratedContentCount", {{"count", 2}}, "2 عنصران مقيّمان"},
        {"ar", "xpForNextLevel", {{"experience", 120}, {"needed", 300}, {"level", 4}}, "120/300 XP — مستوى 4"},
    };
    for (const Case& c : cases) {
        const Formatted out = format(c.language, c.key, c.args);
        ASSERT_TRUE(out.ok) << c.language << " " << c.key << ": " << out.error;
        // Compared without removing grouping spaces, which works because the numbers in the table
        // stay below 1000; a larger one could come out with its language's separator.
        EXPECT_EQ(out.text, s(c.expected)) << c.language << " " << c.key;
    }
}

TEST(MessageCatalogue, ConsecutiveDaysIsOneTextInJapaneseChineseAndTurkish) {
    // consecutiveDays leaves the number out, so in these three languages one text has to serve for
    // 0, 1 and the larger counts alike. Japanese and Chinese have a single plural form; Turkish
    // sets 1 apart, so any branches it has must read the same.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"ja", "連続日"}, {"zh", "连续天"}, {"tr", "ardışık gün"}};
    for (const auto& [language, words] : expected)
        for (int count : {0, 1, 3, 5, 21, 100}) {
            const Formatted out = format(language, "consecutiveDays", {{"count", count}});
            ASSERT_TRUE(out.ok) << out.error;
            EXPECT_EQ(out.text, s(words)) << language << " " << count;
        }
}

TEST(MessageCatalogue, HiddenCategoriesSummaryPutsItsArgumentsInEachLanguagesOrder) {
    // The languages that name the total before the hidden number; the remaining ones in kLanguages
    // must have the hidden number first.
    const QStringList totalFirst = {"ja", "tr", "zh"};
    for (const QString& language : kLanguages) {
        // 3 and 40 share no digit, so the first 3 and the first 40 found in the text mark the two
        // arguments without confusion.
        const Formatted out = format(language, "hiddenCategoriesSummary", {{"hidden", 3}, {"total", 40}});
        ASSERT_TRUE(out.ok) << out.error;
        const qsizetype hidden = out.text.indexOf(QStringLiteral("3"));
        const qsizetype total = out.text.indexOf(QStringLiteral("40"));
        // indexOf() gives -1 when nothing is found, and -1 would pass as standing before the
        // other, so both positions are checked before they are compared.
        ASSERT_GE(hidden, 0) << language.toStdString();
        ASSERT_GE(total, 0) << language.toStdString();
        if (totalFirst.contains(language))
            EXPECT_LT(total, hidden) << language.toStdString() << ": " << out.text.toStdString();
        else EXPECT_LT(hidden, total) << language.toStdString() << ": " << out.text.toStdString();
    }
    // The noun follows the hidden number and not the total, which stays at 40: 1 and 21 share the
    // singular, 3 and 5 have forms of their own.
    const std::vector<std::pair<int, const char*>> russian = {{1, "1 скрытая категория из 40"},
                                                              {3, "3 скрытые категории из 40"},
                                                              {5, "5 скрытых категорий из 40"},
                                                              {21, "21 скрытая категория из 40"}};
    for (const auto& [hidden, expected] : russian)
        EXPECT_EQ(format("ru", "hiddenCategoriesSummary", {{"hidden", hidden}, {"total", 40}}).text, s(expected));
}

TEST(MessageCatalogue, SomeLanguagesShowTheFrenchTextsOfGreetingsGuideAndDateSort) {
    for (const QString& key : kFrenchTextKeys) {
        for (const QString& language : kFrenchTextLanguages)
            EXPECT_EQ(text(language, key), text("fr", key)) << language.toStdString() << " " << key.toStdString();
        // English has its own text for each of them.
        EXPECT_NE(text("en", key), text("fr", key)) << key.toStdString();
    }
    // The loop above compares catalogues with each other and would pass if they changed together.
    // These three literals tie the shared texts to actual French words.
    EXPECT_EQ(text("ja", "greetingMorning"), "Bonjour");
    EXPECT_EQ(text("zh", "guideTitle"), s("Qu'avez-vous reçu de votre fournisseur ?"));
    EXPECT_EQ(text("ar", "sortDateAsc"), "Ancien");
}

TEST(MessageCatalogue, TheProductNameStaysAsItIs) {
    const QJsonObject french = catalogue("fr");
    int named = 0;
    for (auto it = french.begin(); it != french.end(); ++it) {
        // French decides which keys are followed up. In the other languages the name must appear
        // unchanged, in Latin letters, while the words around it are free.
        if (!it.value().toString().contains(QStringLiteral("Korvalune"))) continue;
        ++named;
        for (const QString& language : kLanguages)
            EXPECT_TRUE(text(language, it.key()).contains(QStringLiteral("Korvalune")))
                << language.toStdString() << " " << it.key().toStdString();
    }
    // With an empty or changed French catalogue the loop could pass without checking anything.
    // Five is reached by texts listed in the French table above: appTitle, accountKorvalune,
    // welcomeHome, quitApp and onboardingSubtitle1.
    EXPECT_GE(named, 5);
    // Here the whole text must equal the French one, not just contain a word of it.
    // xtreamCodesSubtitle, for one, is made of format names only, and passwordHint is a row of
    // dots.
    const QStringList sameEverywhere = {"appTitle", "onboardingFeature2c", "xtreamCodesSubtitle", "passwordHint"};
    for (const QString& key : sameEverywhere)
        for (const QString& language : kLanguages)
            EXPECT_EQ(text(language, key), text("fr", key)) << language.toStdString() << " " << key.toStdString();
}
