/*
 * Reads discover and heartbeat records from the fixed payload area, so a claimed length never
 * extends a read.
 */
#include "protocol/device_reports.h"

ap_discover_info ReadDiscoverInfo(const ap_packet_info& packet)
{
    const std::span<const uint8_t> payload = PayloadArea(packet);
    // A short claim keeps only the 33-byte version block, and the later fields stay zero.
    if (ClaimedPayloadLength(packet) <= kDiscoverVersionOnlyLength)
        return RecordFromBytes<ap_discover_info>(payload.first(kDiscoverVersionOnlyLength));
    return RecordFromBytes<ap_discover_info>(payload);
}

ap_heartbeat_info ReadHeartbeatInfo(const ap_packet_info& packet)
{
    return RecordFromBytes<ap_heartbeat_info>(PayloadArea(packet));
}
