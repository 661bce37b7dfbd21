/*
 * Flattens day groups of watched entries into one list of rows, a header and then its entries,
 * with the texts already formatted. setGroups builds the new list aside and then swaps it in
 * between the model's remove and insert notifications. data hands out what was stored, so texts
 * that depend on `now` stay as they are until setGroups runs again.
 */
#include "features/history/presentation/activity_timeline_model.h"

#include "l10n/s.h"

#include <cmath>

QVariant ActivityTimelineModel::data(const QModelIndex& index, int role) const {
    // isValid already rules out a negative row, so the upper bound is what remains to check.
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& r = rows_[index.row()];
    switch (role) {
    case KindRole: return r.kind;
    case LabelRole: return r.label;
    case TotalRole: return r.total;
    case TypeRole: return r.type;
    case TypeColorRole: return r.typeColor;
    case BadgeRole: return r.badge;
    case ImageRole: return r.imageUrl;
    case SquareRole: return r.square;
    case WatchedAtRole: return r.watchedAt;
    case DurationRole: return r.duration;
    case ProgressRole: return r.progress;
    case ProgressTextRole: return r.progressText;
    case LastRole: return r.last;
    default: return {};
    }
}

QHash<int, QByteArray> ActivityTimelineModel::roleNames() const {
    return {{KindRole, "kind"},         {LabelRole, "label"},         {TotalRole, "total"},
            {TypeRole, "type"},         {TypeColorRole, "typeColor"}, {BadgeRole, "badge"},
            {ImageRole, "imageUrl"},    {SquareRole, "square"},       {WatchedAtRole, "watchedAt"},
            {DurationRole, "duration"}, {ProgressRole, "progress"},   {ProgressTextRole, "progressText"},
            {LastRole, "last"}};
}

void ActivityTimelineModel::setGroups(const QList<ActivityLogFormat::DateGroup>& groups, const QDateTime& now,
                                      const S& s) {
    using namespace ActivityLogFormat;
    QList<Row> rows;
    for (const DateGroup& group : groups) {
        Row header;
        header.kind = QStringLiteral("header");
        header.label = group.label;
        // Summed in seconds and cut to minutes once: two entries of 90 s give 180 s and "3min",
        // where cutting each one first would give 2.
        header.total = minutes(groupTotalSeconds(group.entries));
        rows.append(header);
        for (qsizetype i = 0; i < group.entries.size(); ++i) {
            const ActivityLogEntry& e = group.entries[i];
            Row row;
            row.kind = QStringLiteral("entry");
            row.label = e.name;
            row.type = e.type;
            row.typeColor = typeColor(e.type);
            row.badge = typeLabel(e.type, s);
            row.imageUrl = e.imageUrl.value_or(QString());
            row.square = e.type == QLatin1String("live");
            row.watchedAt = watchedAt(e.watchedAt, now, s);
            // Missing and zero seconds leave the text empty, while 30 s passes and reads "0min".
            if (e.watchedSecs && *e.watchedSecs > 0) row.duration = durationSecs(*e.watchedSecs);
            if (e.type == QLatin1String("vod") && e.progress() > 0) {
                row.progress = e.progress();
                // 0.256 reads as 26; 0.004 keeps its progress line but rounds to 0.
                row.progressText = s.progressPercent(int(std::lround(e.progress() * 100)));
            }
            row.last = i == group.entries.size() - 1;
            rows.append(row);
        }
    }
    // Every row goes, then the new ones come: a view releases its old delegates before it makes new ones.
    const int before = count();
    // An empty model skips the removal, as its range would run from 0 to -1, which beginRemoveRows
    // does not accept.
    if (before > 0) {
        beginRemoveRows({}, 0, before - 1);
        rows_.clear();
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        rows_ = std::move(rows);
        endInsertRows();
    }
    if (count() != before) Q_EMIT countChanged();
}
