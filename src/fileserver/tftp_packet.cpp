/*
 * Builds and parses TFTP datagrams, whose fields are big-endian 16-bit numbers or NUL-terminated
 * strings. The Build functions append fields in wire order through Append16 and AppendText. The
 * readers check the opcode first and then split the rest with SplitStrings, which rejects a packet
 * whose last string is unterminated. WriteDataHeader works differently: it fills the first four
 * bytes of a buffer whose payload sits after them.
 */
#include "fileserver/tftp_packet.h"

#include "support/profile_file.h"

namespace
{

void Append16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void AppendText(std::vector<uint8_t>& bytes, std::string_view text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// The 0-terminated strings of bytes; nothing when the last one has no terminator.
std::optional<std::vector<std::string>> SplitStrings(std::span<const uint8_t> bytes)
{
    std::vector<std::string> strings;
    size_t start = 0;
    // Example: "a" NUL "b" NUL gives "a" and "b"; "a" NUL "b" fails; an empty span gives no
    // strings; a lone NUL gives one empty string.
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != 0)
            continue;
        strings.emplace_back(reinterpret_cast<const char*>(bytes.data()) + start, i - start);
        start = i + 1;
    }
    if (start != bytes.size())
        return std::nullopt;
    return strings;
}

std::optional<tftp_request> Fault(tftp_request_fault* fault, uint16_t code, std::string message)
{
    if (fault != nullptr)
        *fault = {code, std::move(message)};
    return std::nullopt;
}

} // namespace

std::optional<tftp_request> ParseRequest(std::span<const uint8_t> bytes, tftp_request_fault* fault)
{
    const uint16_t opcode = ReadOpcode(bytes);
    if (opcode != TFTP_RRQ && opcode != TFTP_WRQ)
        return Fault(fault, TFTP_ERR_ILLEGAL, "Not a request");
    // The opcode check above guarantees at least two bytes here.
    const std::optional<std::vector<std::string>> strings = SplitStrings(bytes.subspan(2));
    if (!strings || strings->size() < 2)
        return Fault(fault, TFTP_ERR_ILLEGAL, "Malformed request");
    tftp_request request;
    request.opcode = opcode;
    request.file = (*strings)[0];
    request.mode = ToLowerAscii((*strings)[1]);
    // The mode is compared after lowering its case, so "OCTET" is accepted; mail gets its own
    // message.
    if (request.mode == "mail")
        return Fault(fault, TFTP_ERR_ILLEGAL, "Mail mode is not supported");
    if (request.mode != "octet" && request.mode != "netascii")
        return Fault(fault, TFTP_ERR_ILLEGAL, "Unknown transfer mode");
    // File and mode plus name-value pairs make an even count. For example, file, octet, blksize,
    // 1024 is four strings and one option.
    if (strings->size() % 2 != 0)
        return Fault(fault, TFTP_ERR_ILLEGAL, "Malformed options");
    for (size_t i = 2; i + 1 < strings->size(); i += 2)
        request.options.emplace_back((*strings)[i], (*strings)[i + 1]);
    return request;
}

uint16_t ReadOpcode(std::span<const uint8_t> bytes)
{
    // Fewer than two bytes give 0.
    return bytes.size() < 2 ? 0 : static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint16_t ReadBlockNumber(std::span<const uint8_t> bytes)
{
    return bytes.size() < 4 ? 0 : static_cast<uint16_t>(bytes[2] << 8 | bytes[3]);
}

std::vector<uint8_t> BuildAck(uint16_t block)
{
    std::vector<uint8_t> bytes;
    Append16(bytes, TFTP_ACK);
    Append16(bytes, block);
    return bytes;
}

std::vector<uint8_t> BuildError(uint16_t code, std::string_view message)
{
    std::vector<uint8_t> bytes;
    Append16(bytes, TFTP_ERROR);
    Append16(bytes, code);
    AppendText(bytes, message);
    return bytes;
}

std::vector<uint8_t> BuildOptionAck(const std::vector<std::pair<std::string, std::string>>& options)
{
    std::vector<uint8_t> bytes;
    Append16(bytes, TFTP_OACK);
    for (const auto& [name, value] : options)
    {
        AppendText(bytes, name);
        AppendText(bytes, value);
    }
    return bytes;
}

std::vector<uint8_t> BuildRequest(uint16_t opcode, std::string_view file, std::string_view mode,
                                  const std::vector<std::pair<std::string, std::string>>& options)
{
    std::vector<uint8_t> bytes;
    Append16(bytes, opcode);
    AppendText(bytes, file);
    AppendText(bytes, mode);
    for (const auto& [name, value] : options)
    {
        AppendText(bytes, name);
        AppendText(bytes, value);
    }
    return bytes;
}

void WriteDataHeader(std::vector<uint8_t>& packet, uint16_t block)
{
    // Only the header is written. A shorter buffer grows to four bytes, and bytes from four on
    // stay as they are. The opcode goes in the low byte alone.
    if (packet.size() < 4)
        packet.resize(4);
    packet[0] = 0;
    packet[1] = TFTP_DATA;
    packet[2] = static_cast<uint8_t>(block >> 8);
    packet[3] = static_cast<uint8_t>(block);
}

std::optional<std::pair<uint16_t, std::string>> ReadError(std::span<const uint8_t> bytes)
{
    if (ReadOpcode(bytes) != TFTP_ERROR || bytes.size() < 4)
        return std::nullopt;
    const std::span<const uint8_t> text = bytes.subspan(4);
    size_t length = 0;
    // The text ends at the first NUL or at the end of the datagram, so an unterminated message is
    // still read.
    while (length < text.size() && text[length] != 0)
        ++length;
    // ReadBlockNumber reads bytes two and three, which in an ERROR packet hold the error code.
    return std::make_pair(ReadBlockNumber(bytes), std::string(reinterpret_cast<const char*>(text.data()), length));
}

std::optional<std::vector<std::pair<std::string, std::string>>> ReadOptionAck(std::span<const uint8_t> bytes)
{
    if (ReadOpcode(bytes) != TFTP_OACK)
        return std::nullopt;
    const std::optional<std::vector<std::string>> strings = SplitStrings(bytes.subspan(2));
    // An empty OACK yields an empty list; an odd count of strings is refused.
    if (!strings || strings->size() % 2 != 0)
        return std::nullopt;
    std::vector<std::pair<std::string, std::string>> options;
    for (size_t i = 0; i + 1 < strings->size(); i += 2)
        options.emplace_back((*strings)[i], (*strings)[i + 1]);
    return options;
}
