// What a Save of the configuration dialog hands to its sender: which blocks changed, and the payload
// of each. The sender reads it only; the next Save clears it first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct config_send_area
{
    bool name_changed = false;
    bool wireless_changed = false;
    bool ip_changed = false;
    bool vlan_changed = false;
    bool reboot_changed = false;
    std::array<uint8_t, 33> name{};
    std::array<uint8_t, 328> wireless{};
    std::array<uint8_t, 14> wireless_extension{};
    std::array<uint8_t, 22> ip{};
    std::array<uint8_t, 10> vlan{};
    std::array<uint8_t, 14> vlan_extension{};
    std::array<uint8_t, 4> reboot{};
};

// The apply bytes: when the IP and the VLAN change in one save, the device applies both at once on
// the VLAN request (its byte 8 set, the IP request's byte 21 cleared).
constexpr size_t kIpApplyByte = 21;
constexpr size_t kVlanApplyByte = 8;
