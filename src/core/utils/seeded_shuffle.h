#pragma once

#include <QList>

#include <cstdint>
#include <random>
#include <utility>

// A shuffle that depends on the seed alone: std::mt19937's output is fixed by the C++ standard, and the
// bounded draw and the Fisher-Yates walk are ours, so one seed gives the same order with every compiler and
// standard library (std::uniform_int_distribution and std::shuffle are free to differ between them).
namespace seeded {

// A value in [0, bound) without modulo bias; bound > 0.
inline std::uint32_t below(std::mt19937& generator, std::uint32_t bound) {
    const std::uint32_t threshold = std::uint32_t(-bound) % bound; // 2^32 mod bound
    for (;;) {
        const std::uint32_t r = std::uint32_t(generator());
        if (r >= threshold) return r % bound;
    }
}

template <class T>
QList<T> shuffled(QList<T> items, std::uint32_t seed) {
    std::mt19937 generator(seed);
    for (qsizetype i = items.size() - 1; i > 0; --i) {
        const auto j = qsizetype(below(generator, std::uint32_t(i + 1)));
        std::swap(items[i], items[j]);
    }
    return items;
}

} // namespace seeded
