/*
 * Sorts the records of mDNS answers into tables by type, then joins them into receivers on
 * request. The join is left to receivers rather than done in add, so an SRV or A record may arrive
 * before the PTR that names its instance.
 */
#include "platform/cast/cast_receiver_collector.h"

void CastReceiverCollector::add(const QList<mdns::Record>& records) {
    for (const mdns::Record& r : records) {
        switch (r.type) {
        case mdns::kTypePtr:
            if (r.name == service_ && r.target.endsWith(QLatin1Char('.') + service_) && !instances_.contains(r.target))
                instances_ << r.target;
            break;
        // A repeated record replaces the earlier one, so the latest host and port win.
        case mdns::kTypeSrv: srv_.insert(r.name, Srv{r.target, r.port}); break;
        case mdns::kTypeTxt:
            if (!r.txt.value(QStringLiteral("fn")).isEmpty()) names_.insert(r.name, r.txt.value(QStringLiteral("fn")));
            break;
        case mdns::kTypeA: addresses_.insert(r.name, r.address.toString()); break;
        }
    }
}

QList<CastReceiver> CastReceiverCollector::receivers() const {
    QList<CastReceiver> found;
    for (const QString& instance : instances_) {
        const auto srv = srv_.constFind(instance);
        if (srv == srv_.cend() || srv->port == 0) continue;
        const QString address = addresses_.value(srv->host);
        if (address.isEmpty()) continue;
        // Without a "fn" entry the instance's own label is the best name there is.
        const QString name = names_.value(instance, instance.left(instance.size() - service_.size() - 1));
        // For chromecast-1a2b._googlecast._tcp.local the fallback cuts the 22 characters of the
        // service and the dot before it, which leaves chromecast-1a2b.
        found << CastReceiver{instance, name, address, srv->port};
    }
    return found;
}
