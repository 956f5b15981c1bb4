// What the engine does with each received record, the heartbeat check, and the table operations
// that pages call. Store calls are made with no engine lock held.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "link/transmit_manage.h"
#include "protocol/address_text.h"
#include "protocol/config_info.h"
#include "protocol/device_reports.h"
#include "protocol/device_status.h"
#include "protocol/message_types.h"
#include "protocol/survey_info.h"
#include "store/sql_management.h"
#include "support/log.h"
#include "support/operate_character.h"

namespace
{

// A configuration report must hold the record up to its extension (bridge_transparent on).
constexpr size_t kConfigReportMinLength = offsetof(ap_config_info, bridge_transparent);

// Rewrites a fixed-size device text field in place as local text, reading at most its N bytes.
template <size_t N>
void ToLocalText(ap_text_field<N>& field)
{
    field.Assign(DeviceTextToLocal(field.View(), N));
}

// The payload bytes that really arrived and that the header owns to: what a record can be read from.
size_t ReceivedPayloadLength(const ap_packet_info& packet)
{
    // The packet length includes the header, so a datagram no longer than the header yields 0
    // rather than wrapping. Example: a header plus 100 bytes whose header claims 120 gives 100; if
    // it claims 80, it gives 80.
    const size_t received = packet.length > kApPacketHeadSize ? packet.length - kApPacketHeadSize : 0;
    return std::min(received, ClaimedPayloadLength(packet));
}

} // namespace

void AcTransmitManage::ManageDiscoverPacket(const ap_packet_info& packet)
{
    // AddManageAp's result decides whether the new device is asked for its configuration. Whatever
    // that result, the discover answer goes out without retransmission, and the configuration
    // query is listed for retransmission.
    const bool query = m_manageAps.AddManageAp(packet);
    const std::string ip = SenderIpText(packet);
    const std::string mac = PacketMacText(packet);
    SendPacketMutilcast(ip, kMsgDiscover, nullptr, 0, mac, false);
    if (query)
        SendPacketMutilcast(ip, kMsgConfigQuery, nullptr, 0, mac, true);
}

void AcTransmitManage::ManageHeartbeatPacket(const ap_packet_info& packet)
{
    std::vector<heartbeat_row> updates;
    HandleHeartbeat(packet, updates);
    WriteHeartbeats(updates);
}

// A heartbeat that UpdateManageApHeartbeat rejects gets no log line, no acknowledge and no store
// row.
void AcTransmitManage::HandleHeartbeat(const ap_packet_info& packet, std::vector<heartbeat_row>& updates)
{
    const std::string mac = PacketMacText(packet);
    const std::string ip = SenderIpText(packet);
    const ap_heartbeat_info heartbeat = ReadHeartbeatInfo(packet);
    if (!m_manageAps.UpdateManageApHeartbeat(mac, ip, heartbeat))
        return;
    LOG_INFO("SendPacketMutilcast KAVRO_APHeartbeatAck ip:%s, mac:%s", ip.c_str(), mac.c_str());
    SendPacketMutilcast(ip, kMsgHeartbeat, nullptr, 0, mac, false);
    // The row is only gathered here; WriteHeartbeats stores it, alone or in a batch.
    updates.push_back({mac, ip, heartbeat.up_time});
}

void AcTransmitManage::WriteHeartbeats(std::vector<heartbeat_row>& updates)
{
    if (m_store != nullptr && !updates.empty())
        m_store->UpdateHeartbeats(updates);
    // Cleared even when there is no store, so the caller can reuse the vector for its next batch.
    updates.clear();
}

void AcTransmitManage::ManageConfigPacket(const ap_packet_info& packet)
{
    // Survey datagrams and configuration reports skip the recent-request check: surveys are
    // matched by table generation, and configuration reports by length only.
    const uint16_t msgType = ReadPacketHead(packet).msg_type;
    const std::string ip = SenderIpText(packet);
    const std::string mac = PacketMacText(packet);
    if (msgType == kMsgSearchAp)
        return ManageSurveyReport(packet, mac);
    if (msgType == kMsgConfigQuery)
        return ManageConfigReport(packet, ip, mac);
    // Anything on this port that answers no request of the tool, sent to this device lately, is
    // dropped. The line names only the type, so that a flood of them is one line and a count.
    if (!m_recent.Answers(mac, msgType, Now()))
    {
        // Types above kMsgTdma are logged without their number.
        if (msgType <= kMsgTdma)
            LOG_INFO("msg_type:%d--answers no request of the tool, dropped", int{msgType});
        else
            LOG_INFO("msg_type unknown--answers no request of the tool, dropped");
        return;
    }
    LOG_INFO("DeleteManageApRetransmission ip:%s, msg_type:%d, mac:%s", ip.c_str(), int{msgType}, mac.c_str());
    // An accepted answer ends its request's retransmission before it is acted on.
    DeleteManageApRetransmission(ip, msgType, mac);

    const uint8_t result = ReadResultByte(packet);
    const auto setStatus = [&](int status)
    {
        if (m_store != nullptr)
            m_store->SetDeviceStatus(mac, status);
    };
    switch (msgType)
    {
    case kMsgIpSet:
        m_manageAps.UpdateManageApIp(mac, ip);
        LOG_INFO("msg_type:%d, ip:%s, mac:%s--update manage ap", int{kMsgIpSet}, ip.c_str(), mac.c_str());
        // ExpectedIp is the address a page announced through UpdateManageApIp. The follow-up query
        // goes there, or to the sender's address when none was announced.
        QueryChangedConfig(m_manageAps.ExpectedIp(mac).value_or(ip), msgType, mac);
        return;
    case kMsgWirelessSet:
    case kMsgRebootSchedule:
    case kMsgDeviceName:
    case kMsgTransparentBridge:
    case kMsgTdma:
        QueryChangedConfig(ip, msgType, mac);
        return;
    case kMsgBridgeSet:
    {
        // A result byte of 0 means success here, as it does for reboot, VLAN and restore.
        const int status = result == 0 ? kStatusBridgeSuccess : kStatusBridgeFail;
        setStatus(status);
        LOG_INFO("msg_type:%d, mac:%s, result:%d--bridge configuration", int{kMsgBridgeSet}, mac.c_str(), status);
        return;
    }
    case kMsgReboot:
        if (result == 0)
            setStatus(kStatusRestarting);
        return;
    case kMsgVlan:
        if (result == 0)
        {
            setStatus(kStatusRestarting);
            QueryChangedConfig(ip, msgType, mac);
        }
        return;
    case kMsgRestore:
        if (result == 0)
            setStatus(kStatusResetting);
        return;
    case kMsgUpgradeReport:
        // 0 means waiting and 1 means failed; any other value, such as 2, counts as success.
        setStatus(result == 0 ? kStatusUpgradeWait : result == 1 ? kStatusUpgradeFail : kStatusUpgradeSuccess);
        return;
    case kMsgUpgradeStart:
        // The start is marked whatever the result byte holds.
        if (m_store != nullptr)
            m_store->MarkUpgradeStarted(mac);
        return;
    default:
        return;
    }
}

void AcTransmitManage::ManageConfigReport(const ap_packet_info& packet, const std::string& ip, const std::string& mac)
{
    // A report cut short would zero-fill the record's missing fields and wipe what the device holds.
    // One without only the 14-byte extension at its end is what older devices send, and is kept.
    if (ReceivedPayloadLength(packet) < kConfigReportMinLength)
    {
        LOG_INFO("msg_type:%d--configuration report shorter than its record, dropped", int{kMsgConfigQuery});
        return;
    }
    LOG_INFO("DeleteManageApRetransmission ip:%s, msg_type:%d, mac:%s", ip.c_str(), int{kMsgConfigQuery}, mac.c_str());
    DeleteManageApRetransmission(ip, kMsgConfigQuery, mac);
    // The retransmission is already ended even when the table refuses the report; a refused report
    // is neither logged nor stored.
    if (!m_manageAps.ModifyManageApConfig(packet))
        return;
    LOG_INFO("msg_type%d--configuration exists", int{kMsgConfigQuery});
    ap_info_stu record;
    // Zeroing leaves every field that is not filled below at 0, including the record's trailing
    // extension when an older device left it out.
    std::memset(&record, 0, sizeof(record));
    SetInfoMacText(record, mac);
    record.config = ReadConfigInfo(packet);
    record.ap_type = record.config.ap_type;
    record.ap_status = 0;
    ToLocalText(record.config.ap_name);
    ToLocalText(record.config.ssid);
    ToLocalText(record.config.bridge_ssid);
    if (m_store != nullptr)
        m_store->SaveDeviceConfig(record);
}

void AcTransmitManage::ManageSurveyReport(const ap_packet_info& packet, const std::string& mac)
{
    // The generation is read once, so the check and the save refer to the same survey table.
    const uint64_t generation = SurveyTableGeneration();
    if (!m_recent.AnswersSurvey(mac, generation))
    {
        LOG_INFO("msg_type:%d--survey report not from the device surveyed, dropped", int{kMsgSearchAp});
        return;
    }
    ap_survey_info survey = ReadSurveyInfo(packet);
    for (size_t i = 0; i < survey.icount; ++i)
        ToLocalText(survey.entries[i].ssid);
    if (m_store != nullptr)
        m_store->SaveSurveyReport(survey, generation);
    // Completion rests on the last-numbered datagram arriving, not on counting the earlier ones.
    // Example: with packet_count 3, the datagram with packet_id 2 completes it. Comparing as int
    // makes a packet_count of 0 give -1, which no packet_id matches.
    if (int{survey.packet_id} == int{survey.packet_count} - 1)
        m_surveyComplete = true;
}

CRecentRequests::Clock::time_point AcTransmitManage::Now() const
{
    // Loaded atomically, so a test can swap the clock while the manage threads read it.
    CRecentRequests::Clock::time_point (*clock)() = m_clock.load();
    return clock ? clock() : CRecentRequests::Clock::now();
}

uint64_t AcTransmitManage::SurveyTableGeneration() const
{
    // With no store, every survey shares generation 0.
    return m_store != nullptr ? m_store->SurveyTableGeneration() : 0;
}

void AcTransmitManage::QueryChangedConfig(const std::string& ip, uint16_t answeredType, const std::string& mac)
{
    // A device need not report a change on its own: the list shows the change once it has reported.
    LOG_INFO("msg_type:%d, ip:%s, mac:%s--query changed configuration", int{answeredType}, ip.c_str(), mac.c_str());
    // Listed for retransmission, so a lost answer makes the query go out again.
    SendPacketMutilcast(ip, kMsgConfigQuery, nullptr, 0, mac, true);
}

void AcTransmitManage::CheckManageApHeartbeat()
{
    // The table hands back the devices it dropped; their store rows are deleted only after that
    // call returns.
    const std::vector<manage_ap_info> removed = m_manageAps.CheckHeartbeat();
    if (m_store == nullptr)
        return;
    for (const manage_ap_info& record : removed)
        m_store->DeleteDevice(record.mac);
}

void AcTransmitManage::ReleasePendingManageAp()
{
    // Each pending device gets one release, never retransmitted.
    m_manageAps.ForEachPending([this](const manage_ap_info& record)
                               { SendPacketMutilcast(record.ip, kMsgRelease, nullptr, 0, record.mac, false); });
}

void AcTransmitManage::DeletePendingManageAp()
{
    m_manageAps.DeletePending();
}

void AcTransmitManage::SyncStoreWithManageAp()
{
    if (m_store == nullptr)
        return;
    std::vector<std::string> macs;
    m_store->ListDeviceMacs(macs);
    // Deletes every store row whose MAC the table does not manage.
    for (const std::string& mac : m_manageAps.UnmanagedMacs(macs))
        m_store->DeleteDevice(mac);
}

void AcTransmitManage::GetPendingApList(std::vector<ap_info_stu>& rows, int maximum,
                                        std::optional<std::string_view> filter)
{
    m_manageAps.GetPendingApList(rows, maximum, filter);
}

void AcTransmitManage::UpdateManageApIp(const std::string& mac, const std::string& ip, const std::string& newIp)
{
    m_manageAps.UpdateManageApIp(mac, ip, newIp);
}
