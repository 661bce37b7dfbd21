#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

// A bundled component and its licence.
struct ComponentLicence {
    Q_GADGET
    QML_VALUE_TYPE(componentLicence)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)
    Q_PROPERTY(QString licence MEMBER licence CONSTANT FINAL)
public:
    QString name;
    QString licence;
    bool operator==(const ComponentLicence&) const = default;
};

// What the about block shows: the program's version, the playback engine, the licences of the
// components the program is built from, and whether this installation can reach TMDB (without it the
// detail pages go without ratings, cast and trailers, and this is the one place that says so).
class AboutInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString tagline READ tagline CONSTANT)
    Q_PROPERTY(QString videoEngine READ videoEngine CONSTANT)
    Q_PROPERTY(QList<ComponentLicence> licences READ licences CONSTANT FINAL)
    Q_PROPERTY(bool tmdbAvailable READ tmdbAvailable CONSTANT FINAL)
public:
    explicit AboutInfo(QObject* parent = nullptr) : QObject(parent) {}

    static QString appVersion();
    static QString tagline();
    static QString videoEngine();
    // Each bundled component, in the order shown.
    static QList<ComponentLicence> licences();
    // The deployment settings hold a TMDB token and a usable API host.
    static bool tmdbAvailable();
};
