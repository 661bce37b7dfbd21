#pragma once

#include "shared/layouts/back_navigation.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// Answers back on a top-level page with the quit confirmation. While `enabled`, a back request opens
// the dialog (`dialogRequested`), and while the dialog is open every further request is swallowed.
// The shell and the sign-in page each hold one; QuitDialog shows it.
class QuitGuard : public QObject, public QQmlParserStatus, public BackObserver {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogOpenChanged)
public:
    explicit QuitGuard(QObject* parent = nullptr);
    ~QuitGuard() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool dialogOpen() const { return dialogOpen_; }

    bool didPopRoute() override;

    // Opens the dialog unless it is open already.
    Q_INVOKABLE void showExitConfirm();
    // The dialog closed, by either action or otherwise.
    Q_INVOKABLE void dialogClosed();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void enabledChanged();
    void dialogOpenChanged();
    void dialogRequested();

private:
    void setDialogOpen(bool value);

    bool enabled_ = true;
    bool dialogOpen_ = false;
    bool registered_ = false;
};
