#pragma once

#include "core/providers/provider_type.h"

#include <QMap>
#include <QString>

#include <memory>

class HttpClient;
class StreamingProvider;

// Connection settings: "host", "port", "username", "password", "url", "macAddress"; a missing key is "".
using ProviderSettings = QMap<QString, QString>;

class ProviderFactory {
public:
    // A new client of the kind; no input or output.
    static std::shared_ptr<StreamingProvider> create(ProviderType type, const ProviderSettings& settings,
                                                     std::shared_ptr<HttpClient> http);
};
