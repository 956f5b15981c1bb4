// A small TFTP client (RFC 1350, with the blksize option of RFC 2348) that fetches a file and counts
// its bytes: how a simulated device takes its firmware image from the tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/address_text.h"

// What a checksum of no bytes is; FetchChecksum adds bytes to it.
constexpr uint64_t kFetchChecksumStart = 0xcbf29ce484222325ULL;
uint64_t FetchChecksum(uint64_t checksum, const uint8_t* bytes, size_t length);

struct TftpFetchResult
{
    bool ok = false;
    size_t bytes = 0;
    uint64_t checksum = kFetchChecksumStart; // FNV-1a (64 bits) of the bytes in order
    std::string error;
};

// Reads file from server:69, sending from localAddress. Blocks; gives up after the server has been
// silent for five retries of two seconds each.
TftpFetchResult TftpFetch(const Ipv4Bytes& server, const Ipv4Bytes& localAddress, const std::string& file,
                          uint16_t serverPort = 69);
