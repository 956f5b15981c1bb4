// The radio lists of the wireless tab: network modes, bandwidths, countries, channels and extension
// channels, each with the item to select, and which inputs a device's work mode leaves enabled.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "protocol/config_info.h"
#include "requests/choice_list.h"

// What the lists depend on besides the tab's own selections; fixed while the tab is open.
struct wireless_device
{
    int apType = 0;
    bool fiveGhz = false; // rf_type other than 0; the tab never changes the band
    int workMode = 0;

    bool operator==(const wireless_device&) const = default;
};

wireless_device WirelessDeviceOf(const ap_info_stu& record);

// The band's modes for the model; selects networkMode, or the third item when it is not offered.
choice_list NetworkModeChoices(const wireless_device& device, int networkMode);

// The bandwidths for the band, model and network mode; selects bandwidth, or the first item.
choice_list BandwidthChoices(const wireless_device& device, int networkMode, int bandwidth);
// The same for the bridge wizard, whose list lacks "Auto" on some 5 GHz models.
choice_list BridgeBandwidthChoices(const wireless_device& device, int networkMode, int bandwidth);

// The 42 countries by their name keys; selects country, or nothing.
choice_list CountryChoices(std::optional<int> country);

// The channel list text that the model, country, band and bandwidth draw the channels from (empty for
// an index the country table lacks).
std::string_view ChannelListText(int apType, int country, bool fiveGhz, int bandwidth);

// The channel numbers of a channel list text, in order; an "l" or "u" after a number is dropped.
std::vector<int> ReadChannelList(std::string_view text);

// Whether a channel of the country's list is offered: the "Test" country offers nearly all; other
// countries never 52 to 64, and 100 to 144 only to the DFS models with the DFS box checked.
bool IsChannelOffered(int channel, int apType, int country, bool dfs);
// The same for the bridge wizard, whose "Test" country also leaves 120, 124 and 128 out for the DFS
// models.
bool IsBridgeChannelOffered(int channel, int apType, int country, bool dfs);

// The offered channels ("Auto" for 0); selects channel, or the first item. Without a country the list
// holds only the current channel, so a device whose country the table lacks keeps its channel.
choice_list ChannelChoices(const wireless_device& device, std::optional<int> country, int bandwidth, int channel,
                           bool dfs);
// The bridge wizard's channel list by its own rules, built the same way.
choice_list BridgeChannelChoices(const wireless_device& device, std::optional<int> country, int bandwidth, int channel,
                                 bool dfs);

// The highest 2.4 GHz channel of any country, which an extension channel may reach when the tab has
// no country to tell.
constexpr int kHighest24GhzChannel = 13;

// The highest channel of a channel list: an extension channel must not pass it.
int HighestChannelOf(const choice_list& channels);

// The 40 MHz partner of a 2.4 GHz channel: its lower neighbour (data 0) and its upper one (data 1),
// where they exist. Filled only for 11b/g/n at a bandwidth other than 20 MHz and a channel other than
// "Auto"; otherwise empty and disabled. Selects the item whose data is expandChannel (so 0 the lower
// and 1 the upper), or the first item.
choice_list ExtensionChannelChoices(bool fiveGhz, int networkMode, int bandwidth, int channel, int highestChannel,
                                    std::optional<int> expandChannel);

// What a work mode leaves the user to change, and which choices refill the channels.
struct work_mode_rule
{
    int workMode = 0;
    std::string_view name;                 // in English, for the command line's messages
    bool inputsEnabled = true;             // every input of the tab but the power field
    bool countryAndChannelsEnabled = true; // the country, channel and extension channel lists
    bool networkModeRefillsChannels = true;
    bool bandwidthRefillsChannels = true;
};

const work_mode_rule& WorkModeRuleOf(int workMode);

// Which controls of the tab are enabled (and for the DFS box, shown) for the device.
struct wireless_enabling
{
    bool inputs = true;             // SSID, hide box, network mode, bandwidth, security
    bool countryAndChannels = true; // the extension list only while it is filled, too
    bool txPower = true;
    bool dfsShown = false;
    bool dfsEnabled = false;
};

wireless_enabling WirelessEnabling(const wireless_device& device);
