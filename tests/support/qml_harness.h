#pragma once

#include "app/frame_qml.h"
#include "core/di/service_locator.h"
#include "platform/folders.h"
#include "platform/preferences_store.h"
#include "shared/widgets/image_loading.h"
#include "shared/widgets/keyboard_focus.h"
#include "shared/widgets/select_keys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

// A left click in the middle of the item, as the window would receive it.
inline void click(QQuickItem* item) {
    ASSERT_TRUE(item);
    auto* window = item->window();
    ASSERT_TRUE(window);
    // Positioners lay their children out at the next frame: make one, so the item is where it will be seen.
    window->grabWindow();
    const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // Clicks a second apart, so that no two make a double click.
    static QElapsedTimer clock;
    static quint64 last = 0;
    if (!clock.isValid()) clock.start();
    const quint64 timestamp = std::max<quint64>(last + 1000, clock.elapsed());
    last = timestamp;
    QMouseEvent press(QEvent::MouseButtonPress, p, window->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setTimestamp(timestamp);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, window->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(timestamp + 50);
    QCoreApplication::sendEvent(window, &release);
}

// Loads a QML snippet that imports the app module into a shown window of the given size, with the
// frame's singletons (theme, texts, router) over an empty data root and an in-memory preferences store
// unless the test registered its own, the app's keyboard navigation and its pictures' network access.
struct QmlScene {
    QTemporaryDir root_;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
    QString errors;
    bool frameReady = false;

    QmlScene() {
        Folders::setRoot(root_.path());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ImageNetworkFactory::install(engine);
        SelectKeys::install();
        KeyboardFocus::instance().install();
    }
    ~QmlScene() {
        root.reset();
        window.reset();
    }

    QQuickItem* load(const QByteArray& qml, int width = 800, int height = 600) {
        if (!frameReady) {
            if (!serviceLocator().isRegistered<PreferencesStore>())
                serviceLocator().registerSingleton<PreferencesStore>(std::make_shared<PreferencesStore>());
            registerFrameQmlTypes(engine);
            frameReady = true;
        }
        root.reset();
        window = std::make_unique<QQuickWindow>();
        window->resize(width, height);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        // Parented before completion, so the items are in a window when they complete.
        QObject* object = component.beginCreate(engine.rootContext());
        errors = component.errorString();
        if (!object) return nullptr;
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item) {
            item->setParentItem(window->contentItem());
            item->setSize(QSizeF(width, height));
        }
        component.completeCreate();
        root.reset(object);
        if (!item) return nullptr;
        window->show();
        return item;
    }

    // By object name, through QObject children and visual children (view delegates and popups).
    QQuickItem* find(const char* objectName) const {
        if (!root) return nullptr;
        if (auto* found = root->findChild<QQuickItem*>(QString::fromLatin1(objectName))) return found;
        return window ? findVisual(window->contentItem(), QString::fromLatin1(objectName)) : nullptr;
    }

    static QQuickItem* findVisual(QQuickItem* item, const QString& name) {
        if (!item) return nullptr;
        if (item->objectName() == name) return item;
        for (QQuickItem* child : item->childItems()) {
            if (auto* found = findVisual(child, name)) return found;
        }
        return nullptr;
    }
};
