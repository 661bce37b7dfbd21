#pragma once

#include "core/catalogue/episode.h"
#include "core/catalogue/series.h"

#include <QString>

#include <optional>

struct SeriesDetailStarted {
    QString seriesId;
    bool operator==(const SeriesDetailStarted&) const = default;
};
using SeriesDetailEvent = SeriesDetailStarted;

// The series detail screen's state: initial, loading, success with the series and its seasons (in the
// provider's order), or error with a text.
class SeriesDetailState {
public:
    enum class Kind { initial, loading, success, error };

    static SeriesDetailState initial() { return SeriesDetailState(Kind::initial); }
    static SeriesDetailState loading() { return SeriesDetailState(Kind::loading); }
    static SeriesDetailState success(Series series, EpisodeMap episodes) {
        SeriesDetailState s(Kind::success);
        s.series_ = std::move(series);
        s.episodes_ = std::move(episodes);
        return s;
    }
    static SeriesDetailState error(QString message) {
        SeriesDetailState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    // Set in success only.
    const std::optional<Series>& series() const { return series_; }
    const EpisodeMap& episodes() const { return episodes_; }
    const QString& message() const { return message_; }

    bool operator==(const SeriesDetailState&) const = default;
    // Episode addresses are masked, as in their own text form.
    QString toString() const;

private:
    explicit SeriesDetailState(Kind kind) : kind_(kind) {}
    Kind kind_;
    std::optional<Series> series_;
    EpisodeMap episodes_;
    QString message_;
};
