/*
 * Opens a UDP socket inside a named network namespace and reads datagrams from it. The constructor
 * uses a short-lived thread that enters the namespace with setns and creates the socket there; the
 * socket keeps that namespace after the thread ends. Receive waits for one datagram with a
 * timeout. ReceiveFor gathers datagrams until a fixed window closes, and ReceiveAll gathers them
 * until a quiet gap. NetnsDatagram turns the sender address and header into text and numbers.
 */
#include "common/netns_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>

#include "common/datagram_head.h"
#include "protocol/message_types.h"
#include "protocol/socket_address.h"

namespace
{

// The socket of CNetnsSocket, made by a thread that is already inside the namespace.
CUniqueFd OpenSocket(const std::string& localIp, uint16_t port, NetnsSocketOptions options)
{
    // When joining the request group, the socket binds to any address so datagrams sent to the
    // group reach it; localIp still picks the interface.
    const std::optional<sockaddr_in> local =
        ParseSocketAddress(options.joinRequestGroup ? std::string() : localIp, port);
    const std::optional<sockaddr_in> interface = ParseSocketAddress(localIp, 0);
    if (!local || !interface)
        return {};
    CUniqueFd fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return {};
    const int on = 1;
    // An 8 MiB receive buffer keeps bursts from many devices from being dropped. SO_RCVBUFFORCE
    // goes above the system maximum and needs privilege.
    const int buffer = 8 * 1024 * 1024;
    if (options.reuseAddress)
        setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    setsockopt(fd.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
    setsockopt(fd.Get(), SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof(buffer));
    // Multicast sent from this socket leaves through the interface of localIp.
    setsockopt(fd.Get(), IPPROTO_IP, IP_MULTICAST_IF, &interface->sin_addr, sizeof(interface->sin_addr));
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&*local), sizeof(*local)) != 0)
        return {};
    if (options.joinRequestGroup)
    {
        ip_mreq membership{};
        inet_pton(AF_INET, kRequestGroup, &membership.imr_multiaddr);
        membership.imr_interface = interface->sin_addr;
        if (setsockopt(fd.Get(), IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof(membership)) != 0)
            return {};
    }
    return fd;
}

} // namespace

std::string NetnsDatagram::FromIp() const
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text));
    return text;
}

uint16_t NetnsDatagram::FromPort() const
{
    return ntohs(from.sin_port);
}

uint16_t NetnsDatagram::Type() const
{
    return DatagramType(bytes);
}

std::string NetnsDatagram::Mac() const
{
    return DatagramMac(bytes);
}

CNetnsSocket::CNetnsSocket(const std::string& namespaceName, const std::string& localIp, uint16_t port,
                           NetnsSocketOptions options)
{
    // setns changes only the calling thread, so a separate thread leaves the caller in its own
    // namespace. If the namespace cannot be entered or the socket fails, m_fd stays empty.
    std::thread maker(
        [&]
        {
            const CUniqueFd ns(open(("/var/run/netns/" + namespaceName).c_str(), O_RDONLY | O_CLOEXEC));
            if (ns && setns(ns.Get(), CLONE_NEWNET) == 0)
                m_fd = OpenSocket(localIp, port, options);
        });
    maker.join();
}

bool CNetnsSocket::SendTo(const std::string& ip, uint16_t port, std::span<const uint8_t> bytes) const
{
    const std::optional<sockaddr_in> to = ParseSocketAddress(ip, port);
    return to && sendto(m_fd.Get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&*to),
                        sizeof(*to)) == static_cast<ssize_t>(bytes.size());
}

std::optional<NetnsDatagram> CNetnsSocket::Receive(std::chrono::milliseconds timeout) const
{
    pollfd waiting{m_fd.Get(), POLLIN, 0};
    // poll returns 0 on timeout and a negative value on error; both give nullopt.
    if (poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0)
        return std::nullopt;
    NetnsDatagram datagram{};
    // 65536 bytes holds any UDP datagram; the buffer is then cut to the size received.
    datagram.bytes.resize(65536);
    socklen_t length = sizeof(datagram.from);
    const ssize_t received = recvfrom(m_fd.Get(), datagram.bytes.data(), datagram.bytes.size(), 0,
                                      reinterpret_cast<sockaddr*>(&datagram.from), &length);
    if (received < 0)
        return std::nullopt;
    datagram.bytes.resize(static_cast<size_t>(received));
    return datagram;
}

std::vector<NetnsDatagram> CNetnsSocket::ReceiveFor(std::chrono::milliseconds window) const
{
    std::vector<NetnsDatagram> all;
    const auto end = std::chrono::steady_clock::now() + window;
    while (true)
    {
        // The remaining time is recomputed on every pass, so the window ends on time however many
        // datagrams arrive.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (auto datagram = Receive(left))
            all.push_back(std::move(*datagram));
    }
    return all;
}

std::vector<NetnsDatagram> CNetnsSocket::ReceiveAll(std::chrono::milliseconds quiet) const
{
    std::vector<NetnsDatagram> all;
    // Stops at the first gap of `quiet` with nothing received.
    while (std::optional<NetnsDatagram> next = Receive(quiet))
        all.push_back(std::move(*next));
    return all;
}
