// The search the commands run before they act: the status page's search steps and broadcasts, and
// the waits between them that a stop signal cuts short.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "protocol/config_info.h"

class IDeviceLink;
class CSqlManagement;

using CliClock = std::chrono::steady_clock;

// The status page's broadcast period.
constexpr std::chrono::seconds kBroadcastPeriod{3};

// Sleeps until the deadline; false when a stop signal came first (stopFd readable; -1: none).
bool WaitUntil(CliClock::time_point deadline, int stopFd);

// The steps that open a search on the status page, then its first broadcast.
void StartSearch(IDeviceLink& link);

// Every stored device in address order.
std::vector<ap_info_stu> StoredDevices(CSqlManagement& store);

// The device's stored record; false when it has not reported its configuration.
bool FindStoredDevice(CSqlManagement& store, const std::string& mac, ap_info_stu& record);

enum class SearchEnd
{
    AllFound,
    TimeUp,
    Stopped,
};

// Searches (a broadcast at once and every 3 s) until every MAC has reported its configuration and
// at least one full round has passed, so that the device table also knows the other devices on the
// LAN; or until the deadline or a stop.
SearchEnd SearchForDevices(IDeviceLink& link, CSqlManagement& store, const std::vector<std::string>& macs,
                           CliClock::time_point deadline, int stopFd);
