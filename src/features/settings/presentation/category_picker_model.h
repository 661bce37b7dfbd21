#pragma once

#include "features/settings/domain/category_picker_state.h"
#include "features/settings/domain/category_sources.h"
#include "shared/wiring.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The hidden-categories dialog's state as the rows of one virtualised list: the summary, the error
// line of a failed load, and per shown section its header, its two bulk buttons and its chips laid
// `columns` to a row. Nothing is stored here: `confirm` hands the working set to whoever saves it.
class CategoryPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY countsChanged)
    Q_PROPERTY(int total READ total NOTIFY countsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        SectionRole,
        LabelRole,
        ShownRole,
        CountRole,
        BadgeRole,
        ExpandedRole,
        ChipsRole
    };
    Q_ENUM(Role)

    explicit CategoryPickerModel(QObject* parent = nullptr);
    ~CategoryPickerModel() override;

    struct Dependencies {
        CategorySources sources;
    };

    // Tests hand in their own catalogues; otherwise the application's are taken at the first load.
    void setDependencies(Dependencies dependencies);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return loading_; }
    bool failed() const { return failed_; }
    int hiddenCount() const { return state_.hiddenCount(); }
    int total() const { return state_.total(); }
    QString query() const { return state_.query(); }
    void setQuery(const QString& text);
    int columns() const { return columns_; }
    void setColumns(int columns);
    const CategoryPickerState& state() const { return state_; }

    // Opening: takes the stored hidden ids and loads the three catalogues.
    Q_INVOKABLE void open(const QStringList& hiddenIds);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void toggleExpanded(int section);
    Q_INVOKABLE void showAll(int section);
    Q_INVOKABLE void hideAll(int section);
    Q_INVOKABLE void reset();
    Q_INVOKABLE void applyFranceFilter();
    // OK or the close button: hands the working set over in set order.
    Q_INVOKABLE void confirm();
    // Any other way out: nothing is handed over, and a load still running changes nothing.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void statusChanged();
    void countsChanged();
    void queryChanged();
    void columnsChanged();
    void confirmed(const QStringList& hiddenIds);

private:
    enum class Kind { Summary, Error, Header, Actions, Chips };
    struct Row {
        Kind kind;
        int section = -1;
        int start = 0;
        int count = 0;
    };
    friend class CategoryPickerLoad;
    void rebuildRows();
    void selectionChanged();
    void load();

    CategorySources sources_;
    bool hasSources_ = false;
    CategoryPickerState state_;
    QList<Row> rows_;
    bool loading_ = false;
    bool failed_ = false;
    bool closed_ = false;
    int columns_ = 3;
    int generation_ = 0;
};

template <>
CategoryPickerModel::Dependencies wiredDependencies<CategoryPickerModel>();
