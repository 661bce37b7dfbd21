#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One entry of the route table.
struct RouteDefinition {
    QString path;   // pattern, ":name" for a path parameter
    QString screen; // QML type of the screen
    QString folder; // where the screen's QML file lives, relative to src/
    bool inShell = false;
};

// Where the router is: the location, the route it matched and its arguments.
// `error` is set for a location no route matches (the error page shows it).
struct RouteMatch {
    Q_GADGET
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString pattern MEMBER pattern)
    Q_PROPERTY(QString screen MEMBER screen)
    Q_PROPERTY(QString screenFile MEMBER screenFile)
    Q_PROPERTY(bool inShell MEMBER inShell)
    // A match is an immutable value: its arguments never change once made.
    Q_PROPERTY(QVariantMap pathParameters MEMBER pathParameters CONSTANT FINAL)
    Q_PROPERTY(QVariantMap queryParameters MEMBER queryParameters CONSTANT FINAL)
    Q_PROPERTY(QVariant extra MEMBER extra)
    Q_PROPERTY(QString error MEMBER error)
    Q_PROPERTY(bool isError READ isError)
    Q_PROPERTY(int serial MEMBER serial)

public:
    QString location;
    QString path;
    QString pattern;
    QString screen;
    QString screenFile; // folder + "/" + screen + ".qml"
    bool inShell = false;
    QVariantMap pathParameters;
    QVariantMap queryParameters;
    QVariant extra;
    QString error;
    // Tells a page that replaced another at the same location from the one it replaced.
    int serial = 0;

    bool isError() const { return !error.isEmpty(); }
    bool operator==(const RouteMatch& o) const {
        return location == o.location && pattern == o.pattern && pathParameters == o.pathParameters &&
               queryParameters == o.queryParameters && error == o.error && extra == o.extra;
    }
};
Q_DECLARE_METATYPE(RouteMatch)
