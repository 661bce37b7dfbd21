/*
 * Exercises Cast device discovery at three levels: the bytes of the mDNS query, the parsing and
 * merging of replies, and the whole service over a loopback socket. The first tests feed
 * hand-built packets through the parser, and where receivers are wanted, on into a collector that
 * joins their records. The last two run the discovery task itself, with a fake clock in place of
 * real waiting, so the query must be out and the delay pending before time is moved.
 */
#include "platform/cast/cast_receiver_collector.h"
#include "platform/cast/mdns_browser.h"
#include "platform/cast/mdns_packet.h"

#include "support/fake_cast_receiver.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include "core/cast/cast_service.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kService = QStringLiteral("_googlecast._tcp.local");

// One collector takes the records of all the packets, so a receiver can be completed by a later
// packet or seen again without being listed twice.
QList<CastReceiver> collect(const QList<QByteArray>& packets) {
    CastReceiverCollector collector(kService);
    for (const QByteArray& p : packets) collector.add(mdns::parseResponse(p));
    return collector.receivers();
}

TEST(Mdns, TheQueryAsksForTheServicesPointers) {
    const QByteArray q = mdns::browseQuery(kService);
    EXPECT_EQ(q.left(12), QByteArray::fromHex("000000000001000000000000"));
    // What lies between the 12-byte header and the 4 bytes of type and class is the encoded name,
    // hence size minus 16.
    EXPECT_EQ(q.mid(12, q.size() - 16), DnsPacketBuilder::name(kService));
    // Type 12 is PTR; class 0x8001 is IN with the top bit set, which in mDNS asks for a unicast
    // reply.
    EXPECT_EQ(q.right(4), QByteArray::fromHex("000c8001"));
}

TEST(Mdns, AReceiverNeedsItsPointerServiceAndAddressWhateverPacketTheyCameIn) {
    const QString full = "tv-1." + kService;
    const QByteArray whole = DnsPacketBuilder::receiver("tv-1", "Salon", "tv-1.local", "192.168.1.20", 8009);
    struct Case {
        const char* name;
        QList<QByteArray> packets;
        QStringList expected; // display names
    };
    // The replacement service label has 11 characters like the one it overwrites, so the length
    // bytes in that packet stay valid and only the service differs.
    const Case cases[] = {
        {"one packet", {whole}, {"Salon"}},
        {"seen twice", {whole, whole}, {"Salon"}},
        {"split over packets",
         {DnsPacketBuilder().a("tv-1.local", "192.168.1.20").build(), DnsPacketBuilder().ptr(kService, full).build(),
          DnsPacketBuilder().srv(full, 8009, "tv-1.local").txt(full, {"fn=Salon"}).build()},
         {"Salon"}},
        {"no A record", {DnsPacketBuilder().ptr(kService, full).srv(full, 8009, "tv-1.local").build()}, {}},
        {"no SRV record", {DnsPacketBuilder().ptr(kService, full).a("tv-1.local", "192.168.1.20").build()}, {}},
        {"no name: the instance label",
         {DnsPacketBuilder().ptr(kService, full).srv(full, 8009, "h.local").a("h.local", "10.0.0.2").build()},
         {"tv-1"}},
        {"another service",
         {DnsPacketBuilder::receiver("tv-1", "Salon", "h.local", "10.0.0.2", 8009)
              .replace("_googlecast", "_airplayxxx")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names;
        for (const CastReceiver& r : collect(c.packets)) names << r.displayName;
        EXPECT_EQ(names, c.expected);
    }
    const QList<CastReceiver> found = collect({whole});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].serviceName, full);
    // The host is the address from the A record, not the "tv-1.local" name that the SRV record
    // gives.
    EXPECT_EQ(found[0].host, "192.168.1.20");
    EXPECT_EQ(found[0].port, 8009);
}

TEST(Mdns, HostilePacketsEndTheReadWithoutHarm) {
    // Flags 0x8400 mark an authoritative response, and the counts announce one answer and no
    // question, so the first record's name starts at offset 12 (0x0c).
    const QByteArray header = QByteArray::fromHex("000084000000000100000000");
    struct Case {
        const char* name;
        QByteArray packet;
        int records;
    };
    // The last case shows that a broken record ends the parse but keeps those before it: two
    // records less one byte give 1.
    const Case cases[] = {
        // A name pointing at itself, and two names pointing at each other.
        {"pointer to itself", header + QByteArray::fromHex("c00c000c00010000007800020000"), 0},
        {"pointer loop", header + QByteArray::fromHex("01 61 c0 0e c0 0c 000c0001000000780000"), 0},
        {"pointer forward", header + QByteArray::fromHex("c0 20 000c0001000000780000"), 0},
        {"record cut short", DnsPacketBuilder().a("h.local", "10.0.0.2").build().chopped(2), 0},
        {"label past the end", header + QByteArray::fromHex("3f6161"), 0},
        {"rdata longer than the packet",
         header + DnsPacketBuilder::name("h.local") + QByteArray::fromHex("000100010000007800ff01020304"), 0},
        {"A with the wrong length",
         header + DnsPacketBuilder::name("h.local") + QByteArray::fromHex("0001000100000078000301020304"), 0},
        {"a query", QByteArray(mdns::browseQuery(kService)), 0},
        {"header only", header.left(10), 0},
        {"good then cut", DnsPacketBuilder().a("h.local", "10.0.0.2").a("i.local", "10.0.0.3").build().chopped(1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mdns::parseResponse(c.packet).size(), c.records);
    }
    // A compressed name that points back at an earlier one reads whole.
    QByteArray compressed = DnsPacketBuilder().a("tv.local", "10.0.0.9").build();
    // Byte 7 is the low byte of the answer count; without raising it to 2 the appended record
    // would not be announced.
    compressed[7] = 2;
    // The label "abc" is followed by a pointer to offset 12, where "tv.local" begins; then come
    // type A, class IN, a TTL of 120 and a 4-byte address.
    compressed += QByteArray::fromHex("03 616263 c00c 0001 0001 00000078 0004 0a000001");
    const auto records = mdns::parseResponse(compressed);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].name, "abc.tv.local");
}

class CastDiscoveryTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeMdnsResponder responder;
    LogCapture log;
};

TEST_F(CastDiscoveryTest, TwoRespondersAreListedOnceEachAfterFiveSeconds) {
    ASSERT_TRUE(responder.listen());
    const QByteArray salon = DnsPacketBuilder::receiver("tv-1", "Salon", "tv-1.local", "192.168.1.20", 8009);
    const QByteArray bureau = DnsPacketBuilder::receiver("tv-2", "Bureau", "tv-2.local", "192.168.1.21", 8009);
    // The repeated first answer checks that a duplicate reply adds no second entry.
    responder.answers = {salon, bureau, salon};
    CastService cast(
        clock, nullptr, [](const QString&) {}, MdnsBrowser::Target{QHostAddress::LocalHost, responder.port()});
    auto outcome = startTask(cast.discoverDevices());
    // Time may move only once the delay is registered on the fake clock, or the five seconds would
    // not be counted from here.
    ASSERT_TRUE(spinUntil([&] { return responder.queries() == 1 && !clock->pendingDelays().empty(); }));
    EXPECT_EQ(responder.lastQuery(), mdns::browseQuery(kService));
    drainEvents(20);
    // 4999 ms must leave the task unfinished, and the 1 ms that follows completes the 5000.
    clock->advance(4999ms);
    drainEvents();
    EXPECT_FALSE(outcome->done);
    clock->advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    QStringList names;
    for (const CastReceiver& r : *outcome->value) names << r.displayName;
    EXPECT_EQ(names, QStringList({"Salon", "Bureau"}));
}

TEST_F(CastDiscoveryTest, AnErrorIsLoggedAndGivesAnEmptyList) {
    // An IPv6 target from an IPv4 socket: the query cannot be sent.
    CastService cast(
        clock, nullptr, [](const QString&) {}, MdnsBrowser::Target{QHostAddress(QHostAddress::LocalHostIPv6), 5353});
    // The clock is never advanced here, so the failed send has to end the task without the
    // five-second wait.
    const QList<CastReceiver> found = runTask(cast.discoverDevices());
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(log.count("Cast discovery error: "), 1);
}

} // namespace
