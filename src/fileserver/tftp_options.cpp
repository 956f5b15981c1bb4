/*
 * Decides which options a read request gets and what the acknowledgement says. Each known name is
 * handled once, at its first appearance, and its value is parsed as a plain count before the range
 * checks.
 */
#include "fileserver/tftp_options.h"

#include <algorithm>

#include "support/profile_file.h"

namespace
{

// A plain decimal number; nothing for signs, blanks, other characters or more than nine digits.
std::optional<uint32_t> ParseCount(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Nine digits at most keep this below 1,000,000,000, well inside uint32_t.
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

} // namespace

tftp_transfer_options NegotiateOptions(const std::vector<std::pair<std::string, std::string>>& requested,
                                       uint64_t fileSize, bool netascii)
{
    tftp_transfer_options result;
    bool seenBlockSize = false;
    bool seenTimeout = false;
    bool seenSize = false;
    for (const auto& [rawName, value] : requested)
    {
        const std::string name = ToLowerAscii(rawName);
        const std::optional<uint32_t> number = ParseCount(value);
        // A second blksize is ignored even when the first was invalid, because seenBlockSize is
        // set before the checks.
        if (name == "blksize" && !seenBlockSize)
        {
            seenBlockSize = true;
            // Example: "1428" is kept, "100000" becomes 65464 and is acknowledged as such, and "4"
            // leaves 512 with nothing acknowledged.
            if (!number || *number < kTftpMinBlockSize)
                continue;
            result.blockSize = std::min<size_t>(*number, kTftpMaxBlockSize);
            result.acknowledged.emplace_back(name, std::to_string(result.blockSize));
        }
        else if (name == "timeout" && !seenTimeout)
        {
            seenTimeout = true;
            if (!number || *number < kTftpMinTimeoutSeconds || *number > kTftpMaxTimeoutSeconds)
                continue;
            result.timeoutSeconds = static_cast<int>(*number);
            result.acknowledged.emplace_back(name, std::to_string(*number));
        }
        else if (name == "tsize" && !seenSize)
        {
            seenSize = true;
            if (!number || netascii)
                continue;
            // The client's value is not used; the answer carries the file's own size.
            result.acknowledged.emplace_back(name, std::to_string(fileSize));
        }
    }
    return result;
}
