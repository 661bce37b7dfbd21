#pragma once

#include <memory>

// Keeping the app's windows out of screen captures and recordings. Windows excludes a window from
// capture through its display affinity; the Linux desktops have no such request, so there the layer
// says it is unsupported and applying does nothing.
class StealthLayer {
public:
    virtual ~StealthLayer() = default;

    virtual bool isSupported() const = 0;
    // Applies to every top-level window of the app.
    virtual void apply(bool enabled) = 0;

    static std::shared_ptr<StealthLayer> system();
};
