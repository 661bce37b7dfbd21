/*
 * Picks at compile time the layer that hides windows from screen capture: display affinity on
 * Windows, elsewhere one that does nothing.
 */
#include "platform/stealth_layer.h"

#ifdef Q_OS_WIN
#include <QGuiApplication>
#include <QWindow>

#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
class WindowsStealthLayer final : public StealthLayer {
public:
    bool isSupported() const override { return true; }
    void apply(bool enabled) override {
        // WDA_EXCLUDEFROMCAPTURE (Windows 10 2004 and later); older systems refuse it and show the window.
        const DWORD affinity = enabled ? 0x00000011 : 0x00000000;
        // Reaches the windows that exist at this moment; one created later needs another apply().
        // winId() creates the native window when there is none yet.
        for (QWindow* window : QGuiApplication::topLevelWindows())
            SetWindowDisplayAffinity(reinterpret_cast<HWND>(window->winId()), affinity);
    }
};
#else
class UnsupportedStealthLayer final : public StealthLayer {
public:
    bool isSupported() const override { return false; }
    void apply(bool) override {}
};
#endif

} // namespace

std::shared_ptr<StealthLayer> StealthLayer::system() {
#ifdef Q_OS_WIN
    return std::make_shared<WindowsStealthLayer>();
#else
    return std::make_shared<UnsupportedStealthLayer>();
#endif
}
