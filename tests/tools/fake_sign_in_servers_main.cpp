// fake_sign_in_servers [--fastogt-port N] [--portal-port N] [--fault NAME]
//
// A FastOGT server and a Stalker portal on 127.0.0.1, as they behave on their own, to try signing in to them
// by hand: FastOGT "http://127.0.0.1:N" with user "korva" and password "s3cret"; the portal at
// "http://127.0.0.1:N/stalker_portal/c" with MAC 00:1A:79:00:00:02 (its profile row is made by hand).
// Faults: wrong-password, 401, 403, 500, down, html, blocked-mac, no-token. While it runs, type a line on
// standard input: "restart" (both servers go away and come back, forgetting their sessions), "fault NAME" or
// "fault none".

#include "support/fake_sign_in_servers.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>

namespace {

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    FakeFastOgtServer fastOgt;
    FakeStalkerPortal portal;
    const SignInFault fault = signInFaultNamed(option(args, "--fault", "none"));
    if (!fastOgt.listen(option(args, "--fastogt-port", "0").toUShort()) ||
        !portal.listen(option(args, "--portal-port", "0").toUShort())) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    fastOgt.setFault(fault);
    portal.setFault(fault);
    std::printf("FastOGT server: %s (korva / s3cret)\n", qPrintable(fastOgt.baseUrl()));
    std::printf("Stalker portal: %s (MAC %s)\n", qPrintable(portal.portalAddress()), qPrintable(portal.macAddress));
    std::fflush(stdout);

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            return;
        }
        const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
        if (words.value(0) == "restart") {
            fastOgt.restart();
            portal.restart();
            std::printf("restarted\n");
        } else if (words.value(0) == "fault") {
            fastOgt.setFault(signInFaultNamed(words.value(1)));
            portal.setFault(signInFaultNamed(words.value(1)));
            std::printf("fault %s\n", qPrintable(words.value(1)));
        }
        std::fflush(stdout);
    });
    return app.exec();
}
