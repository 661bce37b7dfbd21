#include "core/gamification/rpg_class_calculator.h"

#include "core/gamification/rpg_class_registry.h"
#include "core/stats/stats_tracker.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <optional>

namespace {

// The first class, in class order, with a keyword inside the lower-cased name; a family word such as
// "family" goes to the earlier of the classes that list it.
std::optional<RpgClass> classOf(const QString& categoryName) {
    const QString name = categoryName.toLower();
    for (const RpgClassData& data : RpgClassRegistry::all()) {
        for (const QString& keyword : data.keywords) {
            if (name.contains(keyword.toLower())) return data.rpgClass;
        }
    }
    return std::nullopt;
}

} // namespace

RpgClassCalculator::RpgClassCalculator(std::shared_ptr<StatsTracker> stats) : stats_(std::move(stats)) {}

QCoro::Task<RpgClassResult> RpgClassCalculator::calculate() {
    const QMap<QString, qint64> categories = co_await stats_->getCategoryMinutes();

    QMap<RpgClass, qint64> minutes;
    for (RpgClass c : kAllRpgClasses) minutes.insert(c, 0);
    for (auto it = categories.cbegin(); it != categories.cend(); ++it) {
        if (const auto c = classOf(it.key())) minutes[*c] += it.value();
    }

    QList<QPair<RpgClass, qint64>> ranked;
    for (auto it = minutes.cbegin(); it != minutes.cend(); ++it) ranked.append({it.key(), it.value()});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    qint64 total = 0;
    for (const auto& entry : ranked) total += entry.second;
    const auto [primary, classMinutes] = ranked.first();

    RpgClassResult result;
    result.primaryClass = primary;
    // Strictly above 0.3 of the leading class: 30 next to 100 is not enough.
    if (classMinutes > 0 && double(ranked.at(1).second) > 0.3 * double(classMinutes))
        result.secondaryClass = ranked.at(1).first;
    result.classHours = double(classMinutes) / 60.0;
    result.totalHours = double(total) / 60.0;
    result.rank = RpgClassRegistry::rankForHours(result.classHours);
    for (auto it = minutes.cbegin(); it != minutes.cend(); ++it)
        result.distribution.insert(it.key(), total > 0 ? double(it.value()) / double(total) : 0.0);
    co_return result;
}
