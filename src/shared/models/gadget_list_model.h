#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMetaType>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A short list a screen shows, one Q_GADGET value a row: each property of the row type is a role of the
// same name, so a delegate takes a row's fields as required properties. A refill that keeps the rows shown
// and adds or drops rows at the end inserts or removes those rows only; one of the same length changes the
// rows that differ; anything else is new content and resets the view. The row type needs `operator==`.
class GadgetListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    GadgetListModel(const QMetaObject& rowType, QObject* parent = nullptr);

    // An empty model whose rows are `Row` values.
    template <class Row>
    static GadgetListModel* of(QObject* parent) {
        return new GadgetListModel(Row::staticMetaObject, parent);
    }

    template <class Row>
    void setRows(const QList<Row>& rows) {
        Q_ASSERT(&Row::staticMetaObject == &rowType_);
        QVariantList values;
        values.reserve(rows.size());
        for (const Row& row : rows) values.append(QVariant::fromValue(row));
        replaceRows(std::move(values));
    }

    template <class Row>
    Row at(int row) const {
        Q_ASSERT(&Row::staticMetaObject == &rowType_);
        return rows_.at(row).template value<Row>();
    }

    int count() const { return int(rows_.size()); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void replaceRows(QVariantList rows);

    const QMetaObject& rowType_;
    QVariantList rows_;
};
