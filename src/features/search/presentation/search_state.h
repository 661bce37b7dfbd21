#pragma once

#include "core/catalogue/channel.h"
#include "core/catalogue/series.h"
#include "core/catalogue/vod_item.h"

#include <QList>
#include <QString>

// The state of the search controller: an immutable value. The result lists are shared between the
// states and the screen's models that hold them (Qt's implicit sharing), never copied element by element.
class SearchState {
public:
    enum class Kind { idle, loading, success, error };

    static SearchState idle() { return SearchState(Kind::idle); }
    static SearchState loading() { return SearchState(Kind::loading); }
    static SearchState success(QString query, QList<Channel> channels, QList<VodItem> vodItems, QList<Series> series,
                               int hiddenMatches = 0, bool hiddenMatchesCut = false) {
        SearchState s(Kind::success);
        s.hiddenMatches_ = hiddenMatches;
        s.hiddenMatchesCut_ = hiddenMatchesCut;
        s.text_ = std::move(query);
        s.channels_ = std::move(channels);
        s.vodItems_ = std::move(vodItems);
        s.series_ = std::move(series);
        return s;
    }
    static SearchState error(QString message) {
        SearchState s(Kind::error);
        s.text_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    // The query of a success state.
    const QString& query() const { return text_; }
    // The message of an error state.
    const QString& message() const { return text_; }
    const QList<Channel>& channels() const { return channels_; }
    const QList<VodItem>& vodItems() const { return vodItems_; }
    const QList<Series>& series() const { return series_; }
    // How many matches were left out because the user (or the first-run filter) hid their category.
    int hiddenMatches() const { return hiddenMatches_; }
    // Whether the searches stopped at their limit: there may be more hidden matches than counted.
    bool hiddenMatchesCut() const { return hiddenMatchesCut_; }

    bool operator==(const SearchState&) const = default;
    QString toString() const;

private:
    explicit SearchState(Kind kind) : kind_(kind) {}

    Kind kind_;
    QString text_;
    QList<Channel> channels_;
    QList<VodItem> vodItems_;
    QList<Series> series_;
    int hiddenMatches_ = 0;
    bool hiddenMatchesCut_ = false;
};
