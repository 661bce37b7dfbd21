/*
 * Holds the fixed data behind the achievements, namely the list of entries and the table of genre
 * keywords, and answers two lookups over them: an entry by its id, and a genre key for a free
 * genre text. The list, its id index and the keyword table are function-local statics, each built
 * by the first call that needs it and only read afterwards. getById builds its index from
 * achievements(), and matchGenre walks genreTable() anew on each call, so no set-up call has to
 * come first. Pointers and references handed out lead into these statics: callers borrow them and
 * must not free them.
 */
#include "core/gamification/achievements_catalog.h"

#include <QHash>

// Glyphs are Font Awesome code points; colours ARGB; a gradient runs top left to bottom right.
const QList<Achievement>& AchievementsCatalog::achievements() {
    using C = AchievementCategory;
    // The id is what ties a row to stored data: the tracker checks and marks unlocks by id, so a
    // renamed id no longer meets its old record. Titles cannot serve as keys, since "Vétéran"
    // stands on both watch_50h and app_3_months. A target is a bare number whose unit follows from
    // the entry: 60 means minutes for watch_1h, 7 means days for app_1_week. speed_zapper has
    // target 1 because the ten changes are counted against kZapsForSpeedZapper in the tracker.
    // all_eggs has 7 for the seven easter_ rows, so another such row calls for a new target.
    static const QList<Achievement> list{
        // id                      title                         description                                              icon                  colour      gradient                                      category       target  hidden
        {"first_watch",            "Premier pas",                "Regarder votre premier contenu",                        faSolid(0xF04B),      0xFF4A9EFF, {},                                           C::watching,   1,      false},
        {"watch_10",               "Curieux",                    "Regarder 10 contenus différents",                       faRegular(0xF06E),    0xFF4A9EFF, {},                                           C::watching,   10,     false},
        {"watch_50",               "Habitué",                    "Regarder 50 contenus différents",                       faSolid(0xF26C),      0xFF4A9EFF, {},                                           C::watching,   50,     false},
        {"watch_100",              "Cinéphile",                  "Regarder 100 contenus différents",                      faSolid(0xF008),      0xFF6366F1, {0xFF6366F1, 0xFF4A9EFF},                     C::watching,   100,    false},
        {"watch_250",              "Boulimique d'écrans",        "Regarder 250 contenus différents",                      faSolid(0xE131),      0xFF8B5CF6, {0xFF8B5CF6, 0xFF6366F1},                     C::watching,   250,    false},
        {"watch_500",              "Encyclopédie vivante",       "Regarder 500 contenus différents",                      faSolid(0xF521),      0xFFFFD700, {0xFFFFD700, 0xFFF97316},                     C::watching,   500,    false},
        {"watch_1h",               "Première heure",             "Cumuler 1 heure de visionnage",                         faRegular(0xF017),    0xFF14B8A6, {},                                           C::watching,   60,     false},
        {"watch_5h",               "Spectateur",                 "Cumuler 5 heures de visionnage",                        faRegular(0xF252),    0xFF14B8A6, {},                                           C::watching,   300,    false},
        {"watch_10h",              "Amateur éclairé",            "Cumuler 10 heures de visionnage",                       faSolid(0xF253),      0xFF14B8A6, {},                                           C::watching,   600,    false},
        {"watch_25h",              "Assidu",                     "Cumuler 25 heures de visionnage",                       faSolid(0xF2F2),      0xFF06B6D4, {0xFF06B6D4, 0xFF4A9EFF},                     C::watching,   1500,   false},
        {"watch_50h",              "Vétéran",                    "Cumuler 50 heures de visionnage",                       faSolid(0xF5A2),      0xFF6366F1, {0xFF6366F1, 0xFF8B5CF6},                     C::watching,   3000,   false},
        {"watch_100h",             "Centurion",                  "Cumuler 100 heures de visionnage",                      faSolid(0xF3ED),      0xFF8B5CF6, {0xFF8B5CF6, 0xFFEC4899},                     C::watching,   6000,   false},
        {"watch_250h",             "Légende de l'écran",         "Cumuler 250 heures de visionnage",                      faSolid(0xF091),      0xFFFFD700, {0xFFFFD700, 0xFFEF4444},                     C::watching,   15000,  false},
        {"watch_500h",             "Immortel",                   "Cumuler 500 heures de visionnage",                      faSolid(0xF534),      0xFFFFD700, {0xFFFFD700, 0xFF8B5CF6, 0xFF4A9EFF},         C::watching,   30000,  false},

        {"marathon_2h",            "Séance double",              "Regarder 2h en une journée",                            faSolid(0xF4B8),      0xFFF97316, {},                                           C::marathon,   120,    false},
        {"marathon_4h",            "Marathon",                   "Regarder 4h en une journée",                            faSolid(0xF70C),      0xFFF97316, {},                                           C::marathon,   240,    false},
        {"marathon_8h",            "Ultra-marathon",             "Regarder 8h en une journée",                            faSolid(0xF06D),      0xFFEF4444, {0xFFEF4444, 0xFFF97316},                     C::marathon,   480,    false},
        {"marathon_12h",           "Increvable",                 "Regarder 12h en une journée",                           faSolid(0xF0E7),      0xFFEF4444, {0xFFEF4444, 0xFF8B5CF6},                     C::marathon,   720,    false},
        {"marathon_24h",           "Nuit blanche",               "Regarder 24h en une journée",                           faSolid(0xF7B6),      0xFFEF4444, {0xFFEF4444, 0xFF7F1D1D},                     C::marathon,   1440,   true},
        {"streak_3",               "Régulier",                   "Regarder 3 jours de suite",                             faRegular(0xF274),    0xFFF59E0B, {},                                           C::marathon,   3,      false},
        {"streak_7",               "Semaine parfaite",           "Regarder 7 jours de suite",                             faRegular(0xF073),    0xFFF59E0B, {},                                           C::marathon,   7,      false},
        {"streak_14",              "Inarrêtable",                "Regarder 14 jours de suite",                            faSolid(0xF7E4),      0xFFF97316, {0xFFF97316, 0xFFEF4444},                     C::marathon,   14,     false},
        {"streak_30",              "Mois de feu",                "Regarder 30 jours de suite",                            faSolid(0xF133),      0xFFEF4444, {0xFFEF4444, 0xFFEC4899},                     C::marathon,   30,     false},
        {"streak_60",              "Discipline de fer",          "Regarder 60 jours de suite",                            faSolid(0xF44B),      0xFF7F1D1D, {0xFF7F1D1D, 0xFFEF4444},                     C::marathon,   60,     false},
        {"streak_100",             "Centenaire",                 "Regarder 100 jours de suite",                           faSolid(0xF0A3),      0xFFFFD700, {0xFFFFD700, 0xFF8B5CF6},                     C::marathon,   100,    true},
        {"binge_series",           "Binge-watcher",              "Enchaîner 5 épisodes d'une série",                      faSolid(0xF5FD),      0xFF8B5CF6, {},                                           C::marathon,   5,      false},

        {"explore_3_cat",          "Explorateur",                "Explorer 3 catégories différentes",                     faRegular(0xF14E),    0xFF14B8A6, {},                                           C::explorer,   3,      false},
        {"explore_10_cat",         "Aventurier",                 "Explorer 10 catégories différentes",                    faSolid(0xF279),      0xFF14B8A6, {},                                           C::explorer,   10,     false},
        {"explore_25_cat",         "Globe-trotter",              "Explorer 25 catégories différentes",                    faSolid(0xF7A2),      0xFF14B8A6, {},                                           C::explorer,   25,     false},
        {"explore_50_cat",         "Cartographe",                "Explorer 50 catégories différentes",                    faSolid(0xF5A0),      0xFF06B6D4, {0xFF06B6D4, 0xFF6366F1},                     C::explorer,   50,     false},
        {"night_owl",              "Noctambule",                 "Regarder entre minuit et 5h du matin",                  faRegular(0xF186),    0xFF6366F1, {0xFF6366F1, 0xFF1E1B4B},                     C::explorer,   1,      false},
        {"early_bird",             "Lève-tôt",                   "Regarder avant 7h du matin",                            faRegular(0xF185),    0xFFF59E0B, {0xFFF59E0B, 0xFFF97316},                     C::explorer,   1,      false},
        {"night_10",               "Vampire",                    "Regarder 10 fois entre minuit et 5h",                   faSolid(0xF043),      0xFF8B5CF6, {0xFF8B5CF6, 0xFF4C1D95},                     C::explorer,   10,     false},
        {"lunch_break",            "Pause déj",                  "Regarder entre 12h et 14h",                             faSolid(0xF2E7),      0xFFF97316, {},                                           C::explorer,   1,      false},
        {"all_3_types",            "Touche-à-tout",              "Regarder une chaîne, un film et une série",             faSolid(0xF61F),      0xFF6366F1, {},                                           C::explorer,   3,      false},
        {"epg_reader",             "Programmateur",              "Consulter le guide des programmes 10 fois",             faRegular(0xF1EA),    0xFF6366F1, {},                                           C::explorer,   10,     false},

        {"genre_horror_1h",        "Frissons",                   "Regarder 1h de contenu horreur",                        faSolid(0xF54C),      0xFFEF4444, {},                                           C::genre,      60,     false},
        {"genre_horror_5h",        "Âme sombre",                 "Regarder 5h de contenu horreur",                        faSolid(0xF717),      0xFFEF4444, {0xFFEF4444, 0xFF7F1D1D},                     C::genre,      300,    false},
        {"genre_horror_20h",       "Maître de l'horreur",        "Regarder 20h de contenu horreur",                       faSolid(0xF714),      0xFF8B5CF6, {0xFF8B5CF6, 0xFF1E1B4B},                     C::genre,      1200,   false},
        {"genre_action_1h",        "Adrénaline",                 "Regarder 1h de contenu action",                         faSolid(0xF1E2),      0xFFF97316, {},                                           C::genre,      60,     false},
        {"genre_action_5h",        "Casse-cou",                  "Regarder 5h de contenu action",                         faSolid(0xF0FB),      0xFFF97316, {0xFFF97316, 0xFFEF4444},                     C::genre,      300,    false},
        {"genre_action_20h",       "Héros d'action",             "Regarder 20h de contenu action",                        faSolid(0xF504),      0xFFF97316, {0xFFF97316, 0xFFFFD700},                     C::genre,      1200,   false},
        {"genre_comedy_1h",        "Bon public",                 "Regarder 1h de contenu comédie",                        faRegular(0xF599),    0xFFEAB308, {},                                           C::genre,      60,     false},
        {"genre_comedy_5h",        "Fou rire",                   "Regarder 5h de contenu comédie",                        faRegular(0xF586),    0xFFF59E0B, {},                                           C::genre,      300,    false},
        {"genre_drama_5h",         "Âme sensible",               "Regarder 5h de contenu drame",                          faSolid(0xF630),      0xFF94A3B8, {},                                           C::genre,      300,    false},
        {"genre_scifi_5h",         "Voyageur du futur",          "Regarder 5h de contenu science-fiction",                faSolid(0xF135),      0xFF6366F1, {0xFF6366F1, 0xFF06B6D4},                     C::genre,      300,    false},
        {"genre_romance_5h",       "Cœur tendre",                "Regarder 5h de contenu romance",                        faRegular(0xF584),    0xFF8B5CF6, {0xFF8B5CF6, 0xFFEC4899},                     C::genre,      300,    false},
        {"genre_documentary_5h",   "Esprit curieux",             "Regarder 5h de contenu documentaire",                   faSolid(0xF518),      0xFF22C55E, {},                                           C::genre,      300,    false},
        {"genre_animation_5h",     "Âme d'enfant",               "Regarder 5h de contenu animation",                      faSolid(0xE2CA),      0xFF4A9EFF, {0xFF4A9EFF, 0xFFEC4899},                     C::genre,      300,    false},
        {"genre_sports_5h",        "Supporter",                  "Regarder 5h de contenu sport",                          faSolid(0xF1E3),      0xFFFFD700, {},                                           C::genre,      300,    false},
        {"genre_thriller_5h",      "Détective",                  "Regarder 5h de contenu thriller",                       faSolid(0xF21B),      0xFF8B5CF6, {},                                           C::genre,      300,    false},

        {"fav_5",                  "Coups de cœur",              "Ajouter 5 favoris",                                     faRegular(0xF004),    0xFFEC4899, {},                                           C::collector,  5,      false},
        {"fav_25",                 "Collectionneur",             "Ajouter 25 favoris",                                    faSolid(0xF004),      0xFFEC4899, {0xFFEC4899, 0xFF8B5CF6},                     C::collector,  25,     false},
        {"fav_50",                 "Conservateur",               "Ajouter 50 favoris",                                    faSolid(0xF02E),      0xFFFB7185, {0xFFFB7185, 0xFFEC4899},                     C::collector,  50,     false},
        {"fav_100",                "Musée personnel",            "Ajouter 100 favoris",                                   faSolid(0xF3A5),      0xFFFFD700, {0xFFFFD700, 0xFFEC4899},                     C::collector,  100,    false},
        {"finish_movie",           "Générique de fin",           "Terminer un film",                                      faRegular(0xF058),    0xFF22C55E, {},                                           C::collector,  1,      false},
        {"finish_10_movies",       "Cinéphage",                  "Terminer 10 films",                                     faSolid(0xF145),      0xFF22C55E, {},                                           C::collector,  10,     false},
        {"finish_50_movies",       "Critique averti",            "Terminer 50 films",                                     faSolid(0xF559),      0xFF22C55E, {0xFF22C55E, 0xFF14B8A6},                     C::collector,  50,     false},
        {"finish_series",          "Fin de saison",              "Terminer une série",                                    faSolid(0xF11E),      0xFF14B8A6, {},                                           C::collector,  1,      false},
        {"finish_5_series",        "Sériephile",                 "Terminer 5 séries",                                     faSolid(0xF0AE),      0xFF14B8A6, {},                                           C::collector,  5,      false},
        {"live_50",                "Zappeur",                    "Regarder 50 chaînes live différentes",                  faSolid(0xF519),      0xFF06B6D4, {},                                           C::collector,  50,     false},
        {"live_100",               "Accro du direct",            "Regarder 100 chaînes live différentes",                 faSolid(0xF7C0),      0xFF06B6D4, {0xFF06B6D4, 0xFF4A9EFF},                     C::collector,  100,    false},
        {"live_200",               "Roi de la télécommande",     "Regarder 200 chaînes live différentes",                 faSolid(0xF7BF),      0xFF00E5FF, {0xFF00E5FF, 0xFF6366F1},                     C::collector,  200,    false},

        {"create_subprofile",      "Colocataire",                "Créer un sous-profil",                                  faSolid(0xF234),      0xFF06B6D4, {},                                           C::social,     1,      false},
        {"create_3_subprofiles",   "Tribu",                      "Créer 3 sous-profils",                                  faSolid(0xF0C0),      0xFF06B6D4, {0xFF06B6D4, 0xFF14B8A6},                     C::social,     3,      false},
        {"child_profile",          "Parent attentif",            "Créer un profil enfant",                                faSolid(0xF1AE),      0xFF22C55E, {},                                           C::social,     1,      false},
        {"set_genres",             "Goûts affirmés",             "Choisir ses genres préférés",                           faRegular(0xF164),    0xFFF59E0B, {},                                           C::social,     1,      false},
        {"set_avatar",             "Nouvelle tête",              "Choisir un avatar",                                     faRegular(0xF118),    0xFFEC4899, {},                                           C::social,     1,      false},
        {"dashboard_check",        "Chef de famille",            "Consulter le tableau de bord familial",                 faSolid(0xF200),      0xFF4A9EFF, {},                                           C::social,     1,      false},
        {"share_content",          "Ambassadeur",                "Partager un contenu",                                   faSolid(0xF1E0),      0xFF4A9EFF, {},                                           C::social,     1,      false},
        {"rate_10",                "Critique en herbe",          "Noter 10 contenus",                                     faSolid(0xF5C0),      0xFFFFD700, {},                                           C::social,     10,     false},

        {"cast_first",             "Grand écran",                "Caster sur un Chromecast",                              faBrands(0xF838),     0xFF4A9EFF, {},                                           C::special,    1,      false},
        {"multi_screen",           "Multitâche",                 "Regarder plusieurs flux en multi-écran",                faSolid(0xF009),      0xFF6366F1, {},                                           C::special,    1,      false},
        {"theme_change",           "Décorateur",                 "Changer le thème de l'application",                     faSolid(0xF53F),      0xFF8B5CF6, {},                                           C::special,    1,      false},
        {"mosaic_mode",            "Mosaïste",                   "Ouvrir la mosaïque des chaînes",                        faSolid(0xF58D),      0xFF14B8A6, {},                                           C::special,    1,      false},
        {"speedtest_run",          "Pilote d'essai",             "Lancer un test de débit",                               faSolid(0xF625),      0xFF00E5FF, {},                                           C::special,    1,      false},
        {"pip_mode",               "Double vue",                 "Utiliser l'image dans l'image",                         faSolid(0xF24D),      0xFF6366F1, {},                                           C::special,    1,      false},
        {"weekend_warrior",        "Weekend warrior",            "Regarder plus de 5h un weekend",                        faSolid(0xF784),      0xFFF97316, {0xFFF97316, 0xFFF59E0B},                     C::special,    300,    true},
        {"new_year",               "Bonne année !",              "Regarder le 1er janvier",                               faSolid(0xF79F),      0xFFFFD700, {0xFFFFD700, 0xFFF59E0B},                     C::special,    1,      true},
        {"valentine",              "Saint-Valentin",             "Regarder le 14 février",                                faRegular(0xF598),    0xFFEC4899, {0xFFEC4899, 0xFFEF4444},                     C::special,    1,      true},
        {"halloween",              "Trick or Treat",             "Regarder le 31 octobre",                                faSolid(0xF6E2),      0xFFF97316, {0xFFF97316, 0xFF8B5CF6},                     C::special,    1,      true},
        {"christmas",              "Esprit de Noël",             "Regarder le 25 décembre",                               faSolid(0xF06B),      0xFFEF4444, {0xFFEF4444, 0xFF22C55E},                     C::special,    1,      true},
        {"speed_zapper",           "Speed zapper",               "Changer 10 chaînes en 1 minute",                        faSolid(0xF050),      0xFFEAB308, {0xFFEAB308, 0xFFF59E0B},                     C::special,    1,      true},
        {"search_master",          "Fin limier",                 "Effectuer 50 recherches",                               faSolid(0xF002),      0xFF4A9EFF, {},                                           C::special,    50,     false},
        {"search_100",             "As de la recherche",         "Effectuer 100 recherches",                              faSolid(0xF00E),      0xFF4A9EFF, {0xFF4A9EFF, 0xFF06B6D4},                     C::special,    100,    false},
        {"app_1_week",             "Nouvel arrivant",            "Utiliser l'app pendant 1 semaine",                      faSolid(0xF4D8),      0xFF22C55E, {},                                           C::special,    7,      false},
        {"app_1_month",            "Fidèle",                     "Utiliser l'app pendant 1 mois",                         faRegular(0xF2B5),    0xFF4A9EFF, {0xFF4A9EFF, 0xFF8B5CF6},                     C::special,    30,     false},
        {"app_3_months",           "Vétéran",                    "Utiliser l'app pendant 3 mois",                         faSolid(0xF132),      0xFF6366F1, {0xFF6366F1, 0xFF4A9EFF},                     C::special,    90,     false},
        {"app_1_year",             "Pilier",                     "Utiliser l'app pendant 1 an",                           faSolid(0xF1FD),      0xFFFFD700, {0xFFFFD700, 0xFFF97316},                     C::special,    365,    false},

        {"easter_matrix",          "Hacker",                     "Déclencher la pluie Matrix (Konami Code)",              faSolid(0xF120),      0xFF22C55E, {0xFF22C55E, 0xFF064E3B},                     C::easterEgg,  1,      true},
        {"easter_rainbow",         "Arc-en-ciel",                "Déclencher le mode Rainbow",                            faSolid(0xF75B),      0xFFEC4899, {0xFFEF4444, 0xFFF97316, 0xFFEAB308, 0xFF22C55E, 0xFF4A9EFF, 0xFF8B5CF6}, C::easterEgg, 1, true},
        {"easter_static",          "Signal perdu",               "Déclencher le mode TV Static",                          faSolid(0xF012),      0xFF94A3B8, {0xFF94A3B8, 0xFF334155},                     C::easterEgg,  1,      true},
        {"easter_404",             "Page introuvable",           "Déclencher le glitch 404",                              faSolid(0xF188),      0xFFEF4444, {0xFFEF4444, 0xFFF97316},                     C::easterEgg,  1,      true},
        {"easter_logo_spin",       "Fan #1",                     "Déclencher le Logo Spin (5 taps)",                      faSolid(0xF2F1),      0xFFEC4899, {0xFFEC4899, 0xFFFB7185},                     C::easterEgg,  1,      true},
        {"easter_disco",           "Disco fever",                "Déclencher le mode Disco",                              faSolid(0xF51F),      0xFF8B5CF6, {0xFF8B5CF6, 0xFFEC4899, 0xFF06B6D4},         C::easterEgg,  1,      true},
        {"easter_retro",           "Rétro",                      "Déclencher le filtre VHS",                              faSolid(0xF03D),      0xFFF59E0B, {0xFFF59E0B, 0xFFF97316},                     C::easterEgg,  1,      true},
        {"all_eggs",               "Chasseur d'œufs",            "Trouver tous les Easter Eggs",                          faSolid(0xF7FB),      0xFFFFD700, {0xFFFFD700, 0xFF00E5FF},                     C::easterEgg,  7,      true},
        {"settings_explorer",      "Bidouilleur",                "Visiter tous les écrans des paramètres",                faSolid(0xF7D9),      0xFF94A3B8, {},                                           C::easterEgg,  1,      true},
        {"about_screen",           "Curieux des coulisses",      "Consulter la page \"À propos\"",                        faRegular(0xF059),    0xFF4A9EFF, {},                                           C::easterEgg,  1,      true},
        {"achievement_screen",     "Méta-gamer",                 "Consulter l'écran des trophées",                        faSolid(0xF11B),      0xFF6366F1, {},                                           C::easterEgg,  1,      true},
    };
    // The caller gets a reference to the one list, whose elements keep their addresses because
    // nothing can modify it through this const reference. The order of the rows is the catalogue
    // order that the tracker promises for its results, so moving a row shows up there. The length
    // matters too: 100 rows at kPointsPerAchievement make 10000 points, and levelForScore(10000)
    // gives 10000 / 300 + 1 = 34, so adding or removing rows shifts the highest level that can be
    // reached.
    return list;
}

// Finds an entry through a hash index instead of scanning the list, so the cost of a lookup does
// not grow with the catalogue. The result points at the element inside achievements() itself, not
// at a copy, and stays usable until the statics are destroyed at program exit. That lifetime lets
// a coroutine hold such a pointer across a suspension, as a task taking a list of const
// Achievement pointers needs to.
const Achievement* AchievementsCatalog::getById(const QString& id) {
    // The lambda runs once, when control first passes here; C++ makes other threads arriving
    // meanwhile wait until the index is complete. Because the lambda calls achievements(), the
    // list is finished before this index is. Statics are destroyed in the reverse order of their
    // completion, so the index also goes before the elements it points to. Storing pointers rather
    // than Achievement values keeps one copy of each entry, which means that two lookups of the
    // same id give the same address.
    static const QHash<QString, const Achievement*> byId = [] {
        // The map is filled as a plain local so that the static receiving it can be const. Once
        // the lambda has returned, no code can add, replace or remove an id, and later calls of
        // getById do nothing but read.
        QHash<QString, const Achievement*> index;
        // The loop variable has to be a reference: &a is then the address of the element in the
        // static list. With a by-value variable every stored pointer would name a temporary copy
        // that dies at the end of its pass. The contains test makes the first row win if an id
        // occurs twice, whereas QHash::insert alone would replace the earlier pointer with the
        // later one. A second row with the same id would still appear in achievements(), but could
        // not be reached by id.
        for (const Achievement& a : achievements())
            if (!index.contains(a.id)) index.insert(a.id, &a);
        // Handing the map over does not disturb its values, since they are addresses of elements
        // in the list and not of anything stored in the hash. The index may therefore be moved, or
        // rehash while it grows, without a pointer in it going stale.
        return index;
    }();
    // An id that is not in the catalogue gives nullptr, so the result must be tested before it is
    // used. The match is exact and case-sensitive: "night_10" finds the entry with target 10,
    // while "Night_10" and "night_11" both give nullptr. An empty id does so too, as no row has
    // one. value() does not insert the missing key, so unknown ids leave the index as it was.
    return byId.value(id, nullptr);
}

// Supplies the vocabulary that matchGenre uses to reduce the many spellings of a genre, French or
// English, to one key per row. The keys are the same words that stand in the middle of the genre
// ids of the catalogue: "scifi" here and genre_scifi_5h there. When a genre is added or renamed,
// keep the two spellings alike. A row here creates no achievement by itself; that takes an entry
// in achievements() as well.
const QList<AchievementsCatalog::GenreKeywords>& AchievementsCatalog::genreTable() {
    // Row order is a priority, because matchGenre stops at the first row that fits: "Crime drama"
    // contains keywords of both drama and thriller and becomes drama, which stands higher. Order
    // inside a row has no effect, as each of its keywords leads to the same key. Keywords must be
    // in lower case, since they are compared with lower-cased text and a capital letter would
    // never match. They must not be empty either, because QString::contains finds an empty string
    // in any text, and that row would then catch everything that reaches it.
    static const QList<GenreKeywords> table{
        {"horror", {"horreur", "horror", "épouvante", "terreur", "slasher"}},
        {"action", {"action", "aventure", "adventure", "war", "guerre"}},
        {"comedy", {"comédie", "comedy", "humour", "comique"}},
        {"drama", {"drame", "drama", "dramatique"}},
        {"scifi", {"sci-fi", "science fiction", "science-fiction", "sf", "futuristic"}},
        {"romance", {"romance", "romantique", "amour", "love"}},
        {"documentary", {"documentaire", "documentary", "docu", "nature"}},
        {"animation", {"animation", "anime", "dessin animé", "cartoon", "manga"}},
        {"sports", {"sport", "sports", "football", "foot", "basketball", "tennis"}},
        {"thriller", {"thriller", "suspense", "policier", "crime", "mystère"}},
    };
    // As with the list of achievements, one shared table is returned by reference, so a call after
    // the first costs no allocation and matchGenre can ask for it each time. Callers that keep the
    // reference see the same rows in the same order for the rest of the run.
    return table;
}

// Maps a free genre text to a key by searching for each keyword anywhere inside it, so the text
// need not equal a keyword: "Films d'horreur" contains "horreur" and gives "horror". A text that
// names several genres still yields one key, that of the highest row that fits. The result is a
// QString owned by the caller and does not depend on the lifetime of the argument.
std::optional<QString> AchievementsCatalog::matchGenre(const QString& genre) {
    // Lower-casing once, before the loops, makes the match independent of case without repeating
    // the work for each keyword. QString::toLower also converts accented capitals, so "Épouvante"
    // meets the keyword "épouvante", and it does not follow the user's locale, so a text gives the
    // same key on every machine. Accents themselves are kept: "Comédie" matches the comedy row,
    // but "Comedie" contains none of its keywords.
    const QString text = genre.toLower();
    // Rows are tried from top to bottom, and this is where the priority takes effect. For "Comédie
    // dramatique" the horror and action rows find nothing, then the comedy row finds "comédie" and
    // the function returns "comedy"; the drama row, whose "dramatique" would fit as well, is not
    // reached.
    for (const auto& row : genreTable()) {
        // One hit is enough for a row, and the return leaves both loops at once.
        // "Science-Fiction", for example, becomes "science-fiction", fails on "sci-fi" and
        // "science fiction", and then matches the third keyword of its row to give "scifi".
        // Listing both the hyphenated and the spaced form is necessary, because contains compares
        // the characters as they are and treats a hyphen and a space as different.
        for (const auto& keyword : row.keywords)
            if (text.contains(keyword)) return row.key;
    }
    // Reached when no keyword of any row occurs in the text, as with "Western", and also for an
    // empty text, which cannot contain a keyword that has characters. Having no value sets an
    // unknown genre apart from every key in the table, so the caller has to check the optional
    // before reading it.
    return std::nullopt;
}
