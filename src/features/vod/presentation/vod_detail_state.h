#pragma once

#include "core/catalogue/vod_item.h"

#include <QString>

#include <optional>

struct VodDetailStarted {
    QString vodId;
    bool operator==(const VodDetailStarted&) const = default;
};
using VodDetailEvent = VodDetailStarted;

// The movie detail screen's state: initial, loading, success with the movie, or error with a text.
class VodDetailState {
public:
    enum class Kind { initial, loading, success, error };

    static VodDetailState initial() { return VodDetailState(Kind::initial); }
    static VodDetailState loading() { return VodDetailState(Kind::loading); }
    static VodDetailState success(VodItem item) {
        VodDetailState s(Kind::success);
        s.item_ = std::move(item);
        return s;
    }
    static VodDetailState error(QString message) {
        VodDetailState s(Kind::error);
        s.message_ = std::move(message);
        return s;
    }

    Kind kind() const { return kind_; }
    // Set in success only.
    const std::optional<VodItem>& item() const { return item_; }
    const QString& message() const { return message_; }

    bool operator==(const VodDetailState&) const = default;
    // The item's address is masked, as in its own text form.
    QString toString() const;

private:
    explicit VodDetailState(Kind kind) : kind_(kind) {}
    Kind kind_;
    std::optional<VodItem> item_;
    QString message_;
};
