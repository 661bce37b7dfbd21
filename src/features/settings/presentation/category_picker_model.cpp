/*
 * Presents the picker's working set as list rows and keeps the view in step with it. open()
 * replaces the state and starts a load, whose coroutine fills the sections and rebuilds the rows.
 * Later edits go to state_ first and then take one of two ways back: rebuildRows() when the set of
 * rows may differ, as after a new query, column count or expansion, and selectionChanged() when
 * only the shown values do. confirm() or dismiss() closes the model until the next open().
 */
#include "features/settings/presentation/category_picker_model.h"

#include "l10n/s.h"

#include <QPointer>

class CategoryPickerLoad {
public:
    static QCoro::Task<> run(QPointer<CategoryPickerModel> model, CategorySources sources, int generation) {
        const QString what = QStringLiteral("Categories");
        const auto lists = co_await CategorySources::tryLoadAll(std::move(sources), what);
        // Only the newest load may write: if open() runs twice, the loads carry 1 and 2, and the
        // first one finds generation_ at 2 and stops.
        if (!model || model->closed_ || model->generation_ != generation) co_return;
        model->loading_ = false;
        model->failed_ = !lists;
        // setSections() drops hidden ids that no list contains, so it must not run after a failed
        // load: the stored ids would be lost.
        if (lists) {
            const auto texts = S::of();
            model->state_.setSections({{texts->navLive(), (*lists)[0]},
                                       {texts->navMovies(), (*lists)[1]},
                                       {texts->filterSeries(), (*lists)[2]}});
        }
        model->rebuildRows();
        emit model->statusChanged();
        emit model->countsChanged();
    }
};

CategoryPickerModel::CategoryPickerModel(QObject* parent) : QAbstractListModel(parent) {}

CategoryPickerModel::~CategoryPickerModel() = default;

void CategoryPickerModel::setDependencies(Dependencies dependencies) {
    sources_ = std::move(dependencies.sources);
    hasSources_ = true;
}

void CategoryPickerModel::open(const QStringList& hiddenIds) {
    state_ = CategoryPickerState(hiddenIds);
    // Must be cleared before the load, whose answer is dropped while closed_ is set.
    closed_ = false;
    load();
    emit countsChanged();
}

void CategoryPickerModel::retry() {
    if (loading_ || closed_) return;
    load();
}

void CategoryPickerModel::load() {
    if (!hasSources_) setDependencies(wiredDependencies<CategoryPickerModel>());
    loading_ = true;
    failed_ = false;
    // With loading_ set this leaves the list empty, so no old rows stay on screen during the wait.
    rebuildRows();
    emit statusChanged();
    CategoryPickerLoad::run(QPointer(this), sources_, ++generation_);
}

int CategoryPickerModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QHash<int, QByteArray> CategoryPickerModel::roleNames() const {
    return {{KindRole, "kind"},   {SectionRole, "section"}, {LabelRole, "label"},       {ShownRole, "shown"},
            {CountRole, "count"}, {BadgeRole, "badge"},     {ExpandedRole, "expanded"}, {ChipsRole, "chips"}};
}

QVariant CategoryPickerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case KindRole: {
        // Indexed by the value of Kind, so the names must keep the order of that enum.
        static const char* kinds[] = {"summary", "error", "header", "actions", "chips"};
        return QString::fromLatin1(kinds[int(row.kind)]);
    }
    case SectionRole: return row.section;
    default: break;
    }
    // Summary and error rows carry section -1, which must not reach state_.section().
    if (row.section < 0) return {};
    const auto& section = state_.section(row.section);
    switch (role) {
    case LabelRole: return section.label;
    case ShownRole: return state_.visibleShownCount(row.section);
    case CountRole: return int(section.visible.size());
    case BadgeRole: {
        const int shown = state_.visibleShownCount(row.section);
        // With 5 visible categories, 5 shown give green, 0 red and 3 blue. Hidden categories
        // outside the query do not count.
        if (shown == section.visible.size()) return QStringLiteral("green");
        return shown == 0 ? QStringLiteral("red") : QStringLiteral("blue");
    }
    case ExpandedRole: return section.expanded;
    case ChipsRole: {
        QVariantList chips;
        // Two steps of indexing: the row covers a range of `visible`, whose entries are positions
        // in `categories`.
        for (int i = row.start; i < row.start + row.count; ++i) {
            const Category& category = section.categories[section.visible[i]];
            chips.append(QVariantMap{{QStringLiteral("id"), category.id},
                                     {QStringLiteral("name"), category.name},
                                     {QStringLiteral("selected"), !state_.isHidden(category.id)}});
        }
        return chips;
    }
    default: return {};
    }
}

void CategoryPickerModel::rebuildRows() {
    beginResetModel();
    rows_.clear();
    if (!loading_) {
        rows_.append({Kind::Summary});
        if (failed_) rows_.append({Kind::Error});
        for (int s = 0; s < state_.sectionCount(); ++s) {
            const auto& section = state_.section(s);
            // A section without matches gets no rows, but the others keep their index in state_,
            // which QML hands back to the section methods.
            if (section.visible.isEmpty()) continue;
            rows_.append({Kind::Header, s});
            if (!section.expanded) continue;
            rows_.append({Kind::Actions, s});
            // With 7 visible categories and 3 columns the rows start at 0, 3 and 6 and hold 3, 3
            // and 1 chips.
            for (int start = 0; start < section.visible.size(); start += columns_)
                rows_.append({Kind::Chips, s, start, int(qMin<qsizetype>(columns_, section.visible.size() - start))});
        }
    }
    endResetModel();
}

// Only what rows show changed, not which rows there are: the view keeps its place.
void CategoryPickerModel::selectionChanged() {
    // All rows are announced because one id can appear in several sections. While a load runs
    // there are no rows, hence the check.
    if (!rows_.isEmpty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {ShownRole, BadgeRole, ChipsRole});
    emit countsChanged();
}

void CategoryPickerModel::setQuery(const QString& text) {
    // The state keeps the query in lower case, so going from "sport" to "Sport" rebuilds nothing.
    if (text.toLower() == state_.query()) return;
    state_.setQuery(text);
    rebuildRows();
    emit queryChanged();
}

void CategoryPickerModel::setColumns(int columns) {
    // At least 1, since rebuildRows() advances by this number and would never end with 0.
    columns = qMax(1, columns);
    if (columns == columns_) return;
    columns_ = columns;
    rebuildRows();
    emit columnsChanged();
}

void CategoryPickerModel::toggle(const QString& id) {
    state_.toggle(id);
    selectionChanged();
}

void CategoryPickerModel::toggleExpanded(int section) {
    if (section < 0 || section >= state_.sectionCount()) return;
    state_.setExpanded(section, !state_.section(section).expanded);
    // Opening or closing a section adds or removes its button and chip rows, so a data change
    // alone would not do.
    rebuildRows();
}

void CategoryPickerModel::showAll(int section) {
    if (section < 0 || section >= state_.sectionCount()) return;
    state_.showAll(section);
    selectionChanged();
}

void CategoryPickerModel::hideAll(int section) {
    if (section < 0 || section >= state_.sectionCount()) return;
    state_.hideAll(section);
    selectionChanged();
}

void CategoryPickerModel::reset() {
    state_.reset();
    selectionChanged();
}

void CategoryPickerModel::applyFranceFilter() {
    state_.applyFranceFilter();
    selectionChanged();
}

void CategoryPickerModel::confirm() {
    if (closed_) return;
    // Set before the signal, so a handler that calls confirm() again does not hand the set over
    // twice.
    closed_ = true;
    emit confirmed(state_.hiddenIds());
}

// Also makes retry() and confirm() do nothing until open() is called again.
void CategoryPickerModel::dismiss() { closed_ = true; }
