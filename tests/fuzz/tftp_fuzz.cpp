// Arbitrary bytes as a request to the file server: read, read back from what a client would build
// of it, negotiated, checked as a name, and then served (the input itself as the file) to a client
// that acknowledges every block.
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include "fileserver/served_directory.h"
#include "fileserver/tftp_options.h"
#include "fileserver/tftp_packet.h"
#include "fileserver/tftp_transfer.h"

namespace
{

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void Serve(const uint8_t* data, size_t size, bool netascii, const tftp_transfer_options& options)
{
    CUniqueFd file(memfd_create("tftp-fuzz", MFD_CLOEXEC));
    Require(file.Valid());
    Require(write(file.Get(), data, size) == static_cast<ssize_t>(size));
    Require(lseek(file.Get(), 0, SEEK_SET) == 0);
    CTftpTransfer transfer(std::move(file), netascii, options);
    TransferAction action = transfer.Start();
    if (!options.acknowledged.empty())
    {
        Require(ReadOptionAck(transfer.Packet()).has_value());
        action = transfer.OnPacket(BuildAck(0));
    }
    size_t sent = 0;
    while (action == TransferAction::Send)
    {
        const std::vector<uint8_t>& packet = transfer.Packet();
        Require(ReadOpcode(packet) == TFTP_DATA && packet.size() >= 4 && packet.size() - 4 <= options.blockSize);
        sent += packet.size() - 4;
        // A repeated acknowledgement is never answered.
        Require(transfer.OnPacket(BuildAck(static_cast<uint16_t>(transfer.BlocksSent() - 1))) == TransferAction::Wait);
        action = transfer.OnPacket(BuildAck(static_cast<uint16_t>(transfer.BlocksSent())));
    }
    Require(action == TransferAction::Complete);
    Require(netascii ? sent >= size : sent == size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tftp_request_fault fault;
    const std::optional<tftp_request> request = ParseRequest(std::span<const uint8_t>(data, size), &fault);
    if (!request)
    {
        Require(!fault.message.empty());
        return 0;
    }
    Require(request->mode == "octet" || request->mode == "netascii");
    Require(request->file.find('\0') == std::string::npos);
    const std::optional<tftp_request> again =
        ParseRequest(BuildRequest(request->opcode, request->file, request->mode, request->options), &fault);
    Require(again && again->file == request->file && again->options == request->options);

    const bool netascii = request->mode == "netascii";
    const tftp_transfer_options options = NegotiateOptions(request->options, size, netascii);
    Require(options.blockSize >= kTftpMinBlockSize && options.blockSize <= kTftpMaxBlockSize);
    Require(options.acknowledged.size() <= 3);
    // A name let through to the lookup is relative and has no parent-folder step.
    if (NameRefusal(request->file).empty())
        Require(request->file.front() != '/' && ("/" + request->file + "/").find("/../") == std::string::npos);
    Serve(data, size, netascii, options);
    return 0;
}
