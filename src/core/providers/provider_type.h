#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The provider kinds, stored in a profile by their lower-case name.
class ProviderType {
public:
    enum Value : quint8 { xtream, fastogt, m3u, stalker };

    constexpr ProviderType(Value value = xtream) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<Value, 4> values{xtream, fastogt, m3u, stalker};

    // The first kind whose name equals the text exactly; anything else gives xtream.
    static ProviderType fromString(QStringView text);

    QString name() const;
    QString toString() const { return QStringLiteral("ProviderType.") + name(); }

private:
    Value value_;
};
