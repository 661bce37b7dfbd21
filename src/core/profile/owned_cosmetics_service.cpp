#include "core/profile/owned_cosmetics_service.h"

#include "core/database/app_database.h"
#include "core/database/game_queries.h"

OwnedCosmeticsService::OwnedCosmeticsService(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QCoro::Task<QStringList> OwnedCosmeticsService::getOwnedIds(QString cosmeticType) {
    // Keep the database alive across the wait even if the caller lets go of the service.
    const auto database = database_;
    const QList<OwnedCosmeticData> rows = co_await database->game().getOwnedCosmetics(std::move(cosmeticType));
    QStringList ids;
    ids.reserve(rows.size());
    for (const OwnedCosmeticData& row : rows) ids.append(row.cosmeticId);
    co_return ids;
}
