// fake_cast_receiver [--mdns-port N] [--receiver NAME[:PORT]]... [--load-failed]
//
// Receivers to try casting by hand, all on 127.0.0.1: each speaks the cast protocol over TLS (a certificate
// made for this run) on its port (ephemeral without one), and one mDNS responder on 127.0.0.1:N (default
// 5353) announces them all to the query it gets. Start the app with KORVALUNE_CAST_DISCOVERY=127.0.0.1:N.
// Without --receiver there are two, "Salon" and "Chambre". With --load-failed every LOAD is refused with
// LOAD_FAILED. Each message a receiver gets is printed as "<name> <namespace tail> <type> -> <destination>",
// a LOAD with its start ("LOAD at 31 -> ..."). Asked for its status, a receiver says it is still buffering.
// A line "stop <name>" on the standard input stops that receiver's media application as its own remote
// would: a RECEIVER_STATUS without it, and no CLOSE.

#include "platform/cast/cast_session.h"
#include "support/fake_cast_receiver.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    quint16 mdnsPort = 5353;
    QList<QPair<QString, quint16>> wanted;
    bool loadFailed = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--mdns-port" && i + 1 < args.size()) {
            mdnsPort = args[++i].toUShort();
        } else if (args[i] == "--receiver" && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(':');
            wanted.append({parts[0], parts.size() > 1 ? parts[1].toUShort() : quint16(0)});
        } else if (args[i] == "--load-failed") {
            loadFailed = true;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    if (wanted.isEmpty()) wanted = {{"Salon", 0}, {"Chambre", 0}};

    FakeMdnsResponder responder;
    if (!responder.listen(mdnsPort)) {
        std::fprintf(stderr, "cannot listen for mDNS queries on 127.0.0.1:%u\n", unsigned(mdnsPort));
        return 1;
    }
    std::vector<std::unique_ptr<FakeCastReceiver>> receivers;
    for (const auto& [name, port] : wanted) {
        auto receiver = std::make_unique<FakeCastReceiver>();
        if (!receiver->listen(port)) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(port));
            return 1;
        }
        if (loadFailed) receiver->loadReply = FakeCastReceiver::LoadReply::LoadFailed;
        const quint16 bound = receiver->device(name).port;
        const QString instance = QStringLiteral("fake-") + name.toLower();
        responder.answers << DnsPacketBuilder::receiver(instance, name, instance + QStringLiteral(".local"),
                                                        QStringLiteral("127.0.0.1"), bound);
        QObject::connect(receiver.get(), &FakeCastReceiver::arrived, [name](const FakeCastReceiver::Received& m) {
            if (m.envelope.nameSpace == cast_ns::heartbeat) return;
            // Where a LOAD starts, when it says.
            const QJsonValue at = m.json.value("currentTime");
            const QString start = at.isDouble() ? QStringLiteral(" at ") + QString::number(at.toDouble()) : QString();
            std::printf("%s %s %s%s -> %s\n", qPrintable(name), qPrintable(m.envelope.nameSpace.section('.', -1)),
                        qPrintable(m.json.value("type").toString()), qPrintable(start),
                        qPrintable(m.envelope.destinationId));
            std::fflush(stdout);
        });
        std::printf("receiver %s on 127.0.0.1:%u\n", qPrintable(name), unsigned(bound));
        receivers.push_back(std::move(receiver));
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray typed;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            input.setEnabled(false);
            return;
        }
        typed.append(bytes, count);
        for (qsizetype end = typed.indexOf('\n'); end >= 0; end = typed.indexOf('\n')) {
            const QString line = QString::fromUtf8(typed.left(end)).trimmed();
            typed.remove(0, end + 1);
            if (!line.startsWith(QStringLiteral("stop "))) continue;
            const QString name = line.mid(5);
            for (qsizetype i = 0; i < wanted.size(); ++i)
                if (wanted[i].first == name) receivers[size_t(i)]->stopApplicationOnTv();
            std::printf("%s application stopped on the TV\n", qPrintable(name));
            std::fflush(stdout);
        }
    });
    std::printf("mDNS responder on 127.0.0.1:%u\n", unsigned(mdnsPort));
    std::fflush(stdout);
    return app.exec();
}
