#pragma once

#include "core/network/http_client.h"
#include "core/network/network_module.h"
#include "platform/deployment_config.h"

#include "support/fake_provider_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <memory>

// The provider HTTP client as the app builds it (security, log and error steps), against a local fake server.
inline std::shared_ptr<HttpClient> providerHttpClient() {
    return NetworkModule::buildHttpClient(DeploymentConfig{}, HttpClientOptions{});
}

class ProviderServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // "http://127.0.0.1" and the port as text, the way the service splits a stored address.
    QString host() const { return QStringLiteral("http://127.0.0.1"); }
    QString port() const { return QString::number(server.http().port()); }
    // A loopback port with nothing listening.
    static quint16 closedPort() {
        TestHttpServer probe;
        probe.listen();
        const quint16 p = probe.port();
        probe.close();
        return p;
    }

    FakeProviderServer server;
    std::shared_ptr<HttpClient> http = providerHttpClient();
};
