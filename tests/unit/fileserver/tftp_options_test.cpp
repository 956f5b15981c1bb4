/*
 * Checks NegotiateOptions, which turns a request's options into the transfer's block size and
 * timeout plus the list to acknowledge. Options it rejects are left out of that list, and the
 * transfer then uses the default block of 512 with no timeout.
 */
#include "fileserver/tftp_options.h"

#include <gtest/gtest.h>

namespace
{

using Options = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(TftpOptions, NegotiatesBlockSizeTimeoutAndSize)
{
    struct Case
    {
        const char* what;
        Options requested;
        bool netascii;
        size_t blockSize;
        std::optional<int> timeout;
        Options acknowledged;
    };
    // The file size that tsize is answered with.
    const uint64_t size = 33554944;
    // blksize takes 8 to 65464; larger values are lowered, smaller ones are dropped. A value with
    // a sign, a blank or 13 digits is dropped, and the first of repeated names counts. timeout
    // takes 1 to 255. tsize is dropped for netascii, whose sent size differs from the file's.
    const std::vector<Case> cases = {
        {"no options: plain transfer, no acknowledgement", {}, false, 512, std::nullopt, {}},
        {"all three",
         {{"blksize", "1428"}, {"timeout", "3"}, {"tsize", "0"}},
         false,
         1428,
         3,
         {{"blksize", "1428"}, {"timeout", "3"}, {"tsize", "33554944"}}},
        {"names without case, answered in lower case",
         {{"BlkSize", "1024"}},
         false,
         1024,
         std::nullopt,
         {{"blksize", "1024"}}},
        {"smallest block", {{"blksize", "8"}}, false, 8, std::nullopt, {{"blksize", "8"}}},
        {"block below the smallest left out", {{"blksize", "7"}}, false, 512, std::nullopt, {}},
        {"block above the largest lowered", {{"blksize", "65465"}}, false, 65464, std::nullopt, {{"blksize", "65464"}}},
        {"huge block lowered", {{"blksize", "999999999"}}, false, 65464, std::nullopt, {{"blksize", "65464"}}},
        {"block not a number", {{"blksize", "-512"}}, false, 512, std::nullopt, {}},
        {"block with blanks", {{"blksize", " 1428"}}, false, 512, std::nullopt, {}},
        {"block too many digits", {{"blksize", "0000000001428"}}, false, 512, std::nullopt, {}},
        {"first of a name counts",
         {{"blksize", "1000"}, {"blksize", "2000"}},
         false,
         1000,
         std::nullopt,
         {{"blksize", "1000"}}},
        {"timeout 0 left out", {{"timeout", "0"}}, false, 512, std::nullopt, {}},
        {"timeout 255 taken", {{"timeout", "255"}}, false, 512, 255, {{"timeout", "255"}}},
        {"timeout 256 left out", {{"timeout", "256"}}, false, 512, std::nullopt, {}},
        {"tsize answered with the file size", {{"tsize", "0"}}, false, 512, std::nullopt, {{"tsize", "33554944"}}},
        {"tsize of netascii left out",
         {{"tsize", "0"}, {"blksize", "1428"}},
         true,
         1428,
         std::nullopt,
         {{"blksize", "1428"}}},
        {"unknown option left out", {{"windowsize", "16"}, {"multicast", ""}}, false, 512, std::nullopt, {}},
    };
    for (const Case& c : cases)
    {
        // The same file size is passed for every case; only the requested options and the mode
        // vary.
        const tftp_transfer_options result = NegotiateOptions(c.requested, size, c.netascii);
        EXPECT_EQ(result.blockSize, c.blockSize) << c.what;
        EXPECT_EQ(result.timeoutSeconds, c.timeout) << c.what;
        EXPECT_EQ(result.acknowledged, c.acknowledged) << c.what;
    }
}
