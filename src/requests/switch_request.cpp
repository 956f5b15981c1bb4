/*
 * Builds and sends the on/off request for one of two per-device switches. SwitchMessageType picks
 * the message type and SwitchBlock builds the 14-byte payload. SendSwitch sends that single
 * payload to each selected device through the link and then logs. HasSwitch asks the model table
 * whether a model and work mode have the switch at all.
 */
#include "requests/switch_request.h"

#include "protocol/message_types.h"
#include "protocol/model_table.h"
#include "support/log.h"

uint16_t SwitchMessageType(DeviceSwitch which)
{
    return which == DeviceSwitch::TransparentBridge ? kMsgTransparentBridge : kMsgTdma;
}

std::array<uint8_t, 14> SwitchBlock(DeviceSwitch which, bool on)
{
    std::array<uint8_t, 14> block{};
    // Byte 0 carries the transparent bridge and byte 1 the TDMA switch: Tdma on gives 0,1,0,…,0,
    // and off gives all zeros.
    block[which == DeviceSwitch::TransparentBridge ? 0 : 1] = on ? 1 : 0;
    return block;
}

bool HasSwitch(DeviceSwitch which, int apType, int workMode)
{
    return which == DeviceSwitch::Tdma ? IsTdmaCapable(apType) : HasTransparentBridge(apType, workMode);
}

void SendSwitch(IRequestLink& link, const std::vector<selection_entry>& selection, DeviceSwitch which, bool on,
                std::stop_token stop)
{
    const std::array<uint8_t, 14> block = SwitchBlock(which, on);
    const uint16_t msgType = SwitchMessageType(which);
    for (const selection_entry& entry : selection)
    {
        // The check runs before each send. A stop leaves the earlier devices switched and the
        // later ones untouched, and skips the log.
        if (stop.stop_requested())
            return;
        link.SendPacketMutilcast(entry.ip, msgType, block.data(), block.size(), entry.mac, true);
    }
    if (which == DeviceSwitch::TransparentBridge)
        LOG_INFO("SendPacketMutilcast KAVRO_APTransparentBridgeRequest data_len:%d, count:%d)", int(block.size()),
                 int(selection.size()));
    else
        LOG_INFO("SendPacketMutilcast KAVRO_APTdMaenRequest data_len:%d, count:%d", int(block.size()),
                 int(selection.size()));
}
