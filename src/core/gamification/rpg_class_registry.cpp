/*
 * Supplies the fixed data for the viewer classes and the arithmetic of the rank ladder. The
 * calculator scans all() to match category names to a class, then gives the leading class's hours
 * to rankForHours(). RpgClassResult later feeds the resulting rank to lowerBound() and nextBound()
 * to measure progress, so those bounds and rankForHours() have to agree. There is no state beyond
 * the class list, which is built once on first use.
 */
#include "core/gamification/rpg_class_registry.h"

#include <QtGlobal>

namespace {

// Decodes as UTF-8 because some keywords carry accents; read as Latin-1, the "é" of "épouvante"
// would become two characters and never match.
QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* w : list) out << QString::fromUtf8(w);
    return out;
}

// Entries must stay in enum order, since get() indexes by the enum value. The order also settles
// matches: "Action Comedy" contains a warrior word and a bard word, and goes to warrior because
// that entry is scanned first. Short keywords reach far, as "docu" also matches "Docuseries", so
// check a new word against the later classes it could take names from.
QList<RpgClassData> makeClasses() {
    using C = RpgClass;
    return {
        {C::warrior,
         "rpgClassWarrior",
         0xF3ED,
         0xFFE53935,
         {0xFFE53935, 0xFFFF7043},
         "rpgDescWarrior",
         words({"action", "war", "military", "combat", "martial", "western", "guerre", "militaire"})},
        {C::necromancer,
         "rpgClassNecromancer",
         0xF54C,
         0xFF7B1FA2,
         {0xFF7B1FA2, 0xFFCE93D8},
         "rpgDescNecromancer",
         words({"horror", "thriller", "horreur", "epouvante", "épouvante", "terreur", "slasher", "zombie", "paranormal",
                "surnaturel"})},
        {C::druid,
         "rpgClassDruid",
         0xF06C,
         0xFF2E7D32,
         {0xFF2E7D32, 0xFF81C784},
         "rpgDescDruid",
         words({"documentary", "documentaire", "education", "nature", "science", "histoire", "history", "discovery",
                "geo", "national", "knowledge", "culture", "learn", "docu"})},
        {C::mage,
         "rpgClassMage",
         0xF6E8,
         0xFF1565C0,
         {0xFF1565C0, 0xFF64B5F6},
         "rpgDescMage",
         words({"sci-fi", "sci fi", "science fiction", "tech", "futuristic", "cyber", "space", "espace", "futur",
                "robot"})},
        {C::rogue,
         "rpgClassRogue",
         0xF70C,
         0xFFEF6C00,
         {0xFFEF6C00, 0xFFFFB74D},
         "rpgDescRogue",
         words({"adventure", "aventure", "fantasy", "fantastique", "heroic", "quest", "epic", "medieval", "dragon",
                "magic", "magie"})},
        {C::bard,
         "rpgClassBard",
         0xF001,
         0xFFE91E63,
         {0xFFE91E63, 0xFFF48FB1},
         "rpgDescBard",
         words({"comedy", "comedie", "comédie", "romance", "romantic", "love", "humor", "humour", "drole", "drôle",
                "sitcom", "musical", "musique", "music", "romantique", "feel good"})},
        {C::paladin,
         "rpgClassPaladin",
         0xF24E,
         0xFFFFC107,
         {0xFFFFC107, 0xFFFFE082},
         "rpgDescPaladin",
         words({"drama", "drame", "biopic", "biographie", "biography", "family", "famille", "emotional", "classic",
                "classique", "oscar", "independant", "indie"})},
        {C::summoner,
         "rpgClassSummoner",
         0xE2CA,
         0xFF00BCD4,
         {0xFF00BCD4, 0xFF80DEEA},
         "rpgDescSummoner",
         words({"animation", "anime", "cartoon", "kids", "enfant", "enfants", "jeunesse", "dessin", "pixar", "disney",
                "ghibli", "manga", "children", "family", "animated"})},
        {C::assassin,
         "rpgClassAssassin",
         0xF21B,
         0xFF546E7A,
         {0xFF546E7A, 0xFF90A4AE},
         "rpgDescAssassin",
         words({"crime", "mystery", "mystere", "mystère", "detective", "détective", "noir", "police", "policier",
                "enquete", "enquête", "suspense", "spy", "espion", "espionnage", "mafia", "gangster"})},
        {C::gladiator,
         "rpgClassGladiator",
         0xF44B,
         0xFFBF6C30,
         {0xFFBF6C30, 0xFFDCA06A},
         "rpgDescGladiator",
         words({"sport",  "sports",    "competition", "compétition", "football", "soccer",    "basketball", "boxing",
                "boxe",   "wrestling", "racing",      "course",      "olympic",  "olympique", "fitness",    "match",
                "league", "ligue",     "champion",    "rugby",       "tennis",   "mma",       "ufc"})},
    };
}

} // namespace

const QList<RpgClassData>& RpgClassRegistry::all() {
    static const QList<RpgClassData> classes = makeClasses();
    return classes;
}

// The enum value is the position: mage is 3 and gives the fourth entry.
const RpgClassData& RpgClassRegistry::get(RpgClass rpgClass) { return all().at(int(rpgClass)); }

// Tests run from the highest threshold down, so the first hit is the best rank earned: 50 hours
// gives master, 49.9 gives apprentice. Changing a number here means changing it in lowerBound()
// too.
RpgRank RpgClassRegistry::rankForHours(double hours) {
    if (hours >= 200) return RpgRank::legendary;
    if (hours >= 50) return RpgRank::master;
    if (hours >= 10) return RpgRank::apprentice;
    return RpgRank::novice;
}

double RpgClassRegistry::lowerBound(RpgRank rank) {
    switch (rank) {
    case RpgRank::novice: return 0;
    case RpgRank::apprentice: return 10;
    case RpgRank::master: return 50;
    case RpgRank::legendary: return 200;
    }
    // Reached only by a value outside the enumerators; having no default case lets compilers warn
    // when a new rank is left out.
    return 0;
}

// Legendary must leave early: nextRank() would return it again, and a next bound equal to its own
// lower bound would make rankProgress() divide by zero.
std::optional<double> RpgClassRegistry::nextBound(RpgRank rank) {
    if (rank == RpgRank::legendary) return std::nullopt;
    return lowerBound(nextRank(rank));
}

// Relies on the ranks having consecutive values from lowest to highest.
RpgRank RpgClassRegistry::nextRank(RpgRank rank) { return rank == RpgRank::legendary ? rank : RpgRank(int(rank) + 1); }
