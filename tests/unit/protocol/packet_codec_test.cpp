/*
 * Tests the datagram codec and the address text helpers against fixed bytes. RawDatagram lays out
 * the 16-byte header field by field, so DecodePacket can be checked on its own terms: which
 * channel accepts which message type, the 16 to 1472 byte size bounds, the magic, and what the
 * decoded packet keeps of header and sender. The encoders are compared with exact wire bytes and
 * the 1456-byte payload limit. A round trip through DecodePacket shows that the two sides agree.
 * The MAC and IPv4 text parsers are checked on well-formed, partial and malformed text.
 */
#include <arpa/inet.h>
#include <cstring>

#include <gtest/gtest.h>

#include "protocol/address_text.h"
#include "protocol/packet_head.h"
#include "protocol/socket_address.h"

namespace
{

// The result is unwrapped with value(), which throws std::bad_optional_access on a failed parse,
// so only well-formed literal addresses may be passed here.
sockaddr_in Sender(const char* ip, uint16_t port)
{
    return ParseSocketAddress(ip, port).value();
}

// A raw datagram: header fields written byte by byte, so the test does not lean on the struct.
std::vector<uint8_t> RawDatagram(uint8_t magicLow, uint8_t magicHigh, uint16_t msgType, size_t size,
                                 uint16_t payloadLen = 0)
{
    // The buffer is zero-filled to the requested size, so any byte past the header reads as zero,
    // and a size below 16 leaves the header cut short.
    std::vector<uint8_t> bytes(size, 0);
    // Layout as written: bytes 0-1 magic, 2-3 the fixed pair 0x05,0x01 (read back as ap_type
    // 0x0105), 4-5 the message type low byte first (15 gives 0x0F,0x00), 6-7 zero, 8-13 the MAC
    // 00:1a:2b:3c:4d:5e, 14-15 the claimed payload length low byte first.
    const uint8_t head[16] = {magicLow,
                              magicHigh,
                              0x05,
                              0x01,
                              static_cast<uint8_t>(msgType & 0xFF),
                              static_cast<uint8_t>(msgType >> 8),
                              0,
                              0,
                              0x00,
                              0x1A,
                              0x2B,
                              0x3C,
                              0x4D,
                              0x5E,
                              static_cast<uint8_t>(payloadLen & 0xFF),
                              static_cast<uint8_t>(payloadLen >> 8)};
    // Only min(size, 16) header bytes are copied, so a 15-byte datagram loses the high length byte
    // and an empty one gets no header at all.
    std::memcpy(bytes.data(), head, std::min<size_t>(size, sizeof(head)));
    return bytes;
}

} // namespace

// Taken together, the table shows that Heartbeats takes only type 15, DiscoverReports only type 1,
// and Replies any type including 14 and 0xFFFF. Every channel needs 16 to 1472 bytes and the magic
// in the order 0x88 then 0x19.
TEST(PacketDecode, AcceptanceRulesOfEachChannel)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> datagram;
        ApChannel channel;
        bool accepted;
    };
    // 1472 is the 16-byte header plus the 1456-byte payload maximum; 1473 is one byte over and
    // fails even though its type and magic are fine.
    const Case cases[] = {
        {"bare heartbeat", RawDatagram(0x88, 0x19, 15, 16), ApChannel::Heartbeats, true},
        {"magic big-endian", RawDatagram(0x19, 0x88, 15, 16), ApChannel::Heartbeats, false},
        {"discover on heartbeat socket", RawDatagram(0x88, 0x19, 1, 16), ApChannel::Heartbeats, false},
        {"reply on heartbeat socket", RawDatagram(0x88, 0x19, 2, 60), ApChannel::Heartbeats, false},
        {"discover report", RawDatagram(0x88, 0x19, 1, 128, 112), ApChannel::DiscoverReports, true},
        {"heartbeat on discover socket", RawDatagram(0x88, 0x19, 15, 56), ApChannel::DiscoverReports, false},
        {"configuration on discover socket", RawDatagram(0x88, 0x19, 2, 772), ApChannel::DiscoverReports, false},
        {"configuration report", RawDatagram(0x88, 0x19, 2, 772, 756), ApChannel::Replies, true},
        {"discover on reply socket", RawDatagram(0x88, 0x19, 1, 16), ApChannel::Replies, true},
        {"unknown type 14 on reply socket", RawDatagram(0x88, 0x19, 14, 16), ApChannel::Replies, true},
        {"type 0xFFFF on reply socket", RawDatagram(0x88, 0x19, 0xFFFF, 16), ApChannel::Replies, true},
        {"15 bytes", RawDatagram(0x88, 0x19, 15, 15), ApChannel::Heartbeats, false},
        {"empty", {}, ApChannel::Replies, false},
        {"1472 bytes", RawDatagram(0x88, 0x19, 6, 1472, 1456), ApChannel::Replies, true},
        {"1473 bytes", RawDatagram(0x88, 0x19, 6, 1473, 1457), ApChannel::Replies, false},
        {"zero magic", RawDatagram(0, 0, 6, 20), ApChannel::Replies, false},
    };
    // Only has_value() is compared; the sender is the same for every case, and the label is
    // streamed so a failure names its row.
    for (const Case& c : cases)
        EXPECT_EQ(DecodePacket(c.datagram, c.channel, Sender("10.77.0.5", 40000)).has_value(), c.accepted) << c.what;
}

TEST(PacketDecode, BareHeartbeatReadsAsZeroPayloadAndKeepsSenderAndHeader)
{
    // The header claims 40 payload bytes but the datagram carries none, which shows that decoding
    // does not check the claim against the real size.
    const std::vector<uint8_t> datagram = RawDatagram(0x88, 0x19, 15, 16, 40);
    const std::optional<ap_packet_info> packet =
        DecodePacket(datagram, ApChannel::Heartbeats, Sender("10.77.1.23", 9787));
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->length, 16);
    EXPECT_EQ(packet->from.sin_family, AF_INET);
    EXPECT_EQ(ntohs(packet->from.sin_port), 9787);
    EXPECT_EQ(SenderIpText(*packet), "10.77.1.23");
    EXPECT_EQ(PacketMacText(*packet), "00:1a:2b:3c:4d:5e");

    // ap_type 0x0105 comes from bytes 0x05,0x01 read low byte first, the same order as msg_type
    // and payload_len.
    const ap_packet_head head = ReadPacketHead(*packet);
    EXPECT_EQ(head.magic, kApPacketMagic);
    EXPECT_EQ(head.ap_type, 0x0105);
    EXPECT_EQ(head.msg_type, kMsgHeartbeat);
    EXPECT_EQ(head.payload_len, 40) << "the claim is kept, not compared with the size";

    // PayloadArea always spans kApPayloadMaxSize whatever the datagram length; bytes that were not
    // received read as zero.
    const std::span<const uint8_t> payload = PayloadArea(*packet);
    ASSERT_EQ(payload.size(), kApPayloadMaxSize);
    EXPECT_TRUE(std::all_of(payload.begin(), payload.end(), [](uint8_t b) { return b == 0; }));
}

// EncodeDevicePacket writes its first argument as the header's ap_type, so a device's own report
// can be built and fed straight back into DecodePacket.
TEST(PacketDecode, DiscoverReportWithZeroMacPassesTheChannel)
{
    const MacBytes zero{};
    const std::optional<ap_packet_info> packet = DecodePacket(EncodeDevicePacket(3, kMsgDiscover, zero).value(),
                                                              ApChannel::DiscoverReports, Sender("10.77.0.7", 9785));
    ASSERT_TRUE(packet) << "rejecting an all-zero MAC is the engine's decision";
    EXPECT_EQ(PacketMacText(*packet), "00:00:00:00:00:00");
}

// ClaimedPayloadLength returns the header's claim capped at 1456: 1457 and 0xFFFF both give 1456,
// while 0, 756 and 1456 pass unchanged even though each datagram here is only 16 bytes.
TEST(PacketDecode, ClaimedPayloadLengthNeverExceedsTheBuffer)
{
    for (const auto& [claim, expected] :
         {std::pair<uint16_t, size_t>{0, 0}, {756, 756}, {1456, 1456}, {1457, 1456}, {0xFFFF, 1456}})
    {
        const std::optional<ap_packet_info> packet =
            DecodePacket(RawDatagram(0x88, 0x19, 2, 16, claim), ApChannel::Replies, Sender("10.77.0.1", 9788));
        ASSERT_TRUE(packet);
        EXPECT_EQ(ClaimedPayloadLength(*packet), expected) << claim;
    }
}

// From the expected bytes: kMsgIpSet encodes as 0x03,0x00, the true flag sets byte 6 to 1, and
// requests from EncodePacket leave ap_type zero. EncodeDevicePacket writes 261 as 0x05,0x01 and
// kMsgHeartbeat as 0x0F, and both put the payload length 3 in bytes 14-15.
TEST(PacketEncode, HeaderBytesOnTheWire)
{
    const uint8_t payload[] = {0xAA, 0xBB, 0xCC};
    const std::optional<std::vector<uint8_t>> request = EncodePacket(kMsgIpSet, "00:1a:2b:3c:4d:5e", true, payload);
    ASSERT_TRUE(request);
    const std::vector<uint8_t> expected = {0x88, 0x19, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x1A,
                                           0x2B, 0x3C, 0x4D, 0x5E, 0x03, 0x00, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(*request, expected);

    // An empty MAC text gives six zero bytes, and no payload gives exactly the 16-byte header.
    const std::optional<std::vector<uint8_t>> broadcast = EncodePacket(kMsgDiscover, "", false);
    ASSERT_TRUE(broadcast);
    const std::vector<uint8_t> bare = {0x88, 0x19, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(*broadcast, bare);

    const MacBytes mac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    const std::optional<std::vector<uint8_t>> report = EncodeDevicePacket(261, kMsgHeartbeat, mac, payload);
    ASSERT_TRUE(report);
    const std::vector<uint8_t> fromDevice = {0x88, 0x19, 0x05, 0x01, 0x0F, 0x00, 0x00, 0x00, 0x02, 0x11,
                                             0x22, 0x33, 0x44, 0x55, 0x03, 0x00, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(*report, fromDevice);
}

// A 1456-byte payload makes a packet of exactly kApPacketMaxSize that decodes on the reply channel
// intact. Both encoders return nullopt for 1457 bytes rather than cutting the payload.
TEST(PacketEncode, PayloadLimitIs1456Bytes)
{
    const std::vector<uint8_t> largest(kApPayloadMaxSize, 0x5A);
    const std::optional<std::vector<uint8_t>> full = EncodePacket(kMsgWirelessSet, "02:00:00:00:00:01", true, largest);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), kApPacketMaxSize);
    const std::optional<ap_packet_info> decoded = DecodePacket(*full, ApChannel::Replies, Sender("10.77.0.9", 9788));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::memcmp(PayloadArea(*decoded).data(), largest.data(), largest.size()), 0);

    const std::vector<uint8_t> tooLong(kApPayloadMaxSize + 1, 0);
    EXPECT_FALSE(EncodePacket(kMsgWirelessSet, "02:00:00:00:00:01", true, tooLong));
    const MacBytes mac{};
    EXPECT_FALSE(EncodeDevicePacket(1, kMsgSearchAp, mac, tooLong));
}

// ReadResultByte reads payload byte 0, which is datagram byte 16.
TEST(PacketDecode, ResultByteIsTheFirstPayloadByte)
{
    std::vector<uint8_t> reply = RawDatagram(0x88, 0x19, kMsgBridgeSet, 17, 1);
    reply[16] = 0x01;
    const std::optional<ap_packet_info> packet = DecodePacket(reply, ApChannel::Replies, Sender("10.77.0.2", 9788));
    ASSERT_TRUE(packet);
    EXPECT_EQ(ReadResultByte(*packet), 1);

    // The header claims one byte but the datagram stops at 16, so the result comes from the
    // zero-filled payload area.
    const std::optional<ap_packet_info> empty =
        DecodePacket(RawDatagram(0x88, 0x19, kMsgReboot, 16, 1), ApChannel::Replies, Sender("10.77.0.2", 9788));
    ASSERT_TRUE(empty);
    EXPECT_EQ(ReadResultByte(*empty), 0) << "a missing result byte reads as zero";
}

// The text form is lower-case, always two hex digits per byte.
TEST(AddressText, MacBytesAndText)
{
    const uint8_t bytes[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(MacBytesToText(bytes), "00:1a:2b:3c:4d:5e");
    const uint8_t high[6] = {0xFF, 0xFE, 0x80, 0x7F, 0x01, 0x00};
    EXPECT_EQ(MacBytesToText(high), "ff:fe:80:7f:01:00");

    struct Case
    {
        const char* text;
        MacBytes bytes;
    };
    // Traced from the rows: case does not matter and single digits are accepted. Missing groups
    // stay zero. A non-hex group stops the parse, leaving it and later groups zero, and '-' stops
    // after the first group. An over-long group keeps its last two hex digits ("123" gives 0x23,
    // "fffffffff1ab" gives 0xAB).
    const Case cases[] = {
        {"00:1a:2b:3c:4d:5e", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"00:1A:2B:3C:4D:5E", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
        {"", {}},
        {"1:2:3:4:5:6", {1, 2, 3, 4, 5, 6}},
        {"aa:bb:cc", {0xAA, 0xBB, 0xCC, 0, 0, 0}},
        {"aa:bb:zz:dd:ee:ff", {0xAA, 0xBB, 0, 0, 0, 0}},
        {"aa-bb-cc-dd-ee-ff", {0xAA, 0, 0, 0, 0, 0}},
        {"123:fffffffff1ab:3:4:5:6", {0x23, 0xAB, 3, 4, 5, 6}},
        {"not a mac", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacTextToBytes(c.text), c.bytes) << c.text;
}

// Addresses are kept in network order as four bytes; IpBytesToText prints them as plain decimal.
TEST(AddressText, IpBytesTextAndNumber)
{
    const uint8_t ip[4] = {192, 168, 1, 20};
    EXPECT_EQ(IpBytesToText(ip), "192.168.1.20");

    struct BytesCase
    {
        const char* text;
        Ipv4Bytes bytes;
    };
    // Rows traced: missing octets are zero; 300 keeps its low eight bits (300 - 256 = 44); a
    // non-numeric or empty octet stops the parse; a fifth octet is ignored.
    const BytesCase bytesCases[] = {
        {"192.168.1.20", {192, 168, 1, 20}}, {"", {0, 0, 0, 0}},          {"10.0.0", {10, 0, 0, 0}},
        {"300.1.2.3", {44, 1, 2, 3}},        {"a.b.c.d", {0, 0, 0, 0}},   {"10..0.1", {10, 0, 0, 0}},
        {"0.0.0.0", {0, 0, 0, 0}},           {"1.2.3.4.5", {1, 2, 3, 4}},
    };
    for (const BytesCase& c : bytesCases)
        EXPECT_EQ(IpTextToBytes(c.text), c.bytes) << c.text;

    struct NumberCase
    {
        const char* text;
        uint32_t number;
    };
    const NumberCase numberCases[] = {
        {"10.0.0.1", (10u << 24) + 1}, {"10.0.0.9", (10u << 24) + 9},    {"10.0.0.10", (10u << 24) + 10},
        {"192.168.1.1", 3232235777u},  {"255.255.255.255", 4294967295u}, {"", 0},
        {"10.0.0", 10u << 24},         {"1.2.3.4.99", 0x01020304u},
    };
    for (const NumberCase& c : numberCases)
        EXPECT_EQ(IpTextToNumber(c.text), c.number) << c.text;
}
