#pragma once

#include "shared/layouts/back_navigation.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// Lets the pages that the picker opens over itself (editor, genre picker) answer a back request:
// while enabled, a request is consumed and reported instead of popping the route.
class SubProfileBackHandler : public QObject, public QQmlParserStatus, public BackObserver {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit SubProfileBackHandler(QObject* parent = nullptr) : QObject(parent) {}
    ~SubProfileBackHandler() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);

    bool didPopRoute() override;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void enabledChanged();
    void backRequested();

private:
    bool enabled_ = true;
    bool registered_ = false;
};
