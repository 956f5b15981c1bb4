// What a sender of requests needs of the device link: one request to one device, and word of an
// address change before the request that makes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IRequestLink
{
public:
    virtual ~IRequestLink() = default;

    // One request to the device at ip (retransmitted until answered when retransmit is set). Any
    // thread may call it. True when it left.
    virtual bool SendPacketMutilcast(const std::string& ip, uint16_t msgType, const void* payload, size_t length,
                                     const std::string& mac, bool retransmit) = 0;

    // The device at ip is about to be moved to newIp.
    virtual void UpdateManageApIp(const std::string& mac, const std::string& ip, const std::string& newIp) = 0;
};
