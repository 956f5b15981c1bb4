/*
 * Keeps the wireless tab's radio lists consistent with each other and turns the tab into the
 * wireless request. WirelessTabInputFromRecord seeds the input from a device record, resolving
 * network mode, bandwidth, channel and extension channel in that order so each selection is valid
 * for the ones before it. The Choose functions each change one value, rebuild the lists that
 * depend on it and report which lists the window must redraw. WirelessTabChoices rebuilds every
 * list from the current input for display, and CollectWirelessTab validates the input and writes
 * the payload, extension and changed flag into the send area.
 */
#include "requests/wireless_settings.h"

#include <algorithm>
#include <cstring>

#include "protocol/model_table.h"
#include "requests/wireless_countries.h"
#include "support/text_convert.h"
#include "support/validation_rules.h"

namespace
{

// The network mode and bandwidth whose extension channel the request carries; every other
// combination sends 2 on 2.4 GHz.
constexpr int kNetworkModeBgn = 4;
constexpr int kBandwidth40 = 1;
constexpr uint8_t kNoExtensionChannel = 2;

// Builds the channel list for the current country, bandwidth and DFS box, with input.channel as
// the item to select.
choice_list ChannelsFor(const wireless_device& device, const wireless_tab_input& input)
{
    return ChannelChoices(device, input.country, input.bandwidth, input.channel, input.dfs);
}

choice_list ExtensionChannelsFor(const wireless_device& device, const wireless_tab_input& input,
                                 const choice_list& channels, std::optional<int> select)
{
    // Without a known country, the channel list cannot bound the extension choices, so the 2.4 GHz
    // ceiling kHighest24GhzChannel is used as the highest channel.
    const int highest = input.country ? HighestChannelOf(channels) : kHighest24GhzChannel;
    return ExtensionChannelChoices(device.fiveGhz, input.network_mode, input.bandwidth, input.channel, highest, select);
}

void RefillChannels(const wireless_device& device, wireless_tab_input& input)
{
    // When the rebuilt list yields no selected code, the channel keeps its previous value rather
    // than becoming empty.
    input.channel = ChannelsFor(device, input).SelectedCode().value_or(input.channel);
}

// Selects the item whose data is select, or the first.
void RefillExtensionChannels(const wireless_device& device, wireless_tab_input& input,
                             std::optional<int> select = std::nullopt)
{
    input.expand_channel = ExtensionChannelsFor(device, input, ChannelsFor(device, input), select).SelectedCode();
}

// Picks the extension byte for the request. 5 GHz radios send the record's value back unchanged.
// On 2.4 GHz, only mode 4 at bandwidth 1 with a nonzero channel and a selected extension sends the
// selection, so switching to bandwidth 0 or to channel 0 sends 2.
uint8_t ExpandChannelToSend(const wireless_device& device, const wireless_tab_input& input, uint8_t recorded)
{
    if (device.fiveGhz)
        return recorded;
    if (input.network_mode == kNetworkModeBgn && input.bandwidth == kBandwidth40 && input.channel != 0 &&
        input.expand_channel)
        return static_cast<uint8_t>(*input.expand_channel);
    return kNoExtensionChannel;
}

} // namespace

wireless_tab_input WirelessTabInputFromRecord(const ap_info_stu& record)
{
    const ap_config_info& c = record.config;
    const wireless_device device = WirelessDeviceOf(record);
    wireless_tab_input input;
    input.device = device;
    input.ssid = LocalToWide(c.ssid.View());
    input.ssid_hide = c.ssid_hide != 0;
    // The box is checked only on DFS models whose record has wl_dfs exactly 1.
    input.dfs = IsDfsType(device.apType) && c.wl_dfs == 1;
    // This is nothing when the record's slot maps to no country table entry; ExtensionChannelsFor
    // then uses the 2.4 GHz ceiling.
    input.country = CountryForCodeSlot(c.country_code);
    // Each list is built for what the lists before it selected, so the tab never shows a bandwidth or
    // channel of a mode it does not show.
    input.network_mode = NetworkModeChoices(device, c.network_mode).SelectedCode().value_or(c.network_mode);
    input.bandwidth = BandwidthChoices(device, input.network_mode, c.bandwidth).SelectedCode().value_or(c.bandwidth);
    // The record's channel is seeded before the refill so it survives when still offered. The
    // record's extension channel is passed as the item to select, unlike the Choose functions,
    // which select the first.
    input.channel = c.channel;
    RefillChannels(device, input);
    RefillExtensionChannels(device, input, c.expand_channel);
    // Power is edited as text and parsed back by CollectWirelessTab, e.g. 20 becomes "20".
    input.tx_power = LocalToWide(std::to_string(c.tx_power));
    input.security = SecurityInputFromRecord(record);
    return input;
}

// Builds the lists in the same dependency order as the record loader and reuses the channel list
// for the extension list. A security mode of nothing is passed as -1.
wireless_choices WirelessTabChoices(const wireless_device& device, const wireless_tab_input& input)
{
    wireless_choices choices;
    choices.network_modes = NetworkModeChoices(device, input.network_mode);
    choices.bandwidths = BandwidthChoices(device, input.network_mode, input.bandwidth);
    choices.countries = CountryChoices(input.country);
    choices.channels = ChannelsFor(device, input);
    choices.extension_channels = ExtensionChannelsFor(device, input, choices.channels, input.expand_channel);
    choices.security_modes = SecurityModeChoices(device.apType, input.security.mode.value_or(-1));
    return choices;
}

wireless_refill ChooseCountry(const wireless_device& device, wireless_tab_input& input, int country)
{
    input.country = country;
    RefillChannels(device, input);
    RefillExtensionChannels(device, input);
    // The flags are in field order: bandwidths, channels, extension channels.
    return {false, true, true};
}

wireless_refill ChooseChannel(const wireless_device& device, wireless_tab_input& input, int channel)
{
    input.channel = channel;
    RefillExtensionChannels(device, input);
    return {false, false, true};
}

wireless_refill ChooseNetworkMode(const wireless_device& device, wireless_tab_input& input, int networkMode)
{
    input.network_mode = networkMode;
    // Bandwidth is re-picked for the new mode first, keeping the current one when offered. The
    // device's work-mode rule then decides whether channels follow; when they don't, only
    // bandwidths is flagged.
    input.bandwidth = BandwidthChoices(device, networkMode, input.bandwidth).SelectedCode().value_or(input.bandwidth);
    if (!WorkModeRuleOf(device.workMode).networkModeRefillsChannels)
        return {true, false, false};
    RefillChannels(device, input);
    RefillExtensionChannels(device, input);
    return {true, true, true};
}

wireless_refill ChooseBandwidth(const wireless_device& device, wireless_tab_input& input, int bandwidth)
{
    input.bandwidth = bandwidth;
    // Work modes whose rule says no leave every list as it is and report nothing to redraw.
    if (!WorkModeRuleOf(device.workMode).bandwidthRefillsChannels)
        return {};
    RefillChannels(device, input);
    RefillExtensionChannels(device, input);
    return {false, true, true};
}

wireless_refill ChooseDfs(const wireless_device& device, wireless_tab_input& input, bool checked)
{
    input.dfs = checked;
    // Only the channel list is rebuilt; the extension list and expand_channel are left as they
    // are.
    RefillChannels(device, input);
    return {false, true, false};
}

ValidationResult CollectWirelessTab(const ap_info_stu& record, const wireless_tab_input& input, config_send_area& area)
{
    // The area is cleared first, so any failed check leaves zeroed buffers and wireless_changed
    // false.
    area.wireless_changed = false;
    area.wireless.fill(0);
    area.wireless_extension.fill(0);

    const wireless_device device = WirelessDeviceOf(record);
    // Works on a copy of the record, so fields the tab does not show, such as tx_power_min,
    // tx_power_max and rf_type, go out with their recorded values.
    ap_config_info c = record.config;
    if (ValidationResult failure = CheckSsid(input.ssid, device.apType))
        return failure;
    if (ValidationResult failure = CheckTxPower(input.tx_power, c.tx_power_min, c.tx_power_max))
        return failure;
    if (ValidationResult failure = CheckSecurity(input.security))
        return failure;

    c.rf_count = 1;
    c.rf_en = 1;
    // An unknown country leaves the record's country slot as it was.
    if (const std::optional<int> slot = input.country ? CodeSlotForCountry(*input.country) : std::nullopt)
        c.country_code = static_cast<uint8_t>(*slot);
    c.network_mode = static_cast<uint8_t>(input.network_mode);
    c.bandwidth = static_cast<uint8_t>(input.bandwidth);
    c.channel = static_cast<uint8_t>(input.channel);
    c.expand_channel = ExpandChannelToSend(device, input, c.expand_channel);
    // The power check keeps the number within the device's range.
    c.tx_power = static_cast<uint8_t>(ReadDecimalNumber(input.tx_power));
    c.ssid_rf_type = c.rf_type;
    c.ssid_id = 0;
    c.ssid_hide = input.ssid_hide ? 1 : 0;
    std::string ssid = WideToLocal(input.ssid);
    // The limit counts bytes of the local encoding, not characters.
    if (ssid.size() > kNameByteLimit)
        ssid.resize(kNameByteLimit);
    c.ssid.Assign(ssid);
    WriteSecurity(input.security, c);
    c.ssid_count = 1;

    // Serializes the edited copy's wireless block and copies it into the fixed-size area.
    const std::span<const uint8_t> payload = ConfigBlockBytes(c, kConfigWirelessBlock);
    std::copy(payload.begin(), payload.end(), area.wireless.begin());
    const bool dfsModel = IsDfsType(device.apType);
    if (dfsModel)
        area.wireless_extension[kWirelessExtensionDfsByte] = input.dfs ? 1 : 0;

    // The tab counts as changed when the serialized block differs from the record's, or, on DFS
    // models, when the DFS byte differs from wl_dfs.
    area.wireless_changed = ConfigBlockDiffers(c, record.config, kConfigWirelessBlock) ||
                            (dfsModel && area.wireless_extension[kWirelessExtensionDfsByte] != record.config.wl_dfs);
    // Success is an empty ValidationResult.
    return std::nullopt;
}
