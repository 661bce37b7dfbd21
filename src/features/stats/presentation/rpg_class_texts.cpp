#include "features/stats/presentation/rpg_class_texts.h"

#include "l10n/s.h"

#include <initializer_list>
#include <utility>

namespace {

using Accessor = QString (S::*)() const;

QString resolve(const S& s, const QString& key, std::initializer_list<std::pair<const char*, Accessor>> known) {
    for (const auto& [name, accessor] : known) {
        if (key == QLatin1String(name)) return (s.*accessor)();
    }
    return key;
}

} // namespace

QString resolveRpgClassName(const S& s, const QString& key) {
    return resolve(s, key,
                   {{"rpgClassWarrior", &S::rpgClassWarrior},
                    {"rpgClassNecromancer", &S::rpgClassNecromancer},
                    {"rpgClassDruid", &S::rpgClassDruid},
                    {"rpgClassMage", &S::rpgClassMage},
                    {"rpgClassRogue", &S::rpgClassRogue},
                    {"rpgClassBard", &S::rpgClassBard},
                    {"rpgClassPaladin", &S::rpgClassPaladin},
                    {"rpgClassSummoner", &S::rpgClassSummoner},
                    {"rpgClassAssassin", &S::rpgClassAssassin},
                    {"rpgClassGladiator", &S::rpgClassGladiator}});
}

QString resolveRpgDescription(const S& s, const QString& key) {
    return resolve(s, key,
                   {{"rpgDescWarrior", &S::rpgDescWarrior},
                    {"rpgDescNecromancer", &S::rpgDescNecromancer},
                    {"rpgDescDruid", &S::rpgDescDruid},
                    {"rpgDescMage", &S::rpgDescMage},
                    {"rpgDescRogue", &S::rpgDescRogue},
                    {"rpgDescBard", &S::rpgDescBard},
                    {"rpgDescPaladin", &S::rpgDescPaladin},
                    {"rpgDescSummoner", &S::rpgDescSummoner},
                    {"rpgDescAssassin", &S::rpgDescAssassin},
                    {"rpgDescGladiator", &S::rpgDescGladiator}});
}

QString resolveRpgText(const S& s, const QString& key) {
    return resolve(s, key,
                   {{"rpgYourClass", &S::rpgYourClass},
                    {"rpgHybridClass", &S::rpgHybridClass},
                    {"rpgNextRank", &S::rpgNextRank},
                    {"rpgMaxRank", &S::rpgMaxRank},
                    {"rpgClassDistribution", &S::rpgClassDistribution},
                    {"rpgWatched", &S::rpgWatched}});
}

QString resolveRpgRankName(const S& s, RpgRank rank) {
    switch (rank) {
    case RpgRank::novice: return s.rpgRankNovice();
    case RpgRank::apprentice: return s.rpgRankApprentice();
    case RpgRank::master: return s.rpgRankMaster();
    case RpgRank::legendary: return s.rpgRankLegendary();
    }
    return {};
}
