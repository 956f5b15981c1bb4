/*
 * Runs one read transfer as a state machine. Start sends either the option acknowledgement or DATA
 * 1. Each ACK that matches the block in flight makes SendNextBlock read the next block into
 * m_packet. OnTimeout asks for that same packet again until the policy's resends run out. The ACK
 * number is compared with m_block truncated to 16 bits, and a short block ends the transfer once
 * it is acknowledged.
 */
#include "fileserver/tftp_transfer.h"

#include "fileserver/tftp_packet.h"

CTftpTransfer::CTftpTransfer(CUniqueFd file, bool netascii, tftp_transfer_options options, tftp_retry_policy policy)
    : m_file(std::move(file)), m_reader(m_file.Get(), netascii), m_options(std::move(options)), m_policy(policy)
{
}

std::chrono::milliseconds CTftpTransfer::Timeout() const
{
    // A timeout taken from the client's options wins over the policy default.
    if (m_options.timeoutSeconds)
        return std::chrono::seconds(*m_options.timeoutSeconds);
    return m_policy.timeout;
}

TransferAction CTftpTransfer::Start()
{
    if (m_options.acknowledged.empty())
        return SendNextBlock();
    m_packet = BuildOptionAck(m_options.acknowledged);
    return TransferAction::Send;
}

TransferAction CTftpTransfer::SendNextBlock()
{
    // Space for the 4-byte header plus a full block. It is trimmed to the bytes actually read:
    // with blockSize 512 and 300 bytes read, the packet is 304 bytes and is the last one.
    m_packet.resize(4 + m_options.blockSize);
    const std::optional<size_t> got = m_reader.Read(m_packet.data() + 4, m_options.blockSize);
    if (!got)
        return Abort(TFTP_ERR_UNDEFINED, "Read error");
    ++m_block;
    // Block numbers go round: the one after 65535 is 0.
    WriteDataHeader(m_packet, static_cast<uint16_t>(m_block));
    m_packet.resize(4 + *got);
    m_bytes += *got;
    // An empty block also counts as short. A 1024-byte file with 512-byte blocks therefore ends
    // with an empty DATA 3.
    m_lastBlock = *got < m_options.blockSize;
    // The resend count is per packet, so each new block starts from zero.
    m_resends = 0;
    return TransferAction::Send;
}

TransferAction CTftpTransfer::Abort(uint16_t code, const char* message)
{
    m_packet = BuildError(code, message);
    return TransferAction::Abort;
}

TransferAction CTftpTransfer::OnPacket(std::span<const uint8_t> bytes)
{
    const uint16_t opcode = ReadOpcode(bytes);
    // An ERROR from the peer ends the transfer without an answer.
    if (opcode == TFTP_ERROR)
        return TransferAction::Drop;
    if (opcode != TFTP_ACK || bytes.size() < 4)
        return Abort(TFTP_ERR_ILLEGAL, "Illegal TFTP operation");
    if (ReadBlockNumber(bytes) != static_cast<uint16_t>(m_block))
        return TransferAction::Wait;
    // The m_block check keeps ACK 0 of an option acknowledgement from completing the transfer.
    if (m_block > 0 && m_lastBlock)
        return TransferAction::Complete;
    return SendNextBlock();
}

TransferAction CTftpTransfer::OnTimeout()
{
    // m_packet still holds the packet in flight, so Send repeats it unchanged.
    if (m_resends >= m_policy.resends)
        return TransferAction::Drop;
    ++m_resends;
    ++m_totalResends;
    return TransferAction::Send;
}
