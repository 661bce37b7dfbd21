/*
 * Plays the network side of casting on the loopback interface: a TLS receiver that speaks framed
 * JSON messages, a UDP responder that returns prepared packets, and a builder for those DNS
 * packets. Bytes from a client go through its own frame reader, and each complete message is
 * recorded, announced by a signal and then answered according to the public script fields. Tests
 * set those fields before the message they concern arrives, and call listen() before asking for a
 * device or a port. Messages can also be pushed to the latest client without a request.
 */
#include "fake_cast_receiver.h"

#include "platform/cast/cast_session.h"
#include "test_tls.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QUdpSocket>
#include <QtEndian>

namespace {
QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
} // namespace

// Prepares the TLS server without opening a port; listen() does that. Clients are not asked for a
// certificate.
FakeCastReceiver::FakeCastReceiver() : server_(new QSslServer(this)) {
    const TestTlsMaterial& tls = TestTls::material();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(tls.leafCertificate);
    config.setPrivateKey(tls.leafKey);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(config);
    connect(server_, &QSslServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied until it
        // returns null.
        while (auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection())) {
            auto client = std::make_unique<Client>();
            client->socket = socket;
            client->index = accepted_++;
            // The raw pointer kept by the lambda stays valid when the vector grows, because the
            // vector moves the unique_ptrs and not the Client objects. Entries are kept after a
            // disconnection, so a client's index also remains its place in the vector.
            Client* raw = client.get();
            clients_.push_back(std::move(client));
            connect(socket, &QSslSocket::readyRead, this, [this, raw] { onData(*raw); });
        }
    });
}

// Closes the sockets while the client records still exist; the server that owns the sockets is
// only destroyed later, with this object's children.
FakeCastReceiver::~FakeCastReceiver() {
    for (auto& c : clients_)
        if (c->socket) c->socket->abort();
}

bool FakeCastReceiver::listen(quint16 port) { return server_->listen(QHostAddress::LocalHost, port); }

// Call it after listen(), since the port is read from the running server. The name also goes into
// the id: "Salon" gives "fake-Salon._googlecast._tcp.local".
CastReceiver FakeCastReceiver::device(const QString& name) const {
    return CastReceiver{QStringLiteral("fake-") + name + QStringLiteral("._googlecast._tcp.local"), name,
                        QStringLiteral("127.0.0.1"), server_->serverPort()};
}

// Includes messages that were not delivered, so a test that cares must look at `delivered`.
QList<FakeCastReceiver::Received> FakeCastReceiver::received(const QString& nameSpace) const {
    QList<Received> out;
    for (const Received& r : received_)
        if (r.envelope.nameSpace == nameSpace) out << r;
    return out;
}

// A message without a "type" gives an empty string, which keeps the positions the same as in
// received(nameSpace).
QStringList FakeCastReceiver::types(const QString& nameSpace) const {
    QStringList out;
    for (const Received& r : received(nameSpace)) out << r.json.value(QStringLiteral("type")).toString();
    return out;
}

bool FakeCastReceiver::clientConnected(int index) const {
    if (clients_.empty()) return false;
    // A negative index means the latest client. Any other must be below connectionsAccepted(), as
    // at() throws beyond the end.
    const Client& c = index < 0 ? *clients_.back() : *clients_.at(size_t(index));
    return c.socket && c.socket->state() == QAbstractSocket::ConnectedState;
}

// Does nothing when no client has connected yet.
void FakeCastReceiver::send(const QString& nameSpace, const QJsonObject& payload, const QString& source) {
    if (!clients_.empty()) sendTo(*clients_.back(), nameSpace, payload, source);
}

// The message is addressed to the sender id of the client's last message, which is empty until the
// client has sent one.
void FakeCastReceiver::sendTo(Client& client, const QString& nameSpace, const QJsonObject& payload,
                              const QString& source) {
    if (client.socket)
        client.socket->write(cast_frame::encode(CastEnvelope{source, client.senderId, nameSpace, compact(payload)}));
}

// Skips the framing, so a test can send a cut or malformed frame.
void FakeCastReceiver::sendRaw(const QByteArray& bytes) {
    if (!clients_.empty() && clients_.back()->socket) clients_.back()->socket->write(bytes);
}

namespace {
// Another application listed first: the media receiver must be found by its appId.
QJsonObject receiverStatus() {
    const QJsonArray apps{
        QJsonObject{{"appId", "E8C28D3C"}, {"transportId", FakeCastReceiver::kOtherTransportId}},
        QJsonObject{{"appId", "CC1AD845"}, {"transportId", FakeCastReceiver::kTransportId}, {"sessionId", "s-1"}}};
    // The request id is fixed at 1 and not taken from the LAUNCH, which lets sendReceiverStatus()
    // send the same message unasked.
    return QJsonObject{{"type", "RECEIVER_STATUS"}, {"requestId", 1}, {"status", QJsonObject{{"applications", apps}}}};
}
} // namespace

void FakeCastReceiver::sendReceiverStatus() { send(cast_ns::receiver, receiverStatus(), QStringLiteral("receiver-0")); }

// The status holds the volume and has no "applications" key at all. The client's open connections
// are left as they were, so media messages sent afterwards still count as delivered.
void FakeCastReceiver::stopApplicationOnTv() {
    const QJsonObject volume{{"level", 1.0}, {"muted", false}};
    send(cast_ns::receiver,
         QJsonObject{{"type", "RECEIVER_STATUS"}, {"requestId", 0}, {"status", QJsonObject{{"volume", volume}}}},
         QStringLiteral("receiver-0"));
}

void FakeCastReceiver::sendMediaTime(double seconds, const QString& playerState) {
    const QJsonObject status{
        {"mediaSessionId", mediaSessionId}, {"playerState", playerState}, {"currentTime", seconds}};
    send(cast_ns::media, QJsonObject{{"type", "MEDIA_STATUS"}, {"requestId", 0}, {"status", QJsonArray{status}}});
}

void FakeCastReceiver::abortClients() {
    for (auto& c : clients_)
        if (c->socket) c->socket->abort();
}

// Affects the latest client only and lets data already written go out before closing, whereas
// abortClients() cuts all of them at once and discards it.
void FakeCastReceiver::dropClient() {
    if (!clients_.empty() && clients_.back()->socket) clients_.back()->socket->disconnectFromHost();
}

void FakeCastReceiver::onData(Client& client) {
    if (!client.socket) return;
    // TCP does not keep message boundaries: one read may hold half a frame or several. The reader
    // keeps the remainder between calls, and the loop below handles each frame that is complete.
    client.reader.append(client.socket->readAll());
    CastEnvelope envelope;
    while (client.reader.next(envelope) == CastFrameReader::Status::Message) handle(client, envelope);
}

void FakeCastReceiver::handle(Client& client, const CastEnvelope& envelope) {
    // A payload that is not a JSON object becomes an empty one, with an empty type; it is still
    // recorded but matches none of the answers.
    Received r{envelope, QJsonDocument::fromJson(envelope.payload).object(), true, client.index};
    const QString type = r.json.value(QStringLiteral("type")).toString();
    // Set before any answer is sent, because sendTo() uses it as the destination.
    client.senderId = envelope.sourceId;
    const bool toPlatform = envelope.destinationId == QStringLiteral("receiver-0");
    // Keeps the set of open connections per client. CONNECT and CLOSE themselves are always
    // delivered, and "receiver-0" needs no connection. A LOAD sent to "web-7" before a CONNECT to
    // "web-7" is marked undelivered, and so is one sent after its CLOSE.
    if (envelope.nameSpace == cast_ns::connection) {
        if (type == QStringLiteral("CONNECT")) client.open.insert(envelope.destinationId);
        if (type == QStringLiteral("CLOSE")) client.open.remove(envelope.destinationId);
    } else if (!toPlatform && !client.open.contains(envelope.destinationId)) {
        r.delivered = false;
    }
    // Recorded and announced before the answer and before the script fields are read. A slot
    // connected directly to the signal can therefore still change `silent` or `loadReply` for this
    // very message.
    received_ << r;
    Q_EMIT arrived(r);
    // `silent` holds back every scripted answer, not only the pongs; the message is recorded all
    // the same.
    if (silent || !r.delivered) return;
    if (envelope.nameSpace == cast_ns::heartbeat && type == QStringLiteral("PING")) {
        // Answers come from the address the client wrote to, so a ping to "web-7" gets its pong
        // from "web-7".
        sendTo(client, cast_ns::heartbeat, QJsonObject{{"type", "PONG"}}, envelope.destinationId);
    } else if (envelope.nameSpace == cast_ns::receiver && type == QStringLiteral("LAUNCH")) {
        // With Launch::NoAnswer neither test matches and the client is left waiting.
        if (launch == Launch::Status) sendTo(client, cast_ns::receiver, receiverStatus(), QStringLiteral("receiver-0"));
        if (launch == Launch::LaunchError)
            sendTo(client, cast_ns::receiver,
                   QJsonObject{{"type", "LAUNCH_ERROR"}, {"reason", "NOT_FOUND"}, {"requestId", 1}},
                   QStringLiteral("receiver-0"));
    } else if (envelope.nameSpace == cast_ns::media && type == QStringLiteral("GET_STATUS") && answersStatus) {
        // Starts as a status without "currentTime"; a value in `timeOnRequest` adds it and turns
        // the state to "PLAYING". A time of 0 counts as set, since the optional is tested and not
        // the number.
        QJsonObject status{{"mediaSessionId", mediaSessionId}, {"playerState", "BUFFERING"}};
        if (timeOnRequest) {
            status["playerState"] = "PLAYING";
            status["currentTime"] = *timeOnRequest;
        }
        sendTo(client, cast_ns::media,
               QJsonObject{{"type", "MEDIA_STATUS"},
                           {"requestId", r.json.value(QStringLiteral("requestId"))},
                           {"status", QJsonArray{status}}},
               envelope.destinationId);
    } else if (envelope.nameSpace == cast_ns::media && type == QStringLiteral("LOAD")) {
        // Copied back unchanged into each kind of reply, so the client can match the reply to its
        // LOAD.
        const QJsonValue requestId = r.json.value(QStringLiteral("requestId"));
        const QJsonObject status{{"mediaSessionId", mediaSessionId}, {"playerState", "BUFFERING"}};
        switch (loadReply) {
        case LoadReply::Status:
            sendTo(client, cast_ns::media,
                   QJsonObject{{"type", "MEDIA_STATUS"}, {"requestId", requestId}, {"status", QJsonArray{status}}},
                   envelope.destinationId);
            break;
        case LoadReply::LoadFailed:
            sendTo(client, cast_ns::media, QJsonObject{{"type", "LOAD_FAILED"}, {"requestId", requestId}},
                   envelope.destinationId);
            break;
        case LoadReply::LoadCancelled:
            sendTo(client, cast_ns::media, QJsonObject{{"type", "LOAD_CANCELLED"}, {"requestId", requestId}},
                   envelope.destinationId);
            break;
        case LoadReply::InvalidRequest:
            sendTo(client, cast_ns::media,
                   QJsonObject{{"type", "INVALID_REQUEST"}, {"requestId", requestId}, {"reason", "INVALID_PARAMS"}},
                   envelope.destinationId);
            break;
        }
    }
}

FakeMdnsResponder::FakeMdnsResponder() : socket_(new QUdpSocket(this)) {
    connect(socket_, &QUdpSocket::readyRead, this, [this] {
        // Several datagrams may wait behind one signal, so all are read. The query is counted and
        // kept but not parsed: whatever was asked, the same answers go back to its sender.
        while (socket_->hasPendingDatagrams()) {
            const QNetworkDatagram query = socket_->receiveDatagram();
            ++queries_;
            lastQuery_ = query.data();
            for (const QByteArray& answer : answers)
                socket_->writeDatagram(answer, query.senderAddress(), query.senderPort());
        }
    });
}

FakeMdnsResponder::~FakeMdnsResponder() = default;

// With port 0 the system picks one, which port() gives once this has succeeded.
bool FakeMdnsResponder::listen(quint16 port) { return socket_->bind(QHostAddress::LocalHost, port); }

quint16 FakeMdnsResponder::port() const { return socket_->localPort(); }

namespace {
// Writes the high byte first, as DNS does: 0x8400 becomes 84 00.
void u16(QByteArray& out, quint16 v) {
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}
} // namespace

// Writes each label after its length and ends with a zero byte: "tv.local" becomes 2 "tv" 5
// "local" 0. The length counts UTF-8 bytes, not characters, and must stay below 64, as larger
// values have another meaning in DNS. A dot always separates labels, so an instance name
// containing one becomes two.
QByteArray DnsPacketBuilder::name(const QString& dotted) {
    QByteArray out;
    for (const QString& label : dotted.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        out.append(char(label.toUtf8().size()));
        out.append(label.toUtf8());
    }
    out.append('\0');
    return out;
}

// Appends the fields in their DNS order: name, type, class, time to live, data length, data. The
// count goes up with each record because build() writes it in the header.
DnsPacketBuilder& DnsPacketBuilder::record(const QString& n, quint16 type, const QByteArray& rdata) {
    records_.append(name(n));
    u16(records_, type);
    // Class IN (1) with the top bit set, which in mDNS tells caches to replace what they hold for
    // this name.
    u16(records_, 0x8001);
    records_.append(QByteArray::fromHex("00000078")); // ttl 120
    u16(records_, quint16(rdata.size()));
    records_.append(rdata);
    ++count_;
    return *this;
}

DnsPacketBuilder& DnsPacketBuilder::ptr(const QString& n, const QString& target) { return record(n, 12, name(target)); }

DnsPacketBuilder& DnsPacketBuilder::srv(const QString& n, quint16 port, const QString& host) {
    // Priority and weight, two bytes each and both zero, come before the port and the host.
    QByteArray rdata = QByteArray::fromHex("00000000");
    u16(rdata, port);
    rdata.append(name(host));
    return record(n, 33, rdata);
}

DnsPacketBuilder& DnsPacketBuilder::txt(const QString& n, const QStringList& entries) {
    QByteArray rdata;
    for (const QString& e : entries) {
        // Each entry has a one-byte length in front, so it can hold at most 255 bytes of UTF-8.
        rdata.append(char(e.toUtf8().size()));
        rdata.append(e.toUtf8());
    }
    return record(n, 16, rdata);
}

DnsPacketBuilder& DnsPacketBuilder::a(const QString& n, const QString& address) {
    QByteArray rdata(4, '\0');
    qToBigEndian(QHostAddress(address).toIPv4Address(), rdata.data());
    return record(n, 1, rdata);
}

// Puts a 12-byte header of six numbers before the records: id, flags, then the counts of
// questions, answers, authority and additional records. All records are counted as answers, so
// receiver() gives a count of 4. The builder is not changed and can go on adding records.
QByteArray DnsPacketBuilder::build() const {
    QByteArray out;
    u16(out, 0);
    u16(out, 0x8400); // response, authoritative
    u16(out, 0);
    u16(out, quint16(count_));
    u16(out, 0);
    u16(out, 0);
    return out + records_;
}

QByteArray DnsPacketBuilder::receiver(const QString& instance, const QString& displayName, const QString& host,
                                      const QString& address, quint16 port) {
    const QString service = QStringLiteral("_googlecast._tcp.local");
    // This full name ties the records together: the PTR leads from the service to it, the SRV from
    // it to the host and port, and the A from the host to the address. The TXT must carry the same
    // name for the display name to belong to this receiver.
    const QString full = instance + QLatin1Char('.') + service;
    return DnsPacketBuilder()
        .ptr(service, full)
        .srv(full, port, host)
        .txt(full, {QStringLiteral("id=") + instance, QStringLiteral("fn=") + displayName})
        .a(host, address)
        .build();
}
