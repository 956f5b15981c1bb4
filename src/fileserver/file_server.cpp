#include "fileserver/file_server.h"

#include <cerrno>
#include <cstring>
#include <sys/epoll.h>

#include "fileserver/server_note.h"
#include "fileserver/tftp_options.h"
#include "fileserver/tftp_packet.h"
#include "fileserver/udp_endpoint.h"

namespace
{

// Large enough for any datagram, so that an oversized one is read whole and dropped as such.
constexpr size_t kReceiveBuffer = 65536;
// Requests taken per wake-up, so that a flood of them cannot hold up the running transfers.
constexpr int kBurst = 32;
constexpr int kMaxEvents = 64;

bool Watch(int epoll, int fd)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    return epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) == 0;
}

} // namespace

CFileServer::CFileServer(file_server_settings settings) : m_settings(std::move(settings)), m_buffer(kReceiveBuffer) {}

CFileServer::~CFileServer() = default;

bool CFileServer::Open(std::string* error)
{
    if (!m_directory.Open(m_settings.directory))
    {
        *error = "cannot open directory " + m_settings.directory + ": " + std::strerror(errno);
        return false;
    }
    m_listen = BindUdp(in_addr{htonl(INADDR_ANY)}, m_settings.port);
    if (!m_listen)
    {
        *error = "cannot bind UDP port " + std::to_string(m_settings.port) + ": " + std::strerror(errno);
        return false;
    }
    m_epoll.Reset(epoll_create1(EPOLL_CLOEXEC));
    if (!m_epoll || !ReportLocalAddress(m_listen.Get()) || !Watch(m_epoll.Get(), m_listen.Get()))
    {
        *error = std::string("cannot set up the server socket: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool CFileServer::Run(int stopFd)
{
    if (!m_epoll || !Watch(m_epoll.Get(), stopFd))
        return false;
    epoll_event events[kMaxEvents];
    while (true)
    {
        const int ready = epoll_wait(m_epoll.Get(), events, kMaxEvents, NextWaitMilliseconds());
        if (ready < 0 && errno != EINTR)
            return false;
        for (int i = 0; i < ready; ++i)
        {
            const int fd = events[i].data.fd;
            if (fd == stopFd)
                return true;
            if (fd == m_listen.Get())
                ReceiveRequests();
            else
                ReceiveOnTransfer(fd);
        }
        RunTimers();
    }
}

void CFileServer::ReceiveRequests()
{
    for (int i = 0; i < kBurst; ++i)
    {
        sockaddr_in from{};
        in_addr local{};
        const ssize_t received = ReceiveRequest(m_listen.Get(), m_buffer, &from, &local);
        if (received < 0)
            return;
        HandleRequest(std::span<const uint8_t>(m_buffer.data(), static_cast<size_t>(received)), from, local);
    }
}

bool CFileServer::HasTransferFrom(const sockaddr_in& peer) const
{
    for (const auto& [fd, active] : m_transfers)
        if (SameEndpoint(active->peer, peer))
            return true;
    return false;
}

void CFileServer::HandleRequest(std::span<const uint8_t> bytes, const sockaddr_in& from, in_addr local)
{
    const uint16_t opcode = ReadOpcode(bytes);
    // Only requests come to this port; answering anything else would only help reflect traffic.
    if (opcode != TFTP_RRQ && opcode != TFTP_WRQ)
        return;
    // A client repeats its request when our first answer was lost; the running transfer's own
    // timer resends that answer, and a second transfer would only confuse the client.
    if (HasTransferFrom(from))
        return;
    tftp_request_fault fault;
    const std::optional<tftp_request> request = ParseRequest(bytes, &fault);
    if (!request)
    {
        Refuse(from, local, fault.code, fault.message, "");
        return;
    }
    if (request->opcode == TFTP_WRQ)
    {
        Refuse(from, local, TFTP_ERR_ACCESS, "Read-only server", request->file);
        return;
    }
    if (m_transfers.size() >= m_settings.maxTransfers)
    {
        Refuse(from, local, TFTP_ERR_UNDEFINED, "Too many transfers, try again later", request->file);
        return;
    }
    served_file served = m_directory.OpenFile(request->file);
    if (!served.Ok())
    {
        Refuse(from, local, served.errorCode, served.errorMessage, request->file);
        return;
    }
    CUniqueFd socket = BindUdp(local, 0);
    if (!socket)
        socket = BindUdp(in_addr{htonl(INADDR_ANY)}, 0);
    if (!socket || !Watch(m_epoll.Get(), socket.Get()))
    {
        Refuse(from, local, TFTP_ERR_UNDEFINED, std::string("No transfer port: ") + std::strerror(errno),
               request->file);
        return;
    }
    const bool netascii = request->mode == "netascii";
    const uint64_t size = served.size;
    auto active = std::make_unique<active_transfer>(
        active_transfer{std::move(socket), from, Printable(request->file),
                        CTftpTransfer(std::move(served.fd), netascii,
                                      NegotiateOptions(request->options, size, netascii), m_settings.retry),
                        Clock::now()});
    const int fd = active->socket.Get();
    CTftpTransfer& transfer = active->transfer;
    m_transfers.emplace(fd, std::move(active));
    Apply(fd, transfer.Start());
}

void CFileServer::Refuse(const sockaddr_in& to, in_addr local, uint16_t code, const std::string& message,
                         const std::string& file)
{
    // The answer comes from a port of its own, as the answer to an accepted request would.
    CUniqueFd socket = BindUdp(local, 0);
    const std::vector<uint8_t> packet = BuildError(code, message);
    SendDatagram(socket ? socket.Get() : m_listen.Get(), to, packet);
    ServerNote("refused \"%s\" from %s: error %u, %s", Printable(file).c_str(), EndpointText(to).c_str(), code,
               message.c_str());
}

void CFileServer::ReceiveOnTransfer(int fd)
{
    // One datagram per wake-up: a transfer has one packet in flight, so a second read would nearly
    // always find nothing, and whatever else waits wakes the (level-triggered) loop again.
    const auto found = m_transfers.find(fd);
    if (found == m_transfers.end())
        return;
    active_transfer& active = *found->second;
    sockaddr_in from{};
    socklen_t length = sizeof(from);
    const ssize_t received =
        recvfrom(fd, m_buffer.data(), m_buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (received < 0)
        return;
    if (!SameEndpoint(from, active.peer))
    {
        // Someone else writing to this transfer's port: told so, and the transfer goes on.
        SendDatagram(fd, from, BuildError(TFTP_ERR_UNKNOWN_TID, "Unknown transfer ID"));
        return;
    }
    Apply(fd, active.transfer.OnPacket(std::span<const uint8_t>(m_buffer.data(), static_cast<size_t>(received))));
}

bool CFileServer::Apply(int fd, TransferAction action)
{
    active_transfer& active = *m_transfers.at(fd);
    const CTftpTransfer& transfer = active.transfer;
    switch (action)
    {
    case TransferAction::Send:
        // A send that fails (a full buffer) counts as lost on the way; the timer resends it.
        SendDatagram(fd, active.peer, transfer.Packet());
        active.deadline = Clock::now() + transfer.Timeout();
        return true;
    case TransferAction::Wait:
        return true;
    case TransferAction::Complete:
        ServerNote("sent \"%s\" to %s: %llu bytes in %llu blocks of %zu, %d resent", active.file.c_str(),
                   EndpointText(active.peer).c_str(), static_cast<unsigned long long>(transfer.BytesSent()),
                   static_cast<unsigned long long>(transfer.BlocksSent()), transfer.BlockSize(), transfer.Resends());
        break;
    case TransferAction::Abort:
        SendDatagram(fd, active.peer, transfer.Packet());
        ServerNote("ended \"%s\" to %s after %llu bytes: error", active.file.c_str(), EndpointText(active.peer).c_str(),
                   static_cast<unsigned long long>(transfer.BytesSent()));
        break;
    case TransferAction::Drop:
        ServerNote("dropped \"%s\" to %s after %llu bytes: the client gave up or stopped answering",
                   active.file.c_str(), EndpointText(active.peer).c_str(),
                   static_cast<unsigned long long>(transfer.BytesSent()));
        break;
    }
    // Closing the socket also takes it out of the epoll set; the file closes with the transfer.
    m_transfers.erase(fd);
    return false;
}

void CFileServer::RunTimers()
{
    const Clock::time_point now = Clock::now();
    std::vector<int> due;
    for (const auto& [fd, active] : m_transfers)
        if (active->deadline <= now)
            due.push_back(fd);
    for (int fd : due)
        Apply(fd, m_transfers.at(fd)->transfer.OnTimeout());
}

int CFileServer::NextWaitMilliseconds() const
{
    if (m_transfers.empty())
        return -1;
    Clock::time_point next = Clock::time_point::max();
    for (const auto& [fd, active] : m_transfers)
        next = std::min(next, active->deadline);
    const auto left = next - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    // Rounded up: waking a little early would only spin until the deadline.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}
