#pragma once

// Makes the provider HTTP client for the container (buildHttpClient arrives with the HTTP client);
// made once when registration starts and kept by the builders that need it.
class NetworkModule {
public:
};
