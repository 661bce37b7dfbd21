#pragma once

#include <QObject>

#include <exception>

// Whether the last catalogue refresh got a usable answer from the provider. The server may well answer
// its account probe while its catalogue calls send web pages or errors: the connection strip listens here
// so that it does not say all is well after a refresh that failed.
class CatalogueRefreshSignal : public QObject {
    Q_OBJECT
public:
    static CatalogueRefreshSignal& instance();

    bool failing() const { return failing_; }
    // A refresh that wrote the provider's answer (true), or one the provider's answer failed (false).
    void report(bool succeeded);
    // A failed refresh counts only when the provider's side failed (not a full disk here).
    void reportFailure(std::exception_ptr error);

Q_SIGNALS:
    void changed();

private:
    using QObject::QObject;
    bool failing_ = false;
};
