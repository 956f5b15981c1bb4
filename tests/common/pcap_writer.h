// A capture file of UDP datagrams made up by a test, for tools that read captures (tshark).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

class CPcapWriter
{
public:
    // Starts the file (classic pcap, raw IPv4 frames); Valid() tells whether it could be made.
    explicit CPcapWriter(const std::string& path);

    bool Valid() const { return m_file != nullptr; }
    // One IPv4 UDP datagram, addresses as dotted text. Frames are a millisecond apart.
    bool AddUdp(const std::string& fromIp, uint16_t fromPort, const std::string& toIp, uint16_t toPort,
                std::span<const uint8_t> payload);
    // Writes what is buffered; the file stays open for more.
    bool Flush();

private:
    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_file;
    uint32_t m_frames = 0;
};
