/*
 * Holds the release notes as one constant table, each row giving a version, date, emoji, title and
 * a list of emoji and text pairs. The order carries meaning: Changelog::currentVersion() takes the
 * first row, here 2.5.5, and ChangelogService compares that with the stored version and writes it
 * once the notes are seen. A release added anywhere but at the top would leave that value
 * unchanged and would not bring the notes up again. ChangelogNotes copies the rows for QML in the
 * same order.
 */
#include "features/changelog/domain/changelog.h"

// The table is built on the first call, once even if threads race for it, and callers get a
// reference to it rather than a copy. It must keep at least one row, because currentVersion()
// calls first(), which needs a non-empty list. The braces fill the fields by position, so swapping
// two QString fields in the structs would still compile and put texts in the wrong place. QString
// decodes these literals as UTF-8, so the accents and emoji need that encoding.
const QList<ChangelogEntry>& Changelog::entries() {
    // clang-format off
    static const QList<ChangelogEntry> table = {
        {"2.5.5", "2026-03-20", "🚀", "Audit & Polish", {
            {"✨", "Analyse statique sans aucun avertissement — code propre"},
            {"🌍", "i18n complet 12 langues (FR, EN, AR, DE, ES, IT, NL, PL, PT, RO, RU, TR)"},
            {"📺", "Player TV avec navigation D-pad complète"},
            {"🔒", "Audit sécurité — logs sécurisés, nettoyage traces"},
            {"🔧", "Licences open-source accessibles depuis les paramètres"},
        }},
        {"2.5.4", "2026-03-19", "▶️", "Autoplay & Pagination", {
            {"✨", "Autoplay épisodes suivants dans les séries"},
            {"⚙️", "Paramètres player (qualité, buffer, décodeur)"},
            {"📄", "Pagination des catalogues VOD et séries"},
            {"🔒", "Audit sécurité renforcé"},
            {"🔧", "Nettoyage des traces de debug"},
        }},
        {"2.5.3", "2026-03-18", "✨", "Shimmer & Onboarding", {
            {"🎨", "Shimmer loading partout — plus de spinners"},
            {"🌍", "Onboarding traduit en 12 langues"},
            {"🎯", "Animations de chargement fluides"},
        }},
        {"2.5.2", "2026-03-17", "🔧", "Audit Technique", {
            {"🔒", "Audit sécurité — stockage sécurisé et intercepteurs HTTP"},
            {"🏗️", "Architecture clean renforcée — séparation domain/data"},
            {"✅", "Qualité code — corrections analyze, conventions"},
        }},
        {"2.5.0", "2026-03-14", "🎉", "Mega Update", {
            {"🎨", "Vision nocturne et mode daltonien (3 modes)"},
            {"🔊", "Normalisation du volume entre les chaînes"},
            {"🌙", "Mode nuit audio (compression dynamique)"},
            {"🔍", "Zoom interactif dans le player (pinch-to-zoom)"},
            {"📊", "Calendrier de visionnage GitHub-style"},
            {"🔥", "Streak de visionnage Duolingo-style"},
            {"📱", "QR code pour partager un profil"},
            {"🔒", "Protection anti-capture d'écran"},
            {"⚡", "Pré-résolution DNS au démarrage"},
            {"🍿", "Détecteur de binge-watching"},
            {"📁", "Collections personnalisées"},
            {"📈", "Résumé hebdomadaire"},
        }},
        {"2.4.0", "2026-03-12", "⭐", "Polish & Gamification", {
            {"🏆", "Système de trophées et achievements"},
            {"📊", "Statistiques de visionnage détaillées"},
            {"⭐", "Système de notation et favoris"},
            {"🔍", "Recherche globale améliorée"},
            {"🎯", "Filtres de catégories intelligents"},
            {"🖼️", "Grille de tailles ajustable"},
            {"👤", "Profil enrichi avec badges"},
            {"🕐", "Horloge dans le shell"},
            {"🔤", "Choix de police personnalisé"},
        }},
        {"2.3.0", "2026-03-10", "🎬", "Player & Performance", {
            {"📺", "Player avec modes d'affichage multiples"},
            {"🔄", "Auto-restart sur buffering"},
            {"💤", "Sleep timer avec fondu du volume"},
            {"📡", "Health check des chaînes"},
            {"🌐", "DNS over HTTPS"},
            {"🏎️", "Speed test intégré"},
            {"🎭", "Mode furtif"},
        }},
    };
    // clang-format on
    return table;
}
