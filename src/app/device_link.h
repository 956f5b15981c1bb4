// What the front ends ask of the device link, and nothing more: the search steps, the pending devices
// and the requests. The pages and the command line talk to the engine through it; tests hand the
// pages a capturing one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/config_info.h"
#include "requests/request_link.h"

class IDeviceLink : public IRequestLink
{
public:
    // The steps that open a device search, in the order the search calls them.
    virtual void RefreshCaptureDevices() = 0;
    virtual void ReleasePendingManageAp() = 0;
    virtual void DeletePendingManageAp() = 0;
    virtual void SyncStoreWithManageAp() = 0;
    virtual void SendPacketBroadcast() = 0;

    // Rows (status 10) of devices that answered the discover broadcast but have no accepted
    // configuration yet: at most maximum of those that match the filter (all without one).
    virtual void GetPendingApList(std::vector<ap_info_stu>& rows, int maximum,
                                  std::optional<std::string_view> filter) = 0;

    // Whether the last site survey has fully arrived (its last datagram stored).
    virtual bool SurveyComplete() = 0;
};

// The process-wide device link: every call goes to the process-wide engine.
IDeviceLink& ProgramDeviceLink();
