#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Puts a friend code on the system clipboard for the code card's copy button.
class FriendCodeCopier : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    Q_INVOKABLE void copy(const QString& code) const;
};
