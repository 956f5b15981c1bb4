// A reboot (type 9) or a factory restore (type 10) of many devices at once. Access points that
// bridged stations depend on go first, a little ahead of the others, so that the stations find
// their access point coming back rather than gone.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "requests/request_link.h"
#include "requests/selection_entry.h"

constexpr std::chrono::milliseconds kBridgedFirstLead{200};

// Whether Station-mode devices are bridged to the device with this MAC (a short store query).
using HasBridgedStationsFunc = std::function<bool(const std::string& mac)>;
// Waits between the two passes; returns early when a stop is requested.
using PauseFunc = std::function<void(std::stop_token)>;

// Sends msgType without payload, retransmitted, to every device of the selection: first pass to
// the devices with bridged stations, then the pause, then the others, each pass in selection order.
// No lock is held across the pause. Stops between two requests when asked.
void SendDeviceAction(IRequestLink& link, uint16_t msgType, const std::vector<selection_entry>& selection,
                      const HasBridgedStationsFunc& hasBridgedStations, std::stop_token stop = {},
                      const PauseFunc& pause = {});
