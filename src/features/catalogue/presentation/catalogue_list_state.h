#pragma once

#include "core/catalogue/category.h"
#include "core/utils/debug_text.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The fields of a loaded catalogue page, in their order. `items` holds the movies (or the series) shown.
template <class Item>
struct CatalogueSuccess {
    QList<Item> items;
    QList<Category> categories;
    std::optional<QString> selectedCategoryId;
    std::optional<QString> searchQuery;
    bool isRefreshing = false;
    QMap<QString, int> categoryCounts;
    // What the last refresh failed on, in the user's words; the stored list above stays shown.
    QString refreshError;
    // Nothing to show and a first refresh under way: the screen shows it loading, not empty.
    bool isFirstLoad = false;
    // How far that load has come: bytes received of `loadTotal` (-1: no length sent), then rows stored
    // (-1 until the first are written).
    qint64 loadReceived = 0;
    qint64 loadTotal = -1;
    qint64 loadStored = -1;

    bool operator==(const CatalogueSuccess&) const = default;
};

// The state of a catalogue list controller: initial, loading, success or error; an immutable value whose
// success case is changed through a copy (`with`). `Names` gives the text form its type and field names.
template <class Item, class Names>
class CatalogueState {
public:
    enum class Kind { initial, loading, success, error };
    using Fields = CatalogueSuccess<Item>;

    static CatalogueState initial() { return CatalogueState(Kind::initial); }
    static CatalogueState loading() { return CatalogueState(Kind::loading); }
    static CatalogueState success(Fields fields) {
        CatalogueState s(Kind::success);
        s.fields_ = std::move(fields);
        return s;
    }
    static CatalogueState error(QString message) {
        CatalogueState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    bool isSuccess() const { return kind_ == Kind::success; }
    // Meaningful in a success state only (empty otherwise); handed out read-only.
    const Fields& fields() const { return fields_; }
    const QString& message() const { return message_; }

    template <class Change>
    CatalogueState with(Change change) const {
        Fields copy = fields_;
        change(copy);
        return success(std::move(copy));
    }

    bool operator==(const CatalogueState&) const = default;

    QString toString() const {
        const QString type = QLatin1String(Names::kStateName);
        switch (kind_) {
        case Kind::initial: return type + QStringLiteral(".initial()");
        case Kind::loading: return type + QStringLiteral(".loading()");
        case Kind::error: return type + QStringLiteral(".error(message: ") + message_ + QLatin1Char(')');
        case Kind::success: break;
        }
        const Fields& s = fields_;
        QStringList counts;
        for (auto it = s.categoryCounts.cbegin(); it != s.categoryCounts.cend(); ++it)
            counts << it.key() + QStringLiteral(": ") + QString::number(it.value());
        return type + QStringLiteral(".success(") + QLatin1String(Names::kItemsField) + QStringLiteral(": ") +
               DebugText::listText(s.items) + QStringLiteral(", categories: ") + DebugText::listText(s.categories) +
               QStringLiteral(", selectedCategoryId: ") + s.selectedCategoryId.value_or(QStringLiteral("null")) +
               QStringLiteral(", searchQuery: ") + s.searchQuery.value_or(QStringLiteral("null")) +
               QStringLiteral(", isRefreshing: ") +
               (s.isRefreshing ? QStringLiteral("true") : QStringLiteral("false")) +
               QStringLiteral(", categoryCounts: {") + counts.join(QStringLiteral(", ")) + QLatin1Char('}') +
               (s.refreshError.isEmpty() ? QString() : QStringLiteral(", refreshError: ") + s.refreshError) +
               QLatin1Char(')');
    }

private:
    explicit CatalogueState(Kind kind) : kind_(kind) {}

    Kind kind_;
    Fields fields_;
    QString message_;
};
