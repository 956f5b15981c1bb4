// The wireless tab: radio, SSID and security as the tab shows them, how its lists follow a choice,
// and the collect that checks them and builds the wireless request (type 4).
#pragma once

#include <optional>
#include <string>

#include "protocol/config_info.h"
#include "requests/config_send_area.h"
#include "requests/validation_checks.h"
#include "requests/wireless_lists.h"
#include "requests/wireless_security.h"

// What the tab shows and the user edits. The radio values are the codes of the items selected in the
// lists, which WirelessTabChoices builds from these same values.
struct wireless_tab_input
{
    wireless_device device; // what the lists are built for; the record's, fixed while the tab is open
    std::u16string ssid;
    bool ssid_hide = false;
    bool dfs = false; // the DFS box (DFS models only)
    int network_mode = 0;
    int bandwidth = 0;
    std::optional<int> country; // country table index; nothing when the table lacks the device's country
    int channel = 0;
    std::optional<int> expand_channel; // 0 lower, 1 upper; nothing while the extension list is empty
    std::u16string tx_power;
    wireless_security_input security;

    bool operator==(const wireless_tab_input&) const = default;
};

wireless_tab_input WirelessTabInputFromRecord(const ap_info_stu& record);

// Every list of the tab for what it now shows.
struct wireless_choices
{
    choice_list network_modes;
    choice_list bandwidths;
    choice_list countries;
    choice_list channels;
    choice_list extension_channels;
    choice_list security_modes;
};

wireless_choices WirelessTabChoices(const wireless_device& device, const wireless_tab_input& input);

// The lists a choice filled anew (and whose values it set to the item now selected), for the window
// to show again.
struct wireless_refill
{
    bool bandwidths = false;
    bool channels = false;
    bool extension_channels = false;

    bool operator==(const wireless_refill&) const = default;
};

// The user's choices. A refilled channel list keeps the current channel while it is offered; a
// refilled extension list selects its first item.
wireless_refill ChooseCountry(const wireless_device& device, wireless_tab_input& input, int country);
wireless_refill ChooseChannel(const wireless_device& device, wireless_tab_input& input, int channel);
wireless_refill ChooseNetworkMode(const wireless_device& device, wireless_tab_input& input, int networkMode);
wireless_refill ChooseBandwidth(const wireless_device& device, wireless_tab_input& input, int bandwidth);
wireless_refill ChooseDfs(const wireless_device& device, wireless_tab_input& input, bool checked);

// The SSID, power and security checks, then the 328-byte payload from the record's wireless block
// with what the tab shows, the 14-byte extension (wl_dfs for the DFS models), and the changed flag.
ValidationResult CollectWirelessTab(const ap_info_stu& record, const wireless_tab_input& input, config_send_area& area);

// Byte 12 of the wireless extension, which has the layout of the record's last 14 bytes.
constexpr size_t kWirelessExtensionDfsByte = 12;
