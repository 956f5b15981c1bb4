// The server's UDP plumbing: bound sockets, requests with the address they were sent to, peers as text.
#pragma once

#include <cstdint>
#include <netinet/in.h>
#include <span>
#include <string>

#include "support/unique_fd.h"

// A non-blocking UDP socket bound to local:port; invalid with errno set when a step fails.
CUniqueFd BindUdp(in_addr local, uint16_t port);

// Turns on the report of each datagram's local address for ReceiveRequest.
bool ReportLocalAddress(int fd);

// One datagram into buffer: its size, the sender, and the local address a reply should come from.
// -1 when nothing is waiting.
ssize_t ReceiveRequest(int fd, std::span<uint8_t> buffer, sockaddr_in* from, in_addr* local);

bool SendDatagram(int fd, const sockaddr_in& to, std::span<const uint8_t> bytes);

bool SameEndpoint(const sockaddr_in& left, const sockaddr_in& right);
std::string EndpointText(const sockaddr_in& endpoint);
