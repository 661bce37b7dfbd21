#pragma once

#include <QString>

#include <stdexcept>

// A preference could not be written to disk; the caller of the setter sees it.
class PreferenceWriteError : public std::runtime_error {
public:
    explicit PreferenceWriteError(const QString& key)
        : std::runtime_error("preference not written: " + key.toStdString()) {}
};
