#pragma once

#include "core/frame/color_matrix.h"

#include <QObject>

#include <optional>

// What the root view reads of the visual filter settings: the colour-blind correction (none for the
// mode none) and the night-vision switch, with a signal on every change. The visual filter service implements it.
class ColorFilterSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ColorFilterSource() override = default;

    virtual std::optional<ColorMatrix> daltonianFilter() const = 0;
    virtual bool nightVisionEnabled() const = 0;

Q_SIGNALS:
    void filtersChanged();
};
