// The two switches many devices get at once: the transparent bridge (type 18) and the TDMA feature
// "Slotra" (type 19), each a 14-byte block laid out as the configuration record's bytes 742 to 755.
#pragma once

#include <array>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "requests/request_link.h"
#include "requests/selection_entry.h"

enum class DeviceSwitch
{
    TransparentBridge, // message type 18
    Tdma,              // message type 19
};

uint16_t SwitchMessageType(DeviceSwitch which);

// Only the switch's own byte is set; every other byte is 0.
std::array<uint8_t, 14> SwitchBlock(DeviceSwitch which, bool on);

// Whether the model and work mode have the switch at all (the lists show "N/A" otherwise).
bool HasSwitch(DeviceSwitch which, int apType, int workMode);

// Sends the block to every device in order, then logs the count. Stops between two devices when
// asked.
void SendSwitch(IRequestLink& link, const std::vector<selection_entry>& selection, DeviceSwitch which, bool on,
                std::stop_token stop = {});
