/*
 * Turns a QML snippet into a live scene: load() builds it with the scene's one engine, gives its
 * root item the window's size and shows it, and find() then looks items up by object name. Each
 * successful load() replaces root and window, so item pointers taken from an earlier scene no
 * longer hold, while the engine lives on.
 */
#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <string>

// Loads a QML snippet that imports the app module into a shown window of the given size.
struct QmlScene {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // Declared after engine and window, so it is destroyed before them.
    std::unique_ptr<QObject> root;
    QString errors;

    QmlScene() { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    QQuickItem* load(const QByteArray& qml, int width = 800, int height = 600) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        root.reset(component.create());
        errors = component.errorString();
        auto* item = qobject_cast<QQuickItem*>(root.get());
        // A snippet that does not compile leaves root null; one whose root is no item keeps it but
        // gets no new window.
        if (!item) return nullptr;
        window = std::make_unique<QQuickWindow>();
        window->resize(width, height);
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(width, height));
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
