#pragma once

#include "platform/cast/cast_receiver.h"

#include <QHostAddress>
#include <QList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

class Clock;

// Finds the receivers of the local network: one PTR query for "_googlecast._tcp.local" sent from an
// ephemeral port, so responders answer it by unicast and nothing here joins the multicast group; answers
// are read for the whole listening time (on the given clock). The query's address and port are settable
// so tests aim it at a responder on 127.0.0.1.
class MdnsBrowser {
public:
    static constexpr const char* kService = "_googlecast._tcp.local";

    struct Target {
        QHostAddress address = QHostAddress(QStringLiteral("224.0.0.251"));
        quint16 port = 5353;
    };

    // "address:port" (an IPv4 address); empty or unreadable: the mDNS group.
    static Target targetFrom(const QString& addressAndPort);

    MdnsBrowser(std::shared_ptr<Clock> clock, Target target);

    // Each receiver once. Throws std::runtime_error when the query cannot be sent or the socket fails.
    QCoro::Task<QList<CastReceiver>> browse(std::chrono::milliseconds listenFor);

private:
    std::shared_ptr<Clock> clock_;
    Target target_;
};
