#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQuickItem;
class QQuickWindow;

// Something that may answer a back request before the router pops (the shell, the sign-in page).
class BackObserver {
public:
    virtual ~BackObserver() = default;
    // True when the request was consumed.
    virtual bool didPopRoute() = 0;
};

// The desktop's stand-in for a system back button. Escape, the mouse back button, Alt+Left and the
// Back key become one back request; observers answer it newest first, else the router pops.
// Escape stays with a text field, an open popup or sheet, and any item (the player) that declares
// `property bool ownsEscape: true` on itself or an ancestor of the focused item.
class BackNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static BackNavigation& instance();
    static BackNavigation* create(class QQmlEngine*, class QJSEngine*);

    void addObserver(BackObserver* observer);
    void removeObserver(BackObserver* observer);
    // What runs when no observer consumes the request (the router's pop).
    void setFallback(std::function<void()> pop) { fallback_ = std::move(pop); }

    // Asks the observers, newest first; returns true when one consumed it.
    Q_INVOKABLE bool requestBack();

    // Starts listening to a window's keys and mouse buttons (once per window).
    void install(QQuickWindow* window);
    Q_INVOKABLE void listenTo(QObject* window);
    // Whether Escape belongs to what has the focus (or to an open popup) rather than to navigation.
    static bool escapeIsTaken(QQuickWindow* window);

Q_SIGNALS:
    // No observer consumed a request and no fallback is set: the router should pop.
    void unhandledBack();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BackNavigation(QObject* parent = nullptr);

    QList<BackObserver*> observers_;
    QList<QQuickWindow*> windows_;
    std::function<void()> fallback_;
};
