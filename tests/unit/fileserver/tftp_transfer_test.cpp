/*
 * Drives a CTftpTransfer read transfer step by step. Each test writes a file into a temporary
 * directory and opens it. It then builds the transfer from the negotiated options, calls Start,
 * feeds OnPacket with built ACK, ERROR or other packets and calls OnTimeout. After each step it
 * checks the returned TransferAction and the Packet that would go out. Drain plays a client that
 * acknowledges every block in order. The cases cover sizes around the 512-byte block, ignored
 * repeated acknowledgements, the per-packet resend limit, the option acknowledgement sent before
 * any data, peer errors and illegal packets, and block numbers going round past 65535.
 */
#include "fileserver/tftp_transfer.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "fileserver/tftp_packet.h"

namespace
{

using Options = std::vector<std::pair<std::string, std::string>>;

// Byte i is (i * 7 + i / 251) masked to one byte, so byte 37 is 259 & 0xFF = 3. The content is
// fixed for a given size but varies along the file, so a lost, repeated or misplaced block changes
// the received string.
std::string Pattern(size_t size)
{
    // Sized up front and filled in place; a size of 0 gives an empty file.
    std::string content(size, '\0');
    for (size_t i = 0; i < size; ++i)
        content[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return content;
}

// A transfer of content, as a request with these options would start it.
class TftpTransfer : public testing::Test
{
protected:
    // Each call writes a new numbered file, so transfers made in one test never share a path.
    // NegotiateOptions gets the real file size, which is what a tsize of 0 is answered with in the
    // options test.
    CTftpTransfer Make(const std::string& content, const Options& options = {}, tftp_retry_policy policy = {},
                       bool netascii = false)
    {
        const std::string path = m_temp.Path() + "file" + std::to_string(++m_files);
        WriteTextFile(path, content);
        CUniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        // EXPECT rather than ASSERT: gtest's ASSERT_* returns from the enclosing function and so
        // only compiles in functions returning void.
        EXPECT_TRUE(fd.Valid());
        return CTftpTransfer(std::move(fd), netascii, NegotiateOptions(options, content.size(), netascii), policy);
    }

    static std::string DataOf(const CTftpTransfer& transfer)
    {
        // A DATA packet is a 2-byte opcode and a 2-byte block number followed by the payload, so
        // the file bytes start at offset 4.
        const std::vector<uint8_t>& packet = transfer.Packet();
        EXPECT_EQ(ReadOpcode(packet), TFTP_DATA);
        return std::string(packet.begin() + 4, packet.end());
    }

    // Acknowledges every block in turn until the transfer completes; the bytes it carried.
    static std::string Drain(CTftpTransfer& transfer, TransferAction action)
    {
        std::string received;
        // Blocks start at 1, so the action passed in must be the one that produced block 1; after
        // an OACK that is ACK 0's result, not Start's.
        uint16_t expected = 1;
        // Any action other than Send ends the loop, and the only acceptable one then is Complete.
        while (action == TransferAction::Send)
        {
            EXPECT_EQ(ReadBlockNumber(transfer.Packet()), expected);
            // Stops instead of acknowledging a wrong block, so one mismatch is reported once
            // instead of running on through the rest of the file.
            if (ReadBlockNumber(transfer.Packet()) != expected)
                break;
            received += DataOf(transfer);
            action = transfer.OnPacket(BuildAck(expected));
            ++expected;
        }
        EXPECT_EQ(action, TransferAction::Complete);
        return received;
    }

    CTempDir m_temp;
    int m_files = 0;
};

} // namespace

TEST_F(TftpTransfer, SendsTheFileBlockByBlockAndEndsOnTheLastAck)
{
    // Sizes around the default 512-byte block: 0 is one empty block, 511 one short block, 512 a
    // full block and an empty one, and 1100 three blocks of 512, 512 and 76.
    for (size_t size : {size_t{0}, size_t{1}, size_t{511}, size_t{512}, size_t{1024}, size_t{1100}})
    {
        const std::string content = Pattern(size);
        CTftpTransfer transfer = Make(content);
        EXPECT_EQ(Drain(transfer, transfer.Start()), content) << size;
        // A file that fills its last block whole ends with an empty block.
        EXPECT_EQ(transfer.BlocksSent(), size / 512 + 1) << size;
        EXPECT_EQ(transfer.BytesSent(), size);
    }
}

TEST_F(TftpTransfer, RepeatedOrStrayAcksAreNeverAnswered)
{
    CTftpTransfer transfer = Make(Pattern(2000));
    ASSERT_EQ(transfer.Start(), TransferAction::Send);
    ASSERT_EQ(transfer.OnPacket(BuildAck(1)), TransferAction::Send);
    const std::vector<uint8_t> block2 = transfer.Packet();
    ASSERT_EQ(ReadBlockNumber(block2), 2);

    // A late copy of ACK 1 would, if answered, double every later block (the Sorcerer's Apprentice).
    EXPECT_EQ(transfer.OnPacket(BuildAck(1)), TransferAction::Wait);
    // ACK 0 comes before the first block and ACK 3 names a block not yet sent; both are ignored
    // like the duplicate, and the current packet stays block 2.
    EXPECT_EQ(transfer.OnPacket(BuildAck(0)), TransferAction::Wait);
    EXPECT_EQ(transfer.OnPacket(BuildAck(3)), TransferAction::Wait);
    EXPECT_EQ(transfer.Packet(), block2);
    // Only the timer resends, and then the same block.
    EXPECT_EQ(transfer.OnTimeout(), TransferAction::Send);
    EXPECT_EQ(transfer.Packet(), block2);
    // Resends counts only timer-driven repeats; the three ignored ACKs added none.
    EXPECT_EQ(transfer.Resends(), 1);
    EXPECT_EQ(transfer.OnPacket(BuildAck(2)), TransferAction::Send);
    EXPECT_EQ(ReadBlockNumber(transfer.Packet()), 3);
}

TEST_F(TftpTransfer, GivesUpAfterItsResendsAndCountsThemPerPacket)
{
    // Policy of a 200 ms timeout and at most 3 resends of any one packet.
    CTftpTransfer transfer = Make(Pattern(3000), {}, tftp_retry_policy{std::chrono::milliseconds(200), 3});
    EXPECT_EQ(transfer.Timeout(), std::chrono::milliseconds(200));
    ASSERT_EQ(transfer.Start(), TransferAction::Send);
    EXPECT_EQ(transfer.OnTimeout(), TransferAction::Send);
    EXPECT_EQ(transfer.OnTimeout(), TransferAction::Send);
    // Progress starts the count again for the next block.
    ASSERT_EQ(transfer.OnPacket(BuildAck(1)), TransferAction::Send);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(transfer.OnTimeout(), TransferAction::Send) << i;
    // The fourth timeout in a row on block 2 is one past the limit of 3, so the result is Drop
    // instead of Send.
    EXPECT_EQ(transfer.OnTimeout(), TransferAction::Drop);
    // The total runs over the whole transfer: 2 resends of block 1 plus 3 of block 2.
    EXPECT_EQ(transfer.Resends(), 5);
}

TEST_F(TftpTransfer, OptionsAreAcknowledgedFirstAndThenUsed)
{
    const std::string content = Pattern(3000);
    // A tsize of 0 asks for the size and is answered with 3000; a timeout of 3 becomes the
    // transfer's own 3-second Timeout.
    CTftpTransfer transfer = Make(content, {{"blksize", "1428"}, {"timeout", "3"}, {"tsize", "0"}});
    ASSERT_EQ(transfer.Start(), TransferAction::Send);
    EXPECT_EQ(ReadOptionAck(transfer.Packet()), (Options{{"blksize", "1428"}, {"timeout", "3"}, {"tsize", "3000"}}));
    EXPECT_EQ(transfer.Timeout(), std::chrono::seconds(3));
    // Until ACK 0 comes, the acknowledgement is what goes out again.
    EXPECT_EQ(transfer.OnPacket(BuildAck(1)), TransferAction::Wait);
    EXPECT_EQ(transfer.OnTimeout(), TransferAction::Send);
    EXPECT_EQ(ReadOpcode(transfer.Packet()), TFTP_OACK);

    const TransferAction first = transfer.OnPacket(BuildAck(0));
    // With blksize 1428, 3000 bytes make blocks of 1428, 1428 and 144; the last is short, so no
    // empty block follows and three are sent.
    EXPECT_EQ(DataOf(transfer).size(), 1428u);
    EXPECT_EQ(Drain(transfer, first), content);
    EXPECT_EQ(transfer.BlocksSent(), 3u);
}

TEST_F(TftpTransfer, EndsOnThePeersErrorAndAbortsOnIllegalPackets)
{
    // Built with an option so that Start's first packet is an OACK, which is what the client
    // refuses here.
    CTftpTransfer refused = Make(Pattern(100), {{"blksize", "1428"}});
    ASSERT_EQ(refused.Start(), TransferAction::Send);
    // A client that does not like the options says so with an error; nothing more is sent.
    EXPECT_EQ(refused.OnPacket(BuildError(TFTP_ERR_OPTIONS, "no")), TransferAction::Drop);

    // A second read request, a DATA packet, an ACK of three bytes with no whole block number, and
    // an empty datagram. Each must give Abort with a TFTP_ERR_ILLEGAL error as the packet to send.
    const std::vector<std::vector<uint8_t>> illegal = {
        BuildRequest(TFTP_RRQ, "a.bin", "octet"),
        std::vector<uint8_t>{0, TFTP_DATA, 0, 1, 'x'},
        std::vector<uint8_t>{0, TFTP_ACK, 0},
        std::vector<uint8_t>{},
    };
    for (const std::vector<uint8_t>& packet : illegal)
    {
        CTftpTransfer transfer = Make(Pattern(100));
        ASSERT_EQ(transfer.Start(), TransferAction::Send);
        EXPECT_EQ(transfer.OnPacket(packet), TransferAction::Abort);
        const auto error = ReadError(transfer.Packet());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->first, TFTP_ERR_ILLEGAL);
    }
}

TEST_F(TftpTransfer, BlockNumbersGoRoundPast65535)
{
    // 65,538 blocks of 8 bytes: block 65,536 travels as 0, the next as 1.
    const std::string content = Pattern(65537 * 8 + 3);
    CTftpTransfer transfer = Make(content, {{"blksize", "8"}});
    ASSERT_EQ(transfer.Start(), TransferAction::Send);
    // ACK 0 acknowledges the OACK and brings block 1.
    TransferAction action = transfer.OnPacket(BuildAck(0));
    std::string received;
    std::vector<uint16_t> around;
    // The block is counted in 64 bits and the expected wire number is its low 16 bits, so block
    // 65536 casts to 0 and 65537 to 1.
    for (uint64_t block = 1; action == TransferAction::Send; ++block)
    {
        const uint16_t number = ReadBlockNumber(transfer.Packet());
        ASSERT_EQ(number, static_cast<uint16_t>(block));
        // Keeps blocks 65534 through 65538, the last of which is the 3-byte tail.
        if (block >= 65534)
            around.push_back(number);
        received += DataOf(transfer);
        action = transfer.OnPacket(BuildAck(number));
    }
    EXPECT_EQ(action, TransferAction::Complete);
    EXPECT_EQ(around, (std::vector<uint16_t>{65534, 65535, 0, 1, 2}));
    EXPECT_EQ(transfer.BlocksSent(), 65538u);
    // Compared with == inside EXPECT_TRUE: EXPECT_EQ would print both strings, about 512 KiB each,
    // on a failure.
    EXPECT_TRUE(received == content);
}
