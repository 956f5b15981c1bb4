// The bytes of a file in the order a transfer sends them: as stored (octet) or in netascii, where a
// line feed travels as CR LF and a lone carriage return as CR NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CBlockReader
{
public:
    // Reads fd from its current position; the caller keeps fd open while the reader is used.
    CBlockReader(int fd, bool netascii);

    // Fills up to size bytes. Fewer only at the end of the file; nothing on a read error.
    std::optional<size_t> Read(uint8_t* out, size_t size);

private:
    std::optional<size_t> ReadRaw(uint8_t* out, size_t size);
    std::optional<size_t> ReadOctets(uint8_t* out, size_t size);
    // Reads the next piece of the file into m_input; false on a read error.
    bool Refill();
    // The next byte of the file; -1 at the end, -2 on a read error.
    int NextByte();

    int m_fd;
    bool m_netascii;
    std::vector<uint8_t> m_input;
    size_t m_inputPosition = 0;
    size_t m_inputEnd = 0;
    int m_pending = -1; // the second byte of a CR LF or CR NUL pair that did not fit the last block
};
