#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Tells each move of the mouse that reaches `window`, once the window has delivered it: the items under
// the pointer have seen it by then, so their hover state says where it went. Only the platform's moves
// count. The scene also hands hover to the items under a pointer that stands still (each frame that
// changes something, a popup or a layer going away under it): those are not moves and are not told.
class PointerMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged FINAL)
public:
    explicit PointerMotion(QObject* parent = nullptr);
    ~PointerMotion() override;

    QWindow* window() const { return window_; }
    void setWindow(QWindow* window);

Q_SIGNALS:
    void windowChanged();
    // In the window's coordinates, which are the scene's.
    void moved(QPointF position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> window_;
    QPointF last_;
    bool known_ = false;
};
