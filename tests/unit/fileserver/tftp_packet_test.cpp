/*
 * Checks the TFTP packet builders and parsers. ParseRequest reads a read or write request into
 * opcode, file, mode and options, or fills a fault with an illegal-operation code and message. The
 * other helpers build and read ACK, ERROR, OACK and DATA headers.
 */
#include "fileserver/tftp_packet.h"

#include <gtest/gtest.h>

namespace
{

std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

using Options = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(TftpPacket, ReadsRequestsWithTheirOptions)
{
    tftp_request_fault fault;
    // 38 bytes: opcode 0 1, the name, a mixed-case mode and two options. "\000" is written out so
    // the digits after it stay outside the escape. The mode comes back in lower case, while option
    // names keep their case.
    const auto read =
        ParseRequest(Bytes(std::string_view("\0\1fw/a.bin\0OcTeT\0BLKSIZE\0001428\0tsize\0000\0", 38)), &fault);
    ASSERT_TRUE(read) << fault.message;
    EXPECT_EQ(read->opcode, TFTP_RRQ);
    EXPECT_EQ(read->file, "fw/a.bin");
    EXPECT_EQ(read->mode, "octet");
    EXPECT_EQ(read->options, (Options{{"BLKSIZE", "1428"}, {"tsize", "0"}}));

    // A request built without options parses back with none.
    const auto write = ParseRequest(BuildRequest(TFTP_WRQ, "up.bin", "netascii"), &fault);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->opcode, TFTP_WRQ);
    EXPECT_EQ(write->mode, "netascii");
    EXPECT_TRUE(write->options.empty());

    // What a client builds, the server reads back the same.
    const auto again = ParseRequest(BuildRequest(TFTP_RRQ, "x", "octet", {{"timeout", "3"}}), &fault);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->options, (Options{{"timeout", "3"}}));
}

TEST(TftpPacket, RefusesRequestsItCannotRead)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Each case must fail with the illegal-operation code and exactly this message.
    const std::vector<Case> cases = {
        {"not a request", std::string("\0\3\0\1", 4), "Not a request"},
        {"too short", std::string("\0", 1), "Not a request"},
        {"no mode", std::string("\0\1a.bin\0", 8), "Malformed request"},
        {"mode without terminator", std::string("\0\1a.bin\0octet", 13), "Malformed request"},
        {"option without value", std::string("\0\1a.bin\0octet\0blksize\0", 22), "Malformed options"},
        {"mail mode", std::string("\0\1a.bin\0mail\0", 13), "Mail mode is not supported"},
        {"unknown mode", std::string("\0\1a.bin\0binary\0", 15), "Unknown transfer mode"},
        // A NUL inside the name ends it there; what follows cannot pass as a mode.
        {"NUL inside the name", std::string("\0\1a.bin\0../../etc/passwd\0octet\0", 31), "Unknown transfer mode"},
    };
    for (const Case& c : cases)
    {
        tftp_request_fault fault;
        EXPECT_FALSE(ParseRequest(Bytes(c.bytes), &fault)) << c.what;
        EXPECT_EQ(fault.code, TFTP_ERR_ILLEGAL) << c.what;
        EXPECT_EQ(fault.message, c.message) << c.what;
    }
}

TEST(TftpPacket, BuildsAndReadsTheServersPackets)
{
    // ACK is opcode 4 followed by the block number, high byte first.
    EXPECT_EQ(BuildAck(0x1234), (std::vector<uint8_t>{0, 4, 0x12, 0x34}));
    // ERROR is opcode 5, a two-byte code, then the NUL-terminated message.
    EXPECT_EQ(BuildError(2, "Read-only server"), Bytes(std::string_view("\0\5\0\2Read-only server\0", 21)));
    EXPECT_EQ(ReadError(BuildError(5, "Unknown transfer ID")),
              std::make_pair(uint16_t{5}, std::string("Unknown transfer ID")));
    // Reading an ACK as an error yields nothing.
    EXPECT_FALSE(ReadError(BuildAck(1)));

    const Options options = {{"blksize", "1428"}, {"tsize", "33554944"}};
    const std::vector<uint8_t> oack = BuildOptionAck(options);
    // OACK is opcode 6 followed by NUL-terminated name and value pairs, in the given order.
    EXPECT_EQ(oack, Bytes(std::string_view("\0\6blksize\0001428\0tsize\00033554944\0", 30)));
    EXPECT_EQ(ReadOptionAck(oack), options);

    std::vector<uint8_t> data(10, 0xEE);
    // Writes the data opcode and block number over the first four bytes only, so the size and the
    // payload after them stay unchanged.
    WriteDataHeader(data, 65535);
    EXPECT_EQ(ReadOpcode(data), TFTP_DATA);
    EXPECT_EQ(ReadBlockNumber(data), 65535);
    EXPECT_EQ(data.size(), 10u);
    EXPECT_EQ(data[4], 0xEE);
    // A packet too short to hold a block number reads as block 0.
    EXPECT_EQ(ReadBlockNumber(std::vector<uint8_t>{0, 4, 1}), 0);
}
