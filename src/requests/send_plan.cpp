/*
 * Turns a filled send area into an ordered list of requests and sends them to one device. Changed
 * blocks are copied out of the area, text fields are rewritten into the device's text form, and
 * model-specific extensions are appended. The IP request comes last and carries the address it
 * moves the device to, which SendPlan announces before sending it.
 */
#include "requests/send_plan.h"

#include <cstring>

#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "protocol/model_table.h"
#include "protocol/wire_types.h"
#include "support/operate_character.h"

namespace
{

// The SSID of a wireless payload: bytes 31 to 62, its length in byte 63.
constexpr size_t kWirelessSsidOffset = 31;

template <size_t N>
std::vector<uint8_t> Bytes(const std::array<uint8_t, N>& array)
{
    // The array is copied so that extensions can be appended and text rewritten without touching
    // the area.
    return {array.begin(), array.end()};
}

// A text field inside a payload, rewritten as the device expects its text.
template <size_t N>
void ToDeviceText(uint8_t* field)
{
    ap_text_field<N> text;
    // The raw payload bytes are read back into the field type, so they can be converted and then
    // written over the same bytes.
    std::memcpy(&text, field, sizeof(text));
    text.Assign(LocalTextToDevice(text.View()));
    std::memcpy(field, &text, sizeof(text));
}

} // namespace

std::vector<plan_request> BuildSendPlan(const config_send_area& area, int apType)
{
    std::vector<plan_request> plan;
    if (area.name_changed)
    {
        std::vector<uint8_t> name = Bytes(area.name);
        // The name block starts at byte 0 of its payload.
        ToDeviceText<32>(name.data());
        plan.push_back({kMsgDeviceName, std::move(name), {}});
    }
    if (area.wireless_changed)
    {
        std::vector<uint8_t> wireless = Bytes(area.wireless);
        ToDeviceText<32>(wireless.data() + kWirelessSsidOffset);
        if (IsDfsType(apType))
            wireless.insert(wireless.end(), area.wireless_extension.begin(), area.wireless_extension.end());
        plan.push_back({kMsgWirelessSet, std::move(wireless), {}});
    }
    if (area.reboot_changed)
        plan.push_back({kMsgRebootSchedule, Bytes(area.reboot), {}});
    if (area.vlan_changed)
    {
        std::vector<uint8_t> vlan = Bytes(area.vlan);
        // The VLAN extension is appended only for models for which IsVlanExtensionType is true.
        if (IsVlanExtensionType(apType))
            vlan.insert(vlan.end(), area.vlan_extension.begin(), area.vlan_extension.end());
        plan.push_back({kMsgVlan, std::move(vlan), {}});
    }
    if (area.ip_changed)
        plan.push_back({kMsgIpSet, Bytes(area.ip), IpBytesToText(std::span<const uint8_t, 4>(&area.ip[1], 4))});
    return plan;
}

void SendPlan(IRequestLink& link, const std::string& ip, const std::string& mac, const std::vector<plan_request>& plan,
              std::stop_token stop)
{
    for (const plan_request& request : plan)
    {
        // The stop is checked only between requests. A request already handed to the link goes out
        // in full.
        if (stop.stop_requested())
            return;
        if (!request.moves_to.empty())
            link.UpdateManageApIp(mac, ip, request.moves_to);
        link.SendPacketMutilcast(ip, request.msg_type, request.payload.data(), request.payload.size(), mac, true);
    }
}
