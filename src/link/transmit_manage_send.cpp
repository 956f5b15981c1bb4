// The engine's sending side: discover broadcasts, requests to one device, retransmission, adapters.
#include "link/broadcast_targets.h"
#include "link/transmit_manage.h"
#include "protocol/message_types.h"
#include "support/log.h"

// Encodes the datagram and hands it to m_sender, which either owns the engine's sockets or is the
// one given for tests.
bool AcTransmitManage::SendPacket(const ap_send_route& route, const void* payload, size_t length, uint16_t msgType,
                                  bool addressed, const std::string& mac)
{
    // A null payload sends the header only, whatever length says.
    const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(payload), payload != nullptr ? length : 0);
    const std::optional<std::vector<uint8_t>> datagram = EncodePacket(msgType, mac, addressed, bytes);
    if (!datagram)
    {
        // Longer than a datagram holds: nothing leaves.
        LOG_ERROR("socket sendto fail");
        return false;
    }
    return m_sender->SendPacket(route, *datagram);
}

void AcTransmitManage::SendPacketBroadcast()
{
    std::vector<local_adapter_info> adapters;
    GetLocalAdapterList(adapters);
    // BuildBroadcastTargets' raw and UDP lists are read in parallel: raw[i] is sent as an
    // announcement right before UDP target i.
    const broadcast_target_lists targets = BuildBroadcastTargets(adapters);
    if (targets.udp.empty())
    {
        // With no usable adapter, one limited broadcast leaves with no source address chosen.
        SendPacket({ApRoute::DiscoverAll, "", kLimitedBroadcast, kDiscoverBroadcastPort}, nullptr, 0, kMsgDiscover,
                   false, "");
        return;
    }
    for (size_t i = 0; i < targets.udp.size(); ++i)
    {
        m_sender->SendAnnouncement(targets.raw[i]);
        SendPacket({ApRoute::DiscoverFromAdapter, targets.udp[i].local_address, targets.udp[i].address,
                    kDiscoverBroadcastPort},
                   nullptr, 0, kMsgDiscover, false, "");
    }
}

bool AcTransmitManage::SendPacketMutilcast(const std::string& ip, uint16_t msgType, const void* payload, size_t length,
                                           const std::string& mac, bool retransmit)
{
    // These four types are never listed for retransmission, even when the caller asks.
    const bool neverRetransmitted =
        msgType == kMsgDiscover || msgType == kMsgSearchAp || msgType == kMsgHeartbeat || msgType == kMsgRelease;
    const bool listed = retransmit && !neverRetransmitted;
    // Listed before it leaves: a near device answers before this thread goes on, and the manage thread
    // must find the entry that its answer ends, or an answered request would be sent again and given up.
    if (listed)
        AddManageApRetransmission(ip, payload, msgType, length, mac);
    bool result = false;
    bool noted = false;
    // One send per local address on the device's subnet; result keeps only the last send's
    // outcome. With no local address on that subnet, nothing is sent or noted, and the result is
    // false.
    m_localIps.ForEachSameSubnet(ip,
                                 [&](const local_ip_info& entry)
                                 {
                                     // Each survey send clears the completion flag, so it reports
                                     // only on the survey now under way.
                                     if (msgType == kMsgSearchAp)
                                         m_surveyComplete = false;
                                     // Noted before it leaves, for the same reason: its answer counts
                                     // only once the request is on record.
                                     if (!noted && CRecentRequests::ExpectsAnswer(msgType))
                                     {
                                         m_recent.NoteSent(mac, msgType, Now());
                                         if (msgType == kMsgSearchAp)
                                             m_recent.NoteSurvey(mac, SurveyTableGeneration());
                                         noted = true;
                                     }
                                     result = SendPacket(
                                         {ApRoute::RequestFromAdapter, entry.ip, kRequestGroup, kRequestPort}, payload,
                                         length, msgType, true, mac);
                                 });
    // The entry listed ahead of the send is withdrawn when the last send failed or none was made.
    if (listed && !result)
        m_retransmissions.WithdrawManageApRetransmission(ip, msgType, mac);
    return result;
}

void AcTransmitManage::RefreshCaptureDevices()
{
    m_sender->RefreshCaptureDevices();
}

void AcTransmitManage::AddManageApRetransmission(const std::string& ip, const void* payload, uint16_t msgType,
                                                 size_t length, const std::string& mac)
{
    const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(payload), payload != nullptr ? length : 0);
    // The current maximum is read at listing time, so a later Init changes only entries listed
    // after it.
    m_retransmissions.AddManageApRetransmission(ip, bytes, msgType, mac, m_retransmissionMax);
}

void AcTransmitManage::DeleteManageApRetransmission(const std::string& ip, uint16_t msgType, const std::string& mac)
{
    m_retransmissions.DeleteManageApRetransmission(ip, msgType, mac);
}

void AcTransmitManage::CheckManageApRetransmission()
{
    m_retransmissions.Pass(
        [this](const retransmission_info& entry) {
            // Resent with retransmit false, so a resend adds no second entry to the list it came
            // from.
            SendPacketMutilcast(entry.ip, entry.msg_type, entry.payload.data(), entry.payload.size(), entry.mac, false);
        });
}

void AcTransmitManage::GetLocalAdapterList(std::vector<local_adapter_info>& list)
{
    list = m_adapterLibrary.QueryUsableAdapters();
    // Every query rebuilds the local IP list, so a discover broadcast also refreshes the subnets
    // that requests are sent from.
    RebuildLocalIpList(list);
}

void AcTransmitManage::RebuildLocalIpList(const std::vector<local_adapter_info>& adapters)
{
    m_localIps.Rebuild(adapters);
}
