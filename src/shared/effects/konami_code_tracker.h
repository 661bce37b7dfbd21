#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Recognises up, up, down, down, left, right, left, right among the directions it is fed (arrow keys or
// swipes), with no time limit between them: only a wrong direction breaks a run, and a wrong "up" already
// counts as the first step of a new one.
class KonamiCodeTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int position READ position NOTIFY positionChanged FINAL)
public:
    static constexpr int kSteps = 8;

    using QObject::QObject;

    int position() const { return position_; }
    // "up", "down", "left" or "right"; true exactly when this input completes the sequence, which then
    // starts over.
    Q_INVOKABLE bool input(const QString& direction);

Q_SIGNALS:
    void positionChanged();

private:
    void setPosition(int position);

    int position_ = 0;
};
