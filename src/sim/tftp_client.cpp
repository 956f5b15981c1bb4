/*
 * Fetches one file by TFTP over a UDP socket bound to the given local address, and reports how
 * many bytes arrived and a running checksum of them. The request asks for octet mode and a block
 * size of 1428. A server that answers with an option acknowledgement may set a different size,
 * while one that sends data at once leaves it at 512. Blocks are counted, checksummed and
 * acknowledged in order, and a block shorter than the block size ends the transfer. The last
 * packet sent is kept, so silence or a repeated block is answered by sending it again.
 */
#include "sim/tftp_client.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <vector>

#include "protocol/socket_address.h"
#include "support/unique_fd.h"

namespace
{

constexpr uint16_t kOpRead = 1;
constexpr uint16_t kOpData = 3;
constexpr uint16_t kOpAck = 4;
constexpr uint16_t kOpError = 5;
constexpr uint16_t kOpOptionAck = 6;
constexpr size_t kBlockSize = 1428;
constexpr int kRetryMs = 2000;
constexpr int kRetries = 5;

// Protocol numbers are big-endian, so bytes 0x01 0x02 read as 258.
uint16_t Read16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Builds opcode 4 followed by the block number; Ack(258) gives 00 04 01 02.
std::vector<uint8_t> Ack(uint16_t block)
{
    return {0, kOpAck, static_cast<uint8_t>(block >> 8), static_cast<uint8_t>(block)};
}

} // namespace

// One FNV-1a step per byte: xor the byte in, then multiply by the 64-bit FNV prime, wrapping
// modulo 2^64. Feeding the data in pieces gives the same result as feeding it all at once.
uint64_t FetchChecksum(uint64_t checksum, const uint8_t* bytes, size_t length)
{
    constexpr uint64_t kPrime = 0x100000001b3ULL;
    for (size_t i = 0; i < length; ++i)
        checksum = (checksum ^ bytes[i]) * kPrime;
    return checksum;
}

TftpFetchResult TftpFetch(const Ipv4Bytes& server, const Ipv4Bytes& localAddress, const std::string& file,
                          uint16_t serverPort)
{
    TftpFetchResult result;
    const CUniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const sockaddr_in local = SocketAddress(localAddress, 0);
    if (!socket || bind(socket.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
    {
        result.error = std::string("socket: ") + std::strerror(errno);
        return result;
    }
    // The read request is opcode 1 followed by the file name, the mode, and the option name and
    // value, each ending in a NUL byte.
    std::vector<uint8_t> request = {0, kOpRead};
    auto append = [&request](const std::string& text)
    {
        request.insert(request.end(), text.begin(), text.end());
        request.push_back(0);
    };
    append(file);
    append("octet");
    append("blksize");
    append(std::to_string(kBlockSize));

    sockaddr_in peer = SocketAddress(server, serverPort);
    bool peerKnown = false; // the server answers from a port of its own, fixed after its first packet
    std::vector<uint8_t> last = request;
    size_t blockSize = 512;
    uint16_t expected = 1;
    // 65536 bytes hold any UDP datagram, whatever block size the server agrees to.
    std::vector<uint8_t> buffer(65536);
    int retries = 0;
    auto sendLast = [&]
    { sendto(socket.Get(), last.data(), last.size(), 0, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)); };
    sendLast();
    while (true)
    {
        pollfd waiting{socket.Get(), POLLIN, 0};
        const int ready = poll(&waiting, 1, kRetryMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // Each timeout resends the last packet. The sixth silent wait of 2 s, about 12 s without
        // any progress, ends the fetch.
        if (ready <= 0)
        {
            if (++retries > kRetries)
            {
                result.error = "timeout";
                return result;
            }
            sendLast();
            continue;
        }
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t received =
            recvfrom(socket.Get(), buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Packets from any other host, and any shorter than the 4-byte header, are ignored.
        if (received < 4 || from.sin_addr.s_addr != peer.sin_addr.s_addr)
            continue;
        if (peerKnown && from.sin_port != peer.sin_port)
            continue;
        const uint16_t opcode = Read16(buffer.data());
        if (opcode == kOpError)
        {
            // The message starts after the opcode and the error code. It is bounded by the
            // received length even when no NUL ends it.
            result.error = "server: " + std::string(reinterpret_cast<const char*>(buffer.data()) + 4,
                                                    strnlen(reinterpret_cast<const char*>(buffer.data()) + 4,
                                                            static_cast<size_t>(received) - 4));
            return result;
        }
        if (!peerKnown)
        {
            peer.sin_port = from.sin_port;
            peerKnown = true;
        }
        // Any accepted packet from the server counts as progress and resets the retry count.
        retries = 0;
        // An option acknowledgement is honoured only before the first data block arrives.
        if (opcode == kOpOptionAck && expected == 1)
        {
            // Options accepted: read the block size the server agreed to, acknowledge block 0.
            const char* text = reinterpret_cast<const char*>(buffer.data()) + 2;
            const char* end = reinterpret_cast<const char*>(buffer.data()) + received;
            // Options come as name and value pairs, each ending in a NUL byte. A name with nothing
            // after it ends the parse.
            while (text < end)
            {
                const std::string name(text, strnlen(text, static_cast<size_t>(end - text)));
                text += name.size() + 1;
                if (text >= end)
                    break;
                const std::string value(text, strnlen(text, static_cast<size_t>(end - text)));
                text += value.size() + 1;
                if (strcasecmp(name.c_str(), "blksize") == 0)
                    blockSize = static_cast<size_t>(std::strtoul(value.c_str(), nullptr, 10));
            }
            last = Ack(0);
            sendLast();
            continue;
        }
        if (opcode != kOpData)
            continue;
        const uint16_t block = Read16(buffer.data() + 2);
        if (block == expected)
        {
            const size_t data = static_cast<size_t>(received) - 4;
            result.bytes += data;
            result.checksum = FetchChecksum(result.checksum, buffer.data() + 4, data);
            last = Ack(block);
            sendLast();
            ++expected;
            // For example, with 1428-byte blocks a 3000-byte file arrives as 1428, 1428 and 144
            // bytes and ends at the third block. A file of an exact multiple ends with an empty
            // block, since 0 is less than the block size.
            if (data < blockSize)
            {
                result.ok = true;
                return result;
            }
        }
        else
        {
            // A repeated block: our acknowledge was lost.
            sendLast();
        }
    }
}
