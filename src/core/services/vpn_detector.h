#pragma once

#include "core/network/http_client.h"

#include <QCoro/QCoroTask>

#include "platform/deployment_config.h"

// Whether the primary geolocation service sees a proxy or VPN; false on any failure.
class VpnDetector {
public:
    static QCoro::Task<bool> isVpnActive();
    static QCoro::Task<bool> isVpnActive(DeploymentConfig config, HttpClientOptions transport);
};
