/*
 * Serves a file descriptor as transfer bytes through one 64 KiB buffer that Refill fills and both
 * modes drain. Read either copies the buffer out (octet) or expands it byte by byte through
 * NextByte (netascii), with m_pending carrying half of an expanded pair into the next call.
 */
#include "fileserver/block_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace
{

// Read ahead in large pieces: one read for many blocks instead of one per block.
constexpr size_t kInputChunk = 64 * 1024;

} // namespace

CBlockReader::CBlockReader(int fd, bool netascii) : m_fd(fd), m_netascii(netascii), m_input(kInputChunk) {}

std::optional<size_t> CBlockReader::ReadRaw(uint8_t* out, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        // Retries after a signal and keeps reading after short reads, so a count below size means
        // the end of the file.
        const ssize_t got = read(m_fd, out + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

int CBlockReader::NextByte()
{
    if (m_inputPosition == m_inputEnd)
    {
        if (!Refill())
            return -2;
        // A refill that read nothing is the end of the file, not an error.
        if (m_inputEnd == 0)
            return -1;
    }
    return m_input[m_inputPosition++];
}

std::optional<size_t> CBlockReader::ReadOctets(uint8_t* out, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        if (m_inputPosition == m_inputEnd)
        {
            if (!Refill())
                return std::nullopt;
            if (m_inputEnd == 0)
                break;
        }
        const size_t take = std::min(size - done, m_inputEnd - m_inputPosition);
        std::memcpy(out + done, m_input.data() + m_inputPosition, take);
        m_inputPosition += take;
        done += take;
    }
    return done;
}

bool CBlockReader::Refill()
{
    const std::optional<size_t> got = ReadRaw(m_input.data(), m_input.size());
    if (!got)
        return false;
    m_inputPosition = 0;
    m_inputEnd = *got;
    return true;
}

std::optional<size_t> CBlockReader::Read(uint8_t* out, size_t size)
{
    if (!m_netascii)
        return ReadOctets(out, size);
    size_t done = 0;
    while (done < size)
    {
        if (m_pending >= 0)
        {
            out[done++] = static_cast<uint8_t>(m_pending);
            m_pending = -1;
            continue;
        }
        const int byte = NextByte();
        if (byte == -2)
            return std::nullopt;
        if (byte == -1)
            break;
        // A pair may not fit. With one byte of room left, the CR goes out now and its LF or NUL
        // waits in m_pending, which the next call emits first. Example: a file holding 'a' then
        // LF, read with size 2, yields 'a' CR, and the next call begins with the LF.
        if (byte == '\n' || byte == '\r')
        {
            out[done++] = '\r';
            m_pending = byte == '\n' ? '\n' : '\0';
        }
        else
        {
            out[done++] = static_cast<uint8_t>(byte);
        }
    }
    return done;
}
