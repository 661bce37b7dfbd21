#pragma once

#include "core/catalogue/category.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the hidden-categories dialog, free of any view: the working set of hidden ids, the
// catalogue sections with what the search leaves of them, and the bulk actions. Ids are not qualified
// by catalogue: one id hides its category in every section.
class CategoryPickerState {
public:
    struct Section {
        QString label;
        QList<Category> categories;
        QStringList lowerNames; // for the search, made once
        QList<int> visible;     // indexes into categories that match the query, in provider order
        bool expanded = false;
    };

    // `hidden` is the stored list; a repeated id counts once, at its first place.
    explicit CategoryPickerState(const QStringList& hidden = {});

    // The loaded catalogues, in section order. Drops from the working set every id that none of them has.
    void setSections(QList<std::pair<QString, QList<Category>>> sections);

    // The working set in set order: the ids it started with, then the ids in the order they were hidden.
    QStringList hiddenIds() const;
    bool isHidden(const QString& id) const { return hidden_.contains(id); }
    int hiddenCount() const { return int(hidden_.size()); }
    // Categories of all sections, whatever the query.
    int total() const;

    const QString& query() const { return query_; }
    // The query is the lower-cased text; a section that starts to show again opens only under a query.
    void setQuery(const QString& text);

    int sectionCount() const { return int(sections_.size()); }
    const Section& section(int index) const { return sections_.at(index); }
    void setExpanded(int index, bool expanded);
    // Categories of the section's visible list that are not hidden.
    int visibleShownCount(int index) const;

    void toggle(const QString& id);
    // Both act on the section's visible list only.
    void showAll(int index);
    void hideAll(int index);
    void reset();
    // Every category of every section, in order: French ones shown, the others hidden. An id found in
    // several sections ends as its last occurrence decides.
    void applyFranceFilter();

    static bool isFrench(const QString& name);

private:
    void hide(const QString& id);
    void filter(bool firstFilter);

    // id -> rank of hiding, so the set keeps its order without shifting a list at every removal.
    QHash<QString, qint64> hidden_;
    qint64 nextRank_ = 0;
    QString query_;
    QList<Section> sections_;
};
