#pragma once

#include "core/catalogue/channel.h"
#include "core/catalogue/rated_content.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"

#include <QList>
#include <QString>

// The fields of a success state, in their order. The lists are shared between the states that hold
// them (Qt's implicit sharing), never copied element by element.
struct FavoritesSuccess {
    QList<Channel> channels;
    QList<VodItem> vodItems;
    QList<Series> series;
    int selectedTab = 0;
    QList<RatedContent> ratedContents;

    bool operator==(const FavoritesSuccess&) const = default;
};

// The state of the favourites controller: an immutable value. `error` is only reached when a watch fails
// before the first list arrived; once a success state is shown, only success states follow.
class FavoritesState {
public:
    enum class Kind { loading, success, error };

    static FavoritesState loading() { return FavoritesState(Kind::loading); }
    static FavoritesState success(FavoritesSuccess fields) {
        FavoritesState s(Kind::success);
        s.success_ = std::move(fields);
        return s;
    }
    static FavoritesState error(QString message) {
        FavoritesState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    bool isSuccess() const { return kind_ == Kind::success; }
    const FavoritesSuccess& fields() const { return success_; }
    const QList<Channel>& channels() const { return success_.channels; }
    const QList<VodItem>& vodItems() const { return success_.vodItems; }
    const QList<Series>& series() const { return success_.series; }
    int selectedTab() const { return success_.selectedTab; }
    const QList<RatedContent>& ratedContents() const { return success_.ratedContents; }
    const QString& message() const { return message_; }

    template <class Change>
    FavoritesState with(Change change) const {
        FavoritesSuccess copy = success_;
        change(copy);
        return success(std::move(copy));
    }

    bool operator==(const FavoritesState&) const = default;
    QString toString() const;

private:
    explicit FavoritesState(Kind kind) : kind_(kind) {}

    Kind kind_;
    FavoritesSuccess success_;
    QString message_;
};
