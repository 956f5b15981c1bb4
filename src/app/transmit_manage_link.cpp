/*
 * Forwards each IDeviceLink call unchanged to the AcTransmitManage singleton, passing the
 * arguments through and returning its results, so the front ends depend only on the interface.
 * ProgramDeviceLink hands out one function-local static link that every caller shares.
 */
#include "app/transmit_manage_link.h"

#include "link/transmit_manage.h"

void CTransmitManageLink::RefreshCaptureDevices()
{
    AcTransmitManage::GetInstance().RefreshCaptureDevices();
}

void CTransmitManageLink::ReleasePendingManageAp()
{
    AcTransmitManage::GetInstance().ReleasePendingManageAp();
}

void CTransmitManageLink::DeletePendingManageAp()
{
    AcTransmitManage::GetInstance().DeletePendingManageAp();
}

void CTransmitManageLink::SyncStoreWithManageAp()
{
    AcTransmitManage::GetInstance().SyncStoreWithManageAp();
}

void CTransmitManageLink::SendPacketBroadcast()
{
    AcTransmitManage::GetInstance().SendPacketBroadcast();
}

void CTransmitManageLink::GetPendingApList(std::vector<ap_info_stu>& rows, int maximum,
                                           std::optional<std::string_view> filter)
{
    AcTransmitManage::GetInstance().GetPendingApList(rows, maximum, filter);
}

bool CTransmitManageLink::SurveyComplete()
{
    return AcTransmitManage::GetInstance().SurveyComplete();
}

// Every argument goes through as given, including the retransmit flag, and the engine's result is
// returned as it is.
bool CTransmitManageLink::SendPacketMutilcast(const std::string& ip, uint16_t msgType, const void* payload,
                                              size_t length, const std::string& mac, bool retransmit)
{
    return AcTransmitManage::GetInstance().SendPacketMutilcast(ip, msgType, payload, length, mac, retransmit);
}

void CTransmitManageLink::UpdateManageApIp(const std::string& mac, const std::string& ip, const std::string& newIp)
{
    AcTransmitManage::GetInstance().UpdateManageApIp(mac, ip, newIp);
}

// The static is built on the first call and lives until the program ends, so every caller gets the
// same object.
IDeviceLink& ProgramDeviceLink()
{
    static CTransmitManageLink link;
    return link;
}
