/*
 * Prepares the display values of a class card: names, glyphs, colours, gradients, rank progress
 * and a short distribution list. Each new result runs through rebuild(), which derives every value
 * afresh and is followed by one changed signal. Class data comes from the registry, and its text
 * keys are resolved against the current texts.
 */
#include "features/stats/presentation/rpg_class_card_view.h"

#include "core/gamification/rpg_class_registry.h"
#include "features/stats/presentation/rpg_class_texts.h"
#include "l10n/s.h"

#include <algorithm>
#include <cmath>

namespace {

// Goes through UCS-4 so that a code point above 0xFFFF becomes a surrogate pair, which a single
// QChar could not hold.
QString glyph(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

QList<QColor> colours(const std::array<QRgb, 2>& gradient) {
    return {QColor::fromRgba(gradient[0]), QColor::fromRgba(gradient[1])};
}

char32_t rankCodePoint(RpgRank rank) {
    switch (rank) {
    case RpgRank::novice: return 0xF4D8;
    case RpgRank::apprentice: return 0xF518;
    case RpgRank::master: return 0xF521;
    case RpgRank::legendary: return 0xF6D5;
    }
    // Reached only by a value outside the enum, which gets the novice glyph.
    return 0xF4D8;
}

} // namespace

// Builds from the default result, so the card's values are filled before one is set.
RpgClassCardView::RpgClassCardView(QObject* parent) : QObject(parent) { rebuild(); }

void RpgClassCardView::setResult(const QVariant& result) {
    // A variant of another type, or an empty one, resets the card to the default result.
    result_ = result.canConvert<RpgClassResult>() ? result.value<RpgClassResult>() : RpgClassResult{};
    rebuild();
    Q_EMIT changed();
}

QString RpgClassCardView::hybridGlyph() const { return glyph(0xF387); }

QString RpgClassCardView::hoursLabel(double hours) {
    // Rounds to whole hours, halves away from zero: 12.5 gives "13h".
    return QString::number(qint64(std::round(hours))) + QStringLiteral("h");
}

void RpgClassCardView::rebuild() {
    const auto s = S::of();
    const RpgClassData& primary = RpgClassRegistry::get(result_.primaryClass);
    className_ = resolveRpgClassName(*s, primary.nameKey);
    description_ = resolveRpgDescription(*s, primary.descriptionKey);
    classGlyph_ = glyph(primary.icon);
    classColor_ = QColor::fromRgba(primary.color);
    gradient_ = colours(primary.gradient);
    rankName_ = resolveRpgRankName(*s, result_.rank);
    rankGlyph_ = glyph(rankCodePoint(result_.rank));
    hoursText_ = hoursLabel(result_.classHours);
    watchedText_ = resolveRpgText(*s, QStringLiteral("rpgWatched"));

    hybridText_ = resolveRpgText(*s, QStringLiteral("rpgHybridClass"));
    // Cleared first, since a result without a secondary class would otherwise keep the previous
    // one's values.
    secondaryName_.clear();
    secondaryGlyph_.clear();
    secondaryColor_ = QColor();
    secondaryGradient_.clear();
    if (result_.secondaryClass) {
        const RpgClassData& secondary = RpgClassRegistry::get(*result_.secondaryClass);
        secondaryName_ = resolveRpgClassName(*s, secondary.nameKey);
        secondaryGlyph_ = glyph(secondary.icon);
        secondaryColor_ = QColor::fromRgba(secondary.color);
        secondaryGradient_ = colours(secondary.gradient);
    }

    // The top rank has no next one, so the label says so and the remaining hours stay empty.
    if (legendary()) {
        progressLabel_ = resolveRpgText(*s, QStringLiteral("rpgMaxRank"));
        hoursToNextText_.clear();
    } else {
        progressLabel_ = resolveRpgText(*s, QStringLiteral("rpgNextRank")) + QStringLiteral(": ") +
                         resolveRpgRankName(*s, RpgClassRegistry::nextRank(result_.rank));
        hoursToNextText_ = hoursLabel(result_.hoursToNextRank());
    }

    distributionTitle_ = resolveRpgText(*s, QStringLiteral("rpgClassDistribution"));
    QList<QPair<RpgClass, double>> shown;
    for (auto it = result_.distribution.cbegin(); it != result_.distribution.cend(); ++it) {
        // The comparison is strict: a share exactly at the minimum is left out.
        if (it.value() > kMinDistributionShare) shown.append({it.key(), it.value()});
    }
    // Sorted before the cut below, so the largest shares are the ones kept; equal shares stay in
    // the distribution's own order.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    distribution_.clear();
    for (const auto& [rpgClass, share] : shown.first(std::min<qsizetype>(shown.size(), kMaxDistributionEntries))) {
        const RpgClassData& data = RpgClassRegistry::get(rpgClass);
        // A share of 0.126 shows as 13. The lower bound keeps a listed class from reading 0 %:
        // 0.004 would round to 0 and shows as 1. Rounding and left-out classes mean the
        // percentages need not add up to 100.
        const int percent = std::clamp(int(std::round(share * 100)), 1, 100);
        const QString name = resolveRpgClassName(*s, data.nameKey);
        distribution_.append({name, QColor::fromRgba(data.color), colours(data.gradient), percent,
                              name + u' ' + QString::number(percent) + u'%', rpgClass == result_.primaryClass});
    }
}
