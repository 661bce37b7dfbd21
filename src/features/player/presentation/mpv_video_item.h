#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class MpvHandle;
class MpvPlayer;
struct MpvRenderLink;

// Draws one libmpv player into the scene through libmpv's OpenGL render API; any number of items can
// each show their own player. UI thread: the item and `player`. Render thread: the renderer, which
// creates the render context on its first framebuffer, tells the player it may load files from then on,
// and frees the context before it lets go of the player's core.
class MpvVideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* player READ player WRITE setPlayer NOTIFY playerChanged FINAL)
public:
    explicit MpvVideoItem(QQuickItem* parent = nullptr);
    ~MpvVideoItem() override;

    QObject* player() const;
    // Set once; a change after the renderer took the player's core is ignored.
    void setPlayer(QObject* player);

    Renderer* createRenderer() const override;
    // The player's core for the renderer (render thread, while the UI thread waits).
    std::shared_ptr<MpvHandle> takeHandle() const;

Q_SIGNALS:
    void playerChanged();

private:
    QPointer<MpvPlayer> player_;
    std::shared_ptr<MpvRenderLink> link_;
    mutable bool rendererMade_ = false;
};
