// The device link of the program's front ends: every call goes to the process-wide engine.
#pragma once

#include "app/device_link.h"

// Holds no state of its own: each override is a one-line pass-through to
// AcTransmitManage::GetInstance(), so any number of these objects reach the same engine.
class CTransmitManageLink : public IDeviceLink
{
public:
    void RefreshCaptureDevices() override;
    void ReleasePendingManageAp() override;
    void DeletePendingManageAp() override;
    void SyncStoreWithManageAp() override;
    void SendPacketBroadcast() override;
    // maximum and filter are passed on untouched; how they limit the rows is left to the engine.
    void GetPendingApList(std::vector<ap_info_stu>& rows, int maximum, std::optional<std::string_view> filter) override;
    bool SurveyComplete() override;
    bool SendPacketMutilcast(const std::string& ip, uint16_t msgType, const void* payload, size_t length,
                             const std::string& mac, bool retransmit) override;
    void UpdateManageApIp(const std::string& mac, const std::string& ip, const std::string& newIp) override;
};
