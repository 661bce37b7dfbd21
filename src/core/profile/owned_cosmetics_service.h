#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

class AppDatabase;

// Which cosmetic frames, effects and pets the user owns: the `owned_cosmetics` rows granted by season
// and challenge claims. Callers treat the list as a set.
class OwnedCosmeticsService {
public:
    explicit OwnedCosmeticsService(std::shared_ptr<AppDatabase> database);

    // `cosmetic_id` of every row whose `cosmetic_type` is `cosmeticType` ("frame", "effect" or "pet"),
    // in the database's order; ids unknown to the catalogues are kept.
    QCoro::Task<QStringList> getOwnedIds(QString cosmeticType);

private:
    std::shared_ptr<AppDatabase> database_;
};
