#pragma once

#include <QObject>
#include <QString>

#include <optional>

class HttpFailure;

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

    // The status a failed request was answered with, whether the failure is the transport's own or the
    // error step's (which carries it in a ServerException); none when no response came. A server that
    // answers at all is reachable, whatever the status says of the request.
    static std::optional<int> answeredStatus(const HttpFailure& failure);

Q_SIGNALS:
    void reported(const QString& host, bool answered);

private:
    using QObject::QObject;
};
