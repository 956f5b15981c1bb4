// TFTP datagrams: the request a client opens with, and the packets the server sends and reads back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum TftpOpcode : uint16_t
{
    TFTP_RRQ = 1,
    TFTP_WRQ = 2,
    TFTP_DATA = 3,
    TFTP_ACK = 4,
    TFTP_ERROR = 5,
    TFTP_OACK = 6,
};

enum TftpErrorCode : uint16_t
{
    TFTP_ERR_UNDEFINED = 0,
    TFTP_ERR_NOT_FOUND = 1,
    TFTP_ERR_ACCESS = 2,
    TFTP_ERR_DISK_FULL = 3,
    TFTP_ERR_ILLEGAL = 4,
    TFTP_ERR_UNKNOWN_TID = 5,
    TFTP_ERR_EXISTS = 6,
    TFTP_ERR_NO_USER = 7,
    TFTP_ERR_OPTIONS = 8,
};

// A read or write request: file name, transfer mode and options, in the order sent.
struct tftp_request
{
    uint16_t opcode = 0;
    std::string file;
    std::string mode; // lower case
    std::vector<std::pair<std::string, std::string>> options;
};

// What a request that cannot be read is answered with.
struct tftp_request_fault
{
    uint16_t code = TFTP_ERR_ILLEGAL;
    std::string message;
};

// A request with its strings terminated and its mode known, or the fault to answer it with.
// Anything after the mode must come in name/value pairs.
std::optional<tftp_request> ParseRequest(std::span<const uint8_t> bytes, tftp_request_fault* fault);

// The first two bytes; 0 when the datagram is shorter.
uint16_t ReadOpcode(std::span<const uint8_t> bytes);
// The block number of a DATA or ACK packet; 0 when shorter than four bytes.
uint16_t ReadBlockNumber(std::span<const uint8_t> bytes);

std::vector<uint8_t> BuildAck(uint16_t block);
std::vector<uint8_t> BuildError(uint16_t code, std::string_view message);
std::vector<uint8_t> BuildOptionAck(const std::vector<std::pair<std::string, std::string>>& options);
// A request, as a client sends it; the tests speak to the server with it.
std::vector<uint8_t> BuildRequest(uint16_t opcode, std::string_view file, std::string_view mode,
                                  const std::vector<std::pair<std::string, std::string>>& options = {});

// The header of a DATA packet: opcode and block number in the first four bytes of packet.
void WriteDataHeader(std::vector<uint8_t>& packet, uint16_t block);

// The error code and message of an ERROR packet.
std::optional<std::pair<uint16_t, std::string>> ReadError(std::span<const uint8_t> bytes);
// The name/value pairs of an OACK packet.
std::optional<std::vector<std::pair<std::string, std::string>>> ReadOptionAck(std::span<const uint8_t> bytes);
