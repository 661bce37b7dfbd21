/*
 * Looks for receivers with one mDNS query: it binds a UDP socket, sends the query to the target,
 * gathers the answers for a fixed time and returns what the collector could put together. The
 * whole listening time is spent even when an answer comes at once, since others may follow.
 */
#include "platform/cast/mdns_browser.h"

#include "platform/cast/cast_receiver_collector.h"
#include "platform/cast/mdns_packet.h"
#include "platform/clock.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <stdexcept>

MdnsBrowser::Target MdnsBrowser::targetFrom(const QString& addressAndPort) {
    const qsizetype colon = addressAndPort.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) return {};
    const QHostAddress address(addressAndPort.left(colon));
    bool numeric = false;
    const uint port = addressAndPort.mid(colon + 1).toUInt(&numeric);
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !numeric || port == 0 || port > 65535) return {};
    return Target{address, quint16(port)};
}

MdnsBrowser::MdnsBrowser(std::shared_ptr<Clock> clock, Target target)
    : clock_(std::move(clock)), target_(std::move(target)) {}

QCoro::Task<QList<CastReceiver>> MdnsBrowser::browse(std::chrono::milliseconds listenFor) {
    // Copied into the coroutine, so that nothing after the wait depends on the browser still
    // existing.
    auto clock = clock_;
    const Target target = target_;
    auto socket = std::make_unique<QUdpSocket>();
    const QHostAddress local =
        target.address.isLoopback() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::AnyIPv4);
    // Port 0 lets the system choose a free one. A failure reaches the caller as an exception when
    // it awaits the task.
    if (!socket->bind(local, 0)) throw std::runtime_error(socket->errorString().toStdString());

    CastReceiverCollector collector(QString::fromLatin1(kService));
    QObject::connect(socket.get(), &QUdpSocket::readyRead, socket.get(), [&collector, s = socket.get()] {
        while (s->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = s->receiveDatagram(9000);
            collector.add(mdns::parseResponse(datagram.data()));
        }
    });
    // An ICMP refusal of the query shows up as a socket error; only sending failures end the browse.
    const QByteArray query = mdns::browseQuery(QString::fromLatin1(kService));
    if (socket->writeDatagram(query, target.address, target.port) != query.size())
        throw std::runtime_error(socket->errorString().toStdString());

    // The answers are read during this wait, by the event loop calling the slot above.
    co_await clock->delay(listenFor);
    socket->close();
    co_return collector.receivers();
}
