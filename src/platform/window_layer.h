#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>

class QWindow;

// The outer edges of a window on the desktop: right = left + width, bottom = top + height.
struct WindowBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const WindowBounds&) const = default;
};

// What the application asks of its top-level window beyond the start-up options: geometry, stacking and
// the title bar. A window manager may refuse a move or a size; calls ask, they do not insist.
class WindowLayer {
public:
    virtual ~WindowLayer() = default;

    virtual QSize size() const = 0;
    virtual QPoint position() const = 0;
    virtual WindowBounds bounds() const = 0;
    virtual QSize minimumSize() const = 0;

    virtual void setSize(QSize size) = 0;
    virtual void setPosition(QPoint position) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual void setTitleBarHidden(bool hidden) = 0;
};

// The layer over a Qt window; does nothing once the window is gone.
class QWindowLayer final : public WindowLayer {
public:
    explicit QWindowLayer(QWindow* window);

    QSize size() const override;
    QPoint position() const override;
    WindowBounds bounds() const override;
    QSize minimumSize() const override;

    void setSize(QSize size) override;
    void setPosition(QPoint position) override;
    void setMinimumSize(QSize size) override;
    void setAlwaysOnTop(bool on) override;
    void setTitleBarHidden(bool hidden) override;

private:
    QPointer<QWindow> window_;
};
