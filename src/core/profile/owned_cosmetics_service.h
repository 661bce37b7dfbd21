#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

// Where owned cosmetics come from: the `owned_cosmetics` table of the database.
class OwnedCosmeticsSource {
public:
    virtual ~OwnedCosmeticsSource() = default;
    // `cosmetic_id` of every row of that `cosmetic_type`, in the database's order.
    virtual QCoro::Task<QStringList> cosmeticIdsOfType(QString cosmeticType) = 0;
};

// Which frames, effects and pets the user owns. Ids may repeat (granted by a challenge and by the
// season); callers treat the list as a set.
class OwnedCosmeticsService {
public:
    explicit OwnedCosmeticsService(std::shared_ptr<OwnedCosmeticsSource> source) : source_(std::move(source)) {}

    // `cosmeticType` is "frame", "effect" or "pet".
    QCoro::Task<QStringList> getOwnedIds(QString cosmeticType) {
        co_return co_await source_->cosmeticIdsOfType(std::move(cosmeticType));
    }

private:
    std::shared_ptr<OwnedCosmeticsSource> source_;
};
