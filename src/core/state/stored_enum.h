#pragma once

#include <QString>

#include <optional>

// Stored enumerations are written by name and read back as the first value, in declaration order,
// whose name equals the stored text exactly (letter case included); no match means the caller's default.
//   readStoredEnum(std::array{Grid::micro, Grid::tiny}, gridName, prefs.getString(key), Grid::compact)
template <typename Values, typename NameOf, typename E>
E readStoredEnum(const Values& valuesInOrder, NameOf&& nameOf, const std::optional<QString>& stored, E fallback) {
    if (!stored) return fallback;
    for (const auto& value : valuesInOrder) {
        if (QString(nameOf(value)) == *stored) return value;
    }
    return fallback;
}
