/*
 * Drives the bridge wizard's security and IP pages and packs them into a config_bridge request.
 * OpenBridgeSecurity seeds the input from a surveyed access point. The Choose functions keep
 * dependent fields in step: a bandwidth refills the channel, and a mode sets the security
 * controls. BridgeSecurityChoices rebuilds the lists from the input whenever asked.
 * CollectBridgeSecurity and CollectBridgeIp each clear their own block, run the checks, and fill
 * the block only when the checks pass. BridgeRequest then re-encodes the SSID, which the security
 * block holds in the locale's codeset, as UTF-8 for sending.
 */
#include "requests/bridge_settings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "protocol/model_table.h"
#include "requests/wireless_countries.h"
#include "support/log.h"
#include "support/text_convert.h"
#include "support/validation_rules.h"

namespace
{

// The security a survey code preselects: the mode's item, the cipher button ticked (none: as it
// was), and for WEP the authentication.
struct survey_security_preset
{
    // The code a survey reports for an access point, matched against ap.secure_mode.
    int surveyCode;
    int mode;
    std::optional<int> cipher;
    std::optional<int> wepAuth;
};

// The WEP authentication item that the initial page selects.
constexpr int kWepOpen = 0;

// Code 10 ticks TKIP-and-AES, which WPA-PSK does not offer, so its mode rule ticks AES instead.
constexpr survey_security_preset kSurveyPresets[] = {
    {1, 1, std::nullopt, kWepOpen},          {2, 2, kCipherAes, std::nullopt},
    {3, 2, kCipherTkip, std::nullopt},       {4, 3, kCipherAes, std::nullopt},
    {5, 3, kCipherTkip, std::nullopt},       {6, 3, kCipherTkipAndAes, std::nullopt},
    {7, 4, kCipherAes, std::nullopt},        {8, 4, kCipherTkip, std::nullopt},
    {9, 4, kCipherTkipAndAes, std::nullopt}, {10, 2, kCipherTkipAndAes, std::nullopt},
};

// Every other code, and a code whose mode the model's list lacks (WEP on most models).
constexpr survey_security_preset kNoSecurityPreset = {0, 0, std::nullopt, std::nullopt};

// The first preset with the code wins. A code whose mode the model's list lacks falls back to mode
// 0 with no cipher or WEP change, as an unknown code does.
const survey_security_preset& PresetFor(int surveyCode, const choice_list& modes)
{
    for (const survey_security_preset& preset : kSurveyPresets)
        if (preset.surveyCode == surveyCode)
            return modes.Offers(preset.mode) ? preset : kNoSecurityPreset;
    return kNoSecurityPreset;
}

// Rebuilds the channel list for channelBandwidth with the access point's channel as the wanted
// selection. If the list selects nothing, apChannel is kept anyway.
void RefillChannels(const bridge_device& device, bridge_security_input& input)
{
    input.channel =
        BridgeChannelChoices(device.radio, device.country, input.channelBandwidth, input.apChannel, device.dfs)
            .SelectedCode()
            .value_or(input.apChannel);
}

// The text in the locale's codeset, whole characters up to limit bytes.
std::string LocalTextCut(std::u16string_view text, size_t limit)
{
    std::string local = WideToLocal(text);
    while (local.size() > limit && !text.empty())
    {
        // Drops one UTF-16 unit at a time, or two when the last one is a low surrogate, so no half
        // pair is ever converted. Each step reconverts the whole remaining text.
        const bool pair = text.size() >= 2 && text.back() >= 0xdc00 && text.back() <= 0xdfff;
        text.remove_suffix(pair ? 2 : 1);
        local = WideToLocal(text);
    }
    return local;
}

// An empty text becomes all-zero bytes; any other text that does not parse gives nothing.
std::optional<AddressBytes> FieldBytes(std::string_view text)
{
    if (text.empty())
        return AddressBytes{};
    return ParseAddressText(text);
}

// Clears kBridgeSecurityBlockSize bytes from the start of the struct, which the header places at
// bytes 0 to 303.
void ClearSecurityBlock(config_bridge& bridge)
{
    std::memset(&bridge, 0, kBridgeSecurityBlockSize);
}

// The IP block starts at ip_mode and runs kBridgeIpBlockSize bytes.
void ClearIpBlock(config_bridge& bridge)
{
    std::memset(&bridge.ip_mode, 0, kBridgeIpBlockSize);
}

} // namespace

// dfs is true only when wl_dfs is exactly 1. The country stays empty when its code slot has no
// match.
bridge_device BridgeDeviceOf(const ap_info_stu& record)
{
    const ap_config_info& c = record.config;
    bridge_device device;
    device.radio = WirelessDeviceOf(record);
    device.country = CountryForCodeSlot(c.country_code);
    device.networkMode = c.network_mode;
    device.bandwidth = c.bandwidth;
    device.dfs = c.wl_dfs == 1;
    return device;
}

bridge_security_input InitialBridgeSecurityInput()
{
    bridge_security_input input;
    input.security.mode = 0;
    input.security.psk_cipher = kCipherAes;
    input.security.psk_interval.assign(1, u'0');
    input.security.wep_auth = kWepOpen;
    input.security.wep_default_key = 1;
    return input;
}

void OpenBridgeSecurity(const bridge_device& device, const config_otherwl_basic& ap, bridge_security_input& input)
{
    input.ssid = LocalToWide(ap.ssid.View());
    input.apChannel = ap.channel;
    input.channelBandwidth = device.bandwidth;
    // The channel is refilled for the device's own bandwidth before the bandwidth list is read, as
    // the page does it.
    RefillChannels(device, input);
    // If the bandwidth list selects nothing, the access point's own bandwidth is kept.
    input.bandwidth =
        BridgeBandwidthChoices(device.radio, device.networkMode, ap.bandwidth).SelectedCode().value_or(ap.bandwidth);

    const choice_list modes = BridgeSecurityModeChoices(device.radio.apType, -1);
    const survey_security_preset& preset = PresetFor(ap.secure_mode, modes);
    // The cipher and WEP authentication change only when the preset names them; otherwise earlier
    // values stay.
    if (preset.cipher)
        input.security.psk_cipher = preset.cipher;
    if (preset.wepAuth)
        input.security.wep_auth = *preset.wepAuth;
    // The mode is applied after the cipher so the mode's own rule has the last word. Code 10, for
    // example, asks for TKIP-and-AES under WPA-PSK and ends up with AES.
    ChooseBridgeSecurityMode(input, preset.mode);
}

bridge_security_choices BridgeSecurityChoices(const bridge_device& device, const bridge_security_input& input)
{
    bridge_security_choices choices;
    // The channel list is built for channelBandwidth, not bandwidth, with the current channel
    // selected.
    choices.channels =
        BridgeChannelChoices(device.radio, device.country, input.channelBandwidth, input.channel, device.dfs);
    choices.bandwidths = BridgeBandwidthChoices(device.radio, device.networkMode, input.bandwidth);
    // A disabled bandwidth list is hidden, but its items are still built.
    choices.bandwidths.enabled = ShowsBridgeBandwidth(device.radio.apType);
    choices.security_modes = BridgeSecurityModeChoices(device.radio.apType, input.security.mode.value_or(-1));
    return choices;
}

void ChooseBridgeBandwidth(const bridge_device& device, bridge_security_input& input, int bandwidth)
{
    input.bandwidth = bandwidth;
    input.channelBandwidth = bandwidth;
    RefillChannels(device, input);
}

std::optional<security_view> ChooseBridgeSecurityMode(bridge_security_input& input, int mode)
{
    input.security.mode = mode;
    return ShowSecurityForMode(mode, input.security);
}

ValidationResult CheckBridgeSecurity(int apType, const bridge_security_input& input)
{
    // The SSID check runs before the key checks, and its failure wins.
    if (ValidationResult failure = CheckBridgeSsid(input.ssid, apType))
        return failure;
    const std::optional<int> mode = input.security.mode;
    // A mode that is unset or outside the mode table passes with no key check.
    if (!mode || *mode < 0 || static_cast<size_t>(*mode) >= SecurityModeTable().size())
        return std::nullopt;
    const wireless_security_input& security = input.security;
    switch (SecurityModeTable()[static_cast<size_t>(*mode)].controls)
    {
    case SecurityControls::Wep:
    {
        // The four keys are copied into the checker's form and checked under the bridge's WEP
        // rules together with the default key.
        std::array<WepKeyInput, 4> keys;
        for (size_t k = 0; k < keys.size(); ++k)
            keys[k] = {security.wep_keys[k].text, security.wep_keys[k].type};
        return CheckWepKeys(keys, security.wep_default_key, kBridgeWepChecks);
    }
    case SecurityControls::PreSharedKey:
        return CheckPreSharedKey(security.psk_key, security.psk_interval);
    // These control groups have no key to check.
    case SecurityControls::None:
    case SecurityControls::Radius:
        break;
    }
    return std::nullopt;
}

void FillBridgeSecurityBlock(const config_otherwl_basic& ap, const bridge_security_input& input, config_bridge& bridge)
{
    // Cleared first, so every byte this function does not write stays 0.
    ClearSecurityBlock(bridge);
    bridge.work_mode = kBridgeStationMode;
    std::memcpy(bridge.ap_mac, ap.mac, sizeof(bridge.ap_mac));
    bridge.channel = static_cast<uint8_t>(input.channel);
    // The SSID stays in the locale's codeset here, cut on whole characters to kNameByteLimit
    // bytes.
    bridge.ssid.Assign(LocalTextCut(input.ssid, kNameByteLimit));

    // The mode's fields as the wireless tab writes them, into a record whose security fields are all 0,
    // so that the fields of the other modes stay 0.
    ap_config_info fields;
    std::memset(&fields, 0, sizeof(fields));
    WriteSecurity(input.security, fields);
    // The span is every byte of ap_config_info from secure_mode up to, but not including,
    // ssid_count. It is written into the bridge starting at its secure_mode.
    constexpr size_t kFieldsSize = offsetof(ap_config_info, ssid_count) - offsetof(ap_config_info, secure_mode);
    std::memcpy(&bridge.secure_mode, &fields.secure_mode, kFieldsSize);
    // The request counts the default key from 0.
    if (bridge.secure_mode == 1 && bridge.wep_key_index > 0)
        bridge.wep_key_index = static_cast<uint8_t>(bridge.wep_key_index - 1);
}

ValidationResult CollectBridgeSecurity(int apType, const config_otherwl_basic& ap, const bridge_security_input& input,
                                       config_bridge& bridge)
{
    // Clearing before the checks leaves the block all 0 on a failure; FillBridgeSecurityBlock
    // clears it again on success.
    ClearSecurityBlock(bridge);
    if (ValidationResult failure = CheckBridgeSecurity(apType, input))
        return failure;
    FillBridgeSecurityBlock(ap, input, bridge);
    return std::nullopt;
}

ValidationResult CollectBridgeIp(const ap_info_stu& record, const ip_tab_input& input, const DeviceIpList& deviceIps,
                                 config_bridge& bridge)
{
    // Cleared before the checks, so a failure leaves the IP block all 0.
    ClearIpBlock(bridge);
    if (ValidationResult failure = CheckIpSettings(input.ip, input.mask, input.gateway, input.dns1, input.dns2))
        return failure;
    // The device's current address as dotted text, taken from the record's four ip bytes for the
    // in-use check.
    const std::string currentIp = IpBytesToText(std::span<const uint8_t, 4>(record.config.ip, 4));
    if (ValidationResult failure = CheckAddressNotInUse(input.ip, currentIp, deviceIps))
        return failure;
    bridge.ip_mode = 1;
    // The destination fields and the texts pair up by position, so both arrays must keep the same
    // order.
    uint8_t* fields[] = {bridge.ip, bridge.ip_mask, bridge.ip_gateway, bridge.ip_dns1, bridge.ip_dns2};
    const std::string_view texts[] = {input.ip, input.mask, input.gateway, input.dns1, input.dns2};
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        // The checks passed, so every text is an address or unset.
        const AddressBytes bytes = FieldBytes(texts[i]).value_or(AddressBytes{});
        std::copy(bytes.begin(), bytes.end(), fields[i]);
    }
    return std::nullopt;
}

// Copies both blocks and zeroes byte 326 and the padding. The SSID goes from the locale's codeset
// to UTF-16, then to UTF-8, cut to kNameByteLimit bytes.
config_bridge BridgeRequest(const config_bridge& blocks)
{
    config_bridge request = blocks;
    request.unassigned_326 = 0;
    request.padding_327 = 0;
    const std::u16string ssid = LocalToWide(blocks.ssid.View());
    request.ssid.Assign(WideToUtf8(CutToUtf8Bytes(ssid, kNameByteLimit)));
    return request;
}

// Returns whatever SendPacketMutilcast returns for the one request.
bool SendBridgeRequest(IRequestLink& link, const std::string& ip, const std::string& mac, const config_bridge& blocks)
{
    const config_bridge request = BridgeRequest(blocks);
    LOG_INFO("data struct is config_bridge");
    LOG_INFO("send date_len:%d, ip:%s, mac:%s, msg_type:KAVRO_APBridgeSetRequest", static_cast<int>(sizeof(request)),
             ip.c_str(), mac.c_str());
    return link.SendPacketMutilcast(ip, kMsgBridgeSet, &request, sizeof(request), mac, true);
}
