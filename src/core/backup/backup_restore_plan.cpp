/*
 * Filters a parsed backup into the values a restore may write, without touching any store itself.
 * from() sends each rating through allowedRating() and each preference through
 * allowedPreference(); accepted entries keep their order and refused ones are counted in skipped.
 * The preference check is an allow list: a key with no branch falls through to the final empty
 * result. The hidden category list passes through without a check of its ids and does not affect
 * the count.
 */
#include "core/backup/backup_restore_plan.h"

#include "core/backup/backup_data.h"
#include "core/utils/category_sorter.h"
#include "l10n/locale_names.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Empty means "not a list of texts", which differs from an empty list. Unlike the reader of the id
// lists in BackupData, a bad element costs only this one entry, not the whole restore.
std::optional<QStringList> textList(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString()) return std::nullopt;
        out << element.toString();
    }
    return out;
}

bool isRegionCode(const QString& code) {
    const auto& regions = CategorySorter::regionKeywords();
    return std::any_of(regions.begin(), regions.end(), [&](const CategorySorter::Region& r) { return r.code == code; });
}

bool isCosmeticId(const QString& id) {
    if (id.isEmpty() || id.size() > BackupRestorePlan::kMaxIdLength) return false;
    // The ranges are spelt out to admit ASCII only; QChar's own letter test would also accept
    // letters of other scripts.
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

} // namespace

std::optional<QVariant> BackupRestorePlan::allowedPreference(const QString& key, const QJsonValue& value,
                                                             bool parentalPinVerified) {
    if (key == QLatin1String("theme_mode")) {
        static const QStringList modes{QStringLiteral("dark"), QStringLiteral("light"), QStringLiteral("grey")};
        if (value.isString() && modes.contains(value.toString())) return QVariant(value.toString());
        return std::nullopt;
    }
    if (key == QLatin1String("accent_color")) {
        // Stored as the signed form of the 32-bit ARGB value; the unsigned form is taken too.
        if (value.toVariant().typeId() != QMetaType::LongLong) return std::nullopt;
        const qint64 argb = value.toInteger();
        // The accepted range runs from -2147483648 to 4294967295, covering the signed and the
        // unsigned form together.
        if (argb < std::numeric_limits<qint32>::min() || argb > std::numeric_limits<quint32>::max())
            return std::nullopt;
        // Going through quint32 makes both forms meet: 4294967295 and -1 are the same 32 bits, and
        // both are stored as -1.
        return QVariant(int(quint32(argb)));
    }
    if (key == QLatin1String("app_locale")) {
        if (value.isString() && supportedLanguageCodes().contains(value.toString())) return QVariant(value.toString());
        return std::nullopt;
    }
    if (key == QLatin1String("preferred_regions")) {
        const auto regions = textList(value);
        // An empty list passes, as all_of is true for it, and is then restored as an empty choice
        // of regions.
        if (!regions || !std::all_of(regions->begin(), regions->end(), isRegionCode)) return std::nullopt;
        return QVariant(*regions);
    }
    if (key == QLatin1String("category_filter_initialized") || key == QLatin1String("anti_spoiler_enabled") ||
        key == QLatin1String("stealth_mode") || key == QLatin1String("doh_enabled")) {
        if (value.isBool()) return QVariant(value.toBool());
        return std::nullopt;
    }
    if (key == QLatin1String("parental_locked_categories")) {
        // Checked before the content, so without the PIN even a well-formed list is refused;
        // from() looks at the list again to report it.
        if (!parentalPinVerified) return std::nullopt;
        const auto ids = textList(value);
        if (!ids) return std::nullopt;
        return QVariant(*ids);
    }
    if (key == QLatin1String("user_display_name")) {
        if (!value.isString()) return std::nullopt;
        const QString name = value.toString().trimmed();
        // The length is counted in code points, so an emoji that takes two QChars counts once
        // towards the limit of 24. The trimmed name is what gets measured and stored.
        if (name.isEmpty() || name.toUcs4().size() > kMaxDisplayNameLength) return std::nullopt;
        return QVariant(name);
    }
    if (key == QLatin1String("user_avatar_id") || key == QLatin1String("user_frame_id")) {
        if (value.isString() && isCosmeticId(value.toString())) return QVariant(value.toString());
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> BackupRestorePlan::allowedRating(const QString& key, double value) {
    static const QLatin1String vod("user_rating_vod_");
    static const QLatin1String series("user_rating_series_");
    // The size comparison refuses a bare prefix with no id after it.
    const bool ratedTitle =
        (key.startsWith(vod) && key.size() > vod.size()) || (key.startsWith(series) && key.size() > series.size());
    if (!ratedTitle || !std::isfinite(value)) return std::nullopt;
    // So 1.9 becomes 1 and -2.7 becomes -2, while 0.5 becomes 0 and is refused, as is 3.
    const double whole = std::trunc(value);
    if (whole != -2 && whole != -1 && whole != 1 && whole != 2) return std::nullopt;
    return int(whole);
}

BackupRestorePlan BackupRestorePlan::from(const BackupData& data, bool parentalPinVerified) {
    BackupRestorePlan plan;
    for (const auto& [key, value] : data.userRatings) {
        if (const auto rating = allowedRating(key, value)) plan.ratings.append({key, QVariant(*rating)});
        else ++plan.skipped;
    }
    for (const auto& [key, value] : data.preferences) {
        if (const auto allowed = allowedPreference(key, value, parentalPinVerified)) {
            plan.preferences.append({key, *allowed});
            continue;
        }
        ++plan.skipped;
        // Said apart from the other skipped entries: the user can get them back by restoring with the PIN.
        if (key == QLatin1String("parental_locked_categories") && !parentalPinVerified) {
            // Flagged only for a readable list with at least one id; an empty or malformed one is
            // merely counted as skipped.
            const auto ids = textList(value);
            if (ids && !ids->isEmpty()) plan.lockedCategoriesSkipped = true;
        }
    }
    // Left unset for an empty list, so the restore keeps the hidden categories already stored
    // instead of clearing them.
    if (!data.hiddenCategoryIds.isEmpty()) plan.hiddenCategoryIds = data.hiddenCategoryIds;
    return plan;
}
