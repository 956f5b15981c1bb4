// One read transfer as a state machine without a socket or a clock: it is told what arrived and when
// its time ran out, and answers with what to send. The server's loop owns the socket and the timer.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "fileserver/block_reader.h"
#include "fileserver/tftp_options.h"
#include "support/unique_fd.h"

enum class TransferAction
{
    Send,     // send Packet(), then wait for its acknowledgement until Timeout()
    Wait,     // nothing to send; the timer keeps running
    Complete, // the last block was acknowledged
    Abort,    // send Packet(), an error, and end
    Drop,     // end without a word: the peer ended it or stopped answering
};

struct tftp_retry_policy
{
    std::chrono::milliseconds timeout{1000}; // when the client did not ask for one
    int resends = 5;                         // of one packet before the peer counts as gone
};

class CTftpTransfer
{
public:
    CTftpTransfer(CUniqueFd file, bool netascii, tftp_transfer_options options, tftp_retry_policy policy = {});

    // The first packet: the option acknowledgement, or DATA 1 when no option was taken.
    TransferAction Start();
    // A datagram from the peer. Only the acknowledgement of the packet in flight moves the transfer
    // on: a repeated one is not answered, or every later block would go out twice.
    TransferAction OnPacket(std::span<const uint8_t> bytes);
    // The timer ran out: the packet in flight again, or Drop after the last resend.
    TransferAction OnTimeout();

    const std::vector<uint8_t>& Packet() const { return m_packet; }
    std::chrono::milliseconds Timeout() const;
    uint64_t BytesSent() const { return m_bytes; }
    uint64_t BlocksSent() const { return m_block; }
    int Resends() const { return m_totalResends; }
    size_t BlockSize() const { return m_options.blockSize; }

private:
    TransferAction SendNextBlock();
    TransferAction Abort(uint16_t code, const char* message);

    CUniqueFd m_file;
    CBlockReader m_reader;
    tftp_transfer_options m_options;
    tftp_retry_policy m_policy;
    std::vector<uint8_t> m_packet;
    uint64_t m_block = 0; // the block in flight; 0 while the option acknowledgement waits for ACK 0
    uint64_t m_bytes = 0;
    bool m_lastBlock = false;
    int m_resends = 0;
    int m_totalResends = 0;
};
