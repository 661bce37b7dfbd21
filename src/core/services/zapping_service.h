#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class AppDatabase;
class HttpClient;
class StreamResolver;

// Makes channel changes faster: when the live screen starts, the servers of the most recently watched
// channels get a HEAD request each, so their connections are already up when the user zaps to them.
// Each stored address is asked at most once per run, whatever the answer.
class ZappingService {
public:
    static constexpr int kMaxAddresses = 3;
    // Makes the client of one warm-up; called only when there is something to warm.
    using ClientFactory = std::function<std::shared_ptr<HttpClient>()>;

    ZappingService(std::shared_ptr<AppDatabase> database, std::shared_ptr<StreamResolver> resolver,
                   ClientFactory makeClient = {}, std::chrono::milliseconds timeout = std::chrono::seconds(3));

    // Never throws: every error ends the call silently.
    QCoro::Task<> prepareTopChannels();
    // HEAD requests to the first three addresses (stored form), all at once; ends when all have ended.
    QCoro::Task<> warmUpConnections(QStringList addresses);

    const QSet<QString>& warmed() const { return warmed_; }

private:
    QCoro::Task<> warmOne(std::shared_ptr<HttpClient> client, QString stored);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<StreamResolver> resolver_;
    ClientFactory makeClient_;
    std::chrono::milliseconds timeout_;
    QSet<QString> warmed_;
};
