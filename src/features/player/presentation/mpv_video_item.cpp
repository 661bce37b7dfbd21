#include "mpv_video_item.h"

#include "core/player/mpv_player.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

#include <mpv/render_gl.h>

#include <mutex>

// What libmpv's threads and the render thread may reach of the UI-thread objects: cleared under the lock
// when they go, so a late callback posts to nothing instead of to a dead object.
struct MpvRenderLink {
    std::mutex mutex;
    QQuickItem* item = nullptr;
    MpvPlayer* player = nullptr;

    void requestUpdate() {
        std::lock_guard lock(mutex);
        if (item) QMetaObject::invokeMethod(item, "update", Qt::QueuedConnection);
    }
    void reportReady() {
        std::lock_guard lock(mutex);
        if (player) QMetaObject::invokeMethod(player, "renderContextReady", Qt::QueuedConnection);
    }
    void reportLost() {
        std::lock_guard lock(mutex);
        if (player) QMetaObject::invokeMethod(player, "renderContextLost", Qt::QueuedConnection);
    }
};

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

class MpvRenderer final : public QQuickFramebufferObject::Renderer {
public:
    MpvRenderer(std::shared_ptr<MpvHandle> handle, std::shared_ptr<MpvRenderLink> link)
        : handle_(std::move(handle)), link_(std::move(link)) {}

    ~MpvRenderer() override {
        // The context goes before the core: the last owner of the core shuts libmpv down.
        if (context_) {
            mpv_render_context_set_update_callback(context_, nullptr, nullptr);
            mpv_render_context_free(context_);
            link_->reportLost();
        }
    }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override {
        if (!context_ && handle_) createContext();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        return new QOpenGLFramebufferObject(size, format);
    }

    // Runs while the UI thread waits: a player set after the first frame is picked up here.
    void synchronize(QQuickFramebufferObject* item) override {
        if (!handle_) handle_ = static_cast<MpvVideoItem*>(item)->takeHandle();
    }

    void render() override {
        if (!context_ && handle_) createContext();
        if (!context_) return;
        QOpenGLFramebufferObject* target = framebufferObject();
        mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(), 0};
        // The framebuffer already has the scene's orientation.
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(context_, params);
        // libmpv leaves its own GL state behind; the scene graph expects its own.
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    void createContext() {
        mpv_opengl_init_params init{&procAddress, nullptr};
        const char* api = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(api)},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&context_, handle_->get(), params) < 0) {
            // A core has one render context at a time: the item that drew this player before may still
            // hold its own for a moment. The next frame tries again.
            context_ = nullptr;
            link_->requestUpdate();
            return;
        }
        mpv_render_context_set_update_callback(
            context_, [](void* link) { static_cast<MpvRenderLink*>(link)->requestUpdate(); }, link_.get());
        QQuickOpenGLUtils::resetOpenGLState();
        link_->reportReady();
    }

    std::shared_ptr<MpvHandle> handle_;
    std::shared_ptr<MpvRenderLink> link_;
    mpv_render_context* context_ = nullptr;
};

} // namespace

MpvVideoItem::MpvVideoItem(QQuickItem* parent)
    : QQuickFramebufferObject(parent), link_(std::make_shared<MpvRenderLink>()) {
    link_->item = this;
}

MpvVideoItem::~MpvVideoItem() {
    std::lock_guard lock(link_->mutex);
    link_->item = nullptr;
    link_->player = nullptr;
}

QObject* MpvVideoItem::player() const { return player_; }

void MpvVideoItem::setPlayer(QObject* player) {
    auto* mpv = qobject_cast<MpvPlayer*>(player);
    if (rendererMade_ || mpv == player_) return;
    if (player_) disconnect(player_, nullptr, this, nullptr);
    player_ = mpv;
    {
        std::lock_guard lock(link_->mutex);
        link_->player = mpv;
    }
    if (mpv) {
        // What the player opens from now on waits for this item's render context.
        mpv->awaitRenderer();
        connect(mpv, &QObject::destroyed, this, [link = link_] {
            std::lock_guard lock(link->mutex);
            link->player = nullptr;
        });
    }
    Q_EMIT playerChanged();
    update();
}

std::shared_ptr<MpvHandle> MpvVideoItem::takeHandle() const {
    if (!player_) return nullptr;
    rendererMade_ = true;
    return player_->handle();
}

QQuickFramebufferObject::Renderer* MpvVideoItem::createRenderer() const { return new MpvRenderer(takeHandle(), link_); }
