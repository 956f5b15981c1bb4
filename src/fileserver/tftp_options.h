// Option negotiation of a read request: block size, retransmission timeout and transfer size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr size_t kTftpDefaultBlockSize = 512;
constexpr size_t kTftpMinBlockSize = 8;
constexpr size_t kTftpMaxBlockSize = 65464;
constexpr int kTftpMinTimeoutSeconds = 1;
constexpr int kTftpMaxTimeoutSeconds = 255;

struct tftp_transfer_options
{
    size_t blockSize = kTftpDefaultBlockSize;
    std::optional<int> timeoutSeconds; // set when the client asked for one
    // What the option acknowledgement carries; empty when none is sent and DATA 1 answers the request.
    std::vector<std::pair<std::string, std::string>> acknowledged;
};

// Names are matched without case and the first of a name counts; options the server does not know
// or whose values are out of range are left out of the acknowledgement, as the negotiation allows.
// A block size above the largest is lowered to it. The size of a netascii transfer is not known in
// advance, so tsize is left out there.
tftp_transfer_options NegotiateOptions(const std::vector<std::pair<std::string, std::string>>& requested,
                                       uint64_t fileSize, bool netascii);
