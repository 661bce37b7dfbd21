#pragma once

#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "platform/deployment_config.h"

#include "support/fixtures.h"
#include "support/test_http_server.h"

#include <QUrl>

#include <memory>

// A TMDB stand-in over TLS on 127.0.0.1 and the client settings that reach it: the deployment's token and
// API host point at it, and the shared client trusts the test CA. Routes are the test's (paths under "/3").
struct FakeTmdb {
    static constexpr auto kToken = "tmdb-secret-token-7f3a";

    TestHttpServer server;

    FakeTmdb() { server.listenTls(TestTls::material()); }

    DeploymentConfig config(const QString& token = QString::fromLatin1(kToken)) const {
        DeploymentConfig c;
        c.tmdbToken = token;
        c.tmdbApiHost = QUrl(server.baseUrl()).authority();
        c.tmdbImageHost = QStringLiteral("image.test");
        c.youtubeHost = QStringLiteral("www.youtube.test");
        return c;
    }
    std::shared_ptr<HttpClient> client() const {
        HttpClientOptions transport;
        transport.extraCaCertificates = {TestTls::material().caCertificate};
        return NetworkModule::buildHttpClient(config(), transport);
    }
    // Serves a file of the shared TMDB answers.
    void serve(const QString& path, const char* file, int status = 200) {
        server.route("GET", path, TestResponse::json(Fixtures::testData(QStringLiteral("tmdb/") + file), status));
    }
};
