#pragma once

// A receiver on 127.0.0.1 (ephemeral port) for the cast tests: TLS with the test run's certificate, the
// real framing, and answers scripted the way a receiver gives them.
//
//   FakeCastReceiver receiver;
//   ASSERT_TRUE(receiver.listen());
//   ... connect to receiver.device() ...
//   EXPECT_EQ(receiver.received(cast_ns::media).size(), 1);
//
// A LAUNCH is answered by the launch script; a CONNECT to a transportId opens a connection to it, and like a
// real receiver it ignores media messages for a transportId no connection was opened to. A LOAD on an open
// connection is answered as `loadReply` says: a MEDIA_STATUS carrying `mediaSessionId`, or one of the
// receiver's refusals. A GET_STATUS is answered with the media's status: "BUFFERING" without a time, or
// "PLAYING" at `timeOnRequest` when set; nothing when `answersStatus` is false. The receiver answers pings
// with pongs unless `silent`.

#include "platform/cast/cast_frame.h"
#include "platform/cast/cast_receiver.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QSslServer;
class QSslSocket;

class FakeCastReceiver : public QObject {
    Q_OBJECT
public:
    enum class Launch {
        Status,      // RECEIVER_STATUS listing another application first, then the media receiver
        LaunchError, // LAUNCH_ERROR
        NoAnswer,    // nothing
    };

    enum class LoadReply { Status, LoadFailed, LoadCancelled, InvalidRequest };

    struct Received {
        CastEnvelope envelope;
        QJsonObject json;
        bool delivered = true; // false: sent to a transportId without an open connection
        int connection = 0;    // 0 for the first client connection, 1 for the next...
    };

    static inline const QString kTransportId = QStringLiteral("web-7");
    static inline const QString kOtherTransportId = QStringLiteral("web-1");

    FakeCastReceiver();
    ~FakeCastReceiver() override;

    // 0: an ephemeral port.
    bool listen(quint16 port = 0);
    CastReceiver device(const QString& name = QStringLiteral("Salon")) const;

    Launch launch = Launch::Status;
    LoadReply loadReply = LoadReply::Status;
    bool silent = false;
    qint64 mediaSessionId = 42;
    std::optional<double> timeOnRequest;
    bool answersStatus = true;

    // Everything received, in order; or only one namespace's messages.
    const QList<Received>& received() const { return received_; }
    QList<Received> received(const QString& nameSpace) const;
    // The "type" of each message of a namespace, in order.
    QStringList types(const QString& nameSpace) const;
    int connectionsAccepted() const { return accepted_; }
    // Whether the client connection `index` (default: the latest) is still up.
    bool clientConnected(int index = -1) const;

    // To the latest client: a message from `source`, or raw bytes.
    void send(const QString& nameSpace, const QJsonObject& payload, const QString& source = kTransportId);
    void sendRaw(const QByteArray& bytes);
    // Ends the client connections from the receiver's side, silently (a receiver losing power).
    void abortClients();
    // The status a launch gets; also sent on its own to test late answers.
    void sendReceiverStatus();
    // The media application stopped from the TV's side: a RECEIVER_STATUS without it, and no CLOSE.
    void stopApplicationOnTv();
    // A MEDIA_STATUS of its own (request id 0) at `seconds` into the media, "PLAYING" or "PAUSED".
    void sendMediaTime(double seconds, const QString& playerState = QStringLiteral("PLAYING"));
    // Ends the TCP connection from the receiver's side.
    void dropClient();

Q_SIGNALS:
    void arrived(const FakeCastReceiver::Received& message);

private:
    struct Client {
        QPointer<QSslSocket> socket;
        CastFrameReader reader;
        QString senderId;
        QSet<QString> open;
        int index = 0;
    };
    void onData(Client& client);
    void handle(Client& client, const CastEnvelope& envelope);
    void sendTo(Client& client, const QString& nameSpace, const QJsonObject& payload, const QString& source);

    QSslServer* server_ = nullptr;
    std::vector<std::unique_ptr<Client>> clients_;
    QList<Received> received_;
    int accepted_ = 0;
};

// A loopback stand-in for the mDNS responders of a network: answers every query datagram with the
// packets it was given, in order, to the port the query came from.
class FakeMdnsResponder : public QObject {
    Q_OBJECT
public:
    FakeMdnsResponder();
    ~FakeMdnsResponder() override;
    // 0: an ephemeral port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    int queries() const { return queries_; }
    QByteArray lastQuery() const { return lastQuery_; }

    QList<QByteArray> answers;

private:
    class QUdpSocket* socket_;
    int queries_ = 0;
    QByteArray lastQuery_;
};

// Builds DNS response packets by hand. Names are written whole unless `compressTo` gives the offset of an
// earlier name to point at.
class DnsPacketBuilder {
public:
    DnsPacketBuilder& ptr(const QString& name, const QString& target);
    DnsPacketBuilder& srv(const QString& name, quint16 port, const QString& host);
    DnsPacketBuilder& txt(const QString& name, const QStringList& entries);
    DnsPacketBuilder& a(const QString& name, const QString& address);
    QByteArray build() const;

    // A receiver's whole answer: PTR, SRV, TXT ("fn=" + display name) and A.
    static QByteArray receiver(const QString& instance, const QString& displayName, const QString& host,
                               const QString& address, quint16 port);
    static QByteArray name(const QString& dotted);

private:
    DnsPacketBuilder& record(const QString& name, quint16 type, const QByteArray& rdata);
    QByteArray records_;
    int count_ = 0;
};
