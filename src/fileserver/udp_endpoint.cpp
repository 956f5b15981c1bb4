/*
 * Wraps the socket calls the file server needs. BindUdp makes a bound, non-blocking socket.
 * ReportLocalAddress turns on IP_PKTINFO, which ReceiveRequest needs in order to read each
 * datagram's local address from recvmsg's control messages; without it, that address stays
 * INADDR_ANY. The other functions send a datagram, compare endpoints and format them as text.
 */
#include "fileserver/udp_endpoint.h"

#include <arpa/inet.h>
#include <cstring>
#include <sys/socket.h>

CUniqueFd BindUdp(in_addr local, uint16_t port)
{
    // Non-blocking, so a read with nothing queued returns -1 instead of waiting. CLOEXEC keeps the
    // socket out of child processes.
    CUniqueFd fd(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd)
        return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = local;
    address.sin_port = htons(port);
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return {};
    return fd;
}

bool ReportLocalAddress(int fd)
{
    const int on = 1;
    return setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof(on)) == 0;
}

ssize_t ReceiveRequest(int fd, std::span<uint8_t> buffer, sockaddr_in* from, in_addr* local)
{
    iovec part{buffer.data(), buffer.size()};
    // Aligned space for exactly one in_pktinfo control message.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr message{};
    message.msg_name = from;
    message.msg_namelen = sizeof(*from);
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    // The kernel overwrites msg_controllen with the length it filled in, which bounds the CMSG
    // walk below.
    message.msg_controllen = sizeof(control);
    const ssize_t received = recvmsg(fd, &message, 0);
    if (received < 0)
        return -1;
    // This default stands when no IP_PKTINFO message arrived, for example when ReportLocalAddress
    // was never called.
    local->s_addr = htonl(INADDR_ANY);
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header))
    {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
        {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(header), sizeof(info));
            // The address the kernel would answer from: the destination of a unicast request, the
            // interface's own address for a broadcast one.
            *local = info.ipi_spec_dst;
        }
    }
    return received;
}

bool SendDatagram(int fd, const sockaddr_in& to, std::span<const uint8_t> bytes)
{
    // A partial send counts as a failure.
    return sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) ==
           static_cast<ssize_t>(bytes.size());
}

bool SameEndpoint(const sockaddr_in& left, const sockaddr_in& right)
{
    // Only address and port are compared; family and padding are ignored.
    return left.sin_addr.s_addr == right.sin_addr.s_addr && left.sin_port == right.sin_port;
}

std::string EndpointText(const sockaddr_in& endpoint)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &endpoint.sin_addr, text, sizeof(text));
    return std::string(text) + ":" + std::to_string(ntohs(endpoint.sin_port));
}
