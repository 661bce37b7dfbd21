#pragma once

#include <QObject>
#include <QString>

// What the app's own requests learn about a server as they end: it answered, or it could not be reached.
// The connection strip listens here, so a server that comes back (or goes away) shows at the first request
// that meets it instead of at the next periodic probe.
class ServerReachability : public QObject {
    Q_OBJECT
public:
    static ServerReachability& instance();

    // `answered`: the server sent a response with a success status; false: the request failed on the way
    // (no connection, time-out, an error status). Cancelled requests are not reported.
    void report(const QString& host, bool answered);

Q_SIGNALS:
    void reported(const QString& host, bool answered);

private:
    using QObject::QObject;
};
