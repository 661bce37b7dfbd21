#pragma once

#include <concepts>
#include <optional>
#include <utility>

// One field of a partial row: absent, or present with a value (a present std::nullopt writes NULL).
template <class T>
class Value {
public:
    Value() = default;
    static Value absent() { return Value(); }

    template <class U>
    requires(std::constructible_from<T, U&&> && !std::same_as<std::remove_cvref_t<U>, Value>) Value(U&& v)
        : present_(true), value_(std::forward<U>(v)) {} // NOLINT: implicit on purpose

    bool present() const { return present_; }
    const T& value() const { return value_; }

    bool operator==(const Value& o) const { return present_ == o.present_ && (!present_ || value_ == o.value_); }

private:
    bool present_ = false;
    T value_{};
};
