#pragma once

#include <QObject>

// Cancels the requests that carry it; a request sent with an already cancelled token fails at once.
class CancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void cancel() {
        if (cancelled_) return;
        cancelled_ = true;
        emit cancelled();
    }
    bool isCancelled() const { return cancelled_; }

Q_SIGNALS:
    void cancelled();

private:
    bool cancelled_ = false;
};
