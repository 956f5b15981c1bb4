// A request link that writes down what a sender asked of it, in order, instead of sending.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "requests/request_link.h"

// One recorded call; the fields a call does not carry stay empty, zero or false.
struct recorded_request
{
    std::string call; // "send" or "move"
    std::string ip;
    std::string mac;
    uint16_t msgType = 0;
    std::vector<uint8_t> payload;
    std::string newIp; // a move's
    bool retransmit = false;
};

class CRecordingRequestLink : public IRequestLink
{
public:
    // Copies length bytes from payload while holding the lock, so calls from several sender
    // threads are kept in the order they took the lock; always reports success.
    bool SendPacketMutilcast(const std::string& ip, uint16_t msgType, const void* payload, size_t length,
                             const std::string& mac, bool retransmit) override
    {
        const auto* bytes = static_cast<const uint8_t*>(payload);
        std::lock_guard guard(m_lock);
        m_calls.push_back({"send", ip, mac, msgType, std::vector<uint8_t>(bytes, bytes + length), {}, retransmit});
        return true;
    }
    // A move records no message type or payload: ip is the device's current address and newIp the
    // one it moves to.
    void UpdateManageApIp(const std::string& mac, const std::string& ip, const std::string& newIp) override
    {
        std::lock_guard guard(m_lock);
        m_calls.push_back({"move", ip, mac, 0, {}, newIp, false});
    }
    // A copy taken under the lock, so a test can read it while senders still run.
    std::vector<recorded_request> Calls() const
    {
        std::lock_guard guard(m_lock);
        return m_calls;
    }

private:
    mutable std::mutex m_lock;
    std::vector<recorded_request> m_calls;
};
