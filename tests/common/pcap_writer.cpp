/*
 * Writes a classic pcap file whose frames are raw IPv4 packets built by hand around UDP payloads.
 * The constructor opens the file and writes the global header, and each AddUdp appends one record
 * holding a 20-byte IPv4 header with its checksum, an 8-byte UDP header and the payload.
 * Timestamps come from a frame counter rather than the clock, so the same calls give the same
 * file. After a failed constructor every call returns false, and Flush pushes stdio's buffer out
 * so that another process can read the file while the writer stays open.
 */
#include "common/pcap_writer.h"

#include <vector>

#include "protocol/address_text.h"

namespace
{

// Written little-endian, so readers take every field of the file as little-endian with microsecond
// timestamps.
constexpr uint32_t kPcapMagic = 0xa1b2c3d4;
constexpr uint32_t kLinkTypeRawIpv4 = 101;
constexpr size_t kIpHeaderSize = 20;
constexpr size_t kUdpHeaderSize = 8;

void PutLe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutLe16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Network byte order, high byte first; only the low 16 bits of value are kept, so callers pass
// lengths already checked against 65535.
void PutBe16(std::vector<uint8_t>& out, size_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// One's-complement sum of 16-bit big-endian words with the carries folded back in; a trailing odd
// byte is not added, which never matters for the 20-byte header passed here.
uint16_t IpChecksum(std::span<const uint8_t> header)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < header.size(); i += 2)
        sum += static_cast<uint32_t>(header[i] << 8 | header[i + 1]);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

} // namespace

CPcapWriter::CPcapWriter(const std::string& path) : m_file(std::fopen(path.c_str(), "wb"))
{
    if (!m_file)
        return;
    std::vector<uint8_t> header;
    PutLe32(header, kPcapMagic);
    PutLe16(header, 2); // format version 2.4
    PutLe16(header, 4);
    PutLe32(header, 0); // time zone
    PutLe32(header, 0); // time stamp accuracy
    // Snapshot length; since AddUdp refuses packets over 65535 bytes, each record's captured
    // length equals its real length.
    PutLe32(header, 65535);
    PutLe32(header, kLinkTypeRawIpv4);
    if (std::fwrite(header.data(), 1, header.size(), m_file.get()) != header.size())
        m_file.reset();
}

bool CPcapWriter::AddUdp(const std::string& fromIp, uint16_t fromPort, const std::string& toIp, uint16_t toPort,
                         std::span<const uint8_t> payload)
{
    if (!m_file)
        return false;
    const size_t udpLength = kUdpHeaderSize + payload.size();
    const size_t ipLength = kIpHeaderSize + udpLength;
    // The IPv4 total length is a 16-bit field, so the payload can be at most 65535 - 28 = 65507
    // bytes.
    if (ipLength > 65535)
        return false;
    std::vector<uint8_t> packet = {0x45, 0};
    PutBe16(packet, ipLength);
    packet.insert(packet.end(), {0, 0, 0x40, 0, 64, 17, 0, 0}); // id, don't fragment, TTL, UDP, checksum
    const Ipv4Bytes from = IpTextToBytes(fromIp);
    const Ipv4Bytes to = IpTextToBytes(toIp);
    packet.insert(packet.end(), from.begin(), from.end());
    packet.insert(packet.end(), to.begin(), to.end());
    // At this point the packet is exactly the 20-byte header with its checksum bytes still zero,
    // as the checksum calculation requires.
    const uint16_t checksum = IpChecksum(packet);
    packet[10] = static_cast<uint8_t>(checksum >> 8);
    packet[11] = static_cast<uint8_t>(checksum);
    PutBe16(packet, fromPort);
    PutBe16(packet, toPort);
    PutBe16(packet, udpLength);
    PutBe16(packet, 0); // no UDP checksum
    packet.insert(packet.end(), payload.begin(), payload.end());

    std::vector<uint8_t> record;
    ++m_frames;
    // Seconds and microseconds from the frame number: frame 1 is at 0 s 1000 µs, frame 1000 at 1 s
    // 0 µs, frame 1001 at 1 s 1000 µs.
    PutLe32(record, m_frames / 1000);
    PutLe32(record, m_frames % 1000 * 1000);
    PutLe32(record, static_cast<uint32_t>(packet.size()));
    PutLe32(record, static_cast<uint32_t>(packet.size()));
    record.insert(record.end(), packet.begin(), packet.end());
    return std::fwrite(record.data(), 1, record.size(), m_file.get()) == record.size();
}

bool CPcapWriter::Flush()
{
    return m_file && std::fflush(m_file.get()) == 0;
}
