#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the about block shows: the program's version, the playback engine and the licences of the
// components the program is built from.
class AboutInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString tagline READ tagline CONSTANT)
    Q_PROPERTY(QString videoEngine READ videoEngine CONSTANT)
    Q_PROPERTY(QVariantList licences READ licences CONSTANT)
public:
    explicit AboutInfo(QObject* parent = nullptr) : QObject(parent) {}

    static QString appVersion();
    static QString tagline();
    static QString videoEngine();
    // "name" and "licence" of each bundled component, in the order shown.
    static QVariantList licences();
};
