// The bridge wizard's security and IP pages as the window and the command line share them: what the
// security page shows for a surveyed access point, how its lists follow a choice, the checks of both
// pages, and the 328-byte bridge request (type 7) they fill.
#pragma once

#include <optional>
#include <string>

#include "protocol/bridge_info.h"
#include "protocol/config_info.h"
#include "protocol/survey_info.h"
#include "requests/choice_list.h"
#include "requests/ip_settings.h"
#include "requests/request_link.h"
#include "requests/validation_checks.h"
#include "requests/wireless_lists.h"
#include "requests/wireless_security.h"

// What the security page's lists are built for: the device's own values, fixed while the wizard is
// open.
struct bridge_device
{
    wireless_device radio;
    std::optional<int> country; // nothing when the country table lacks the device's country
    int networkMode = 0;
    int bandwidth = 0; // the device's own
    bool dfs = false;  // wl_dfs is 1
};

bridge_device BridgeDeviceOf(const ap_info_stu& record);

// What the security page shows and the user edits.
struct bridge_security_input
{
    std::u16string ssid;
    int bandwidth = 0;                // the bandwidth list's selection; it steers the channel list only
    int channelBandwidth = 0;         // what the channel list is built for: the device's own bandwidth at first
    int apChannel = 0;                // the access point's channel, kept selected when the bandwidth changes
    int channel = 0;                  // the channel list's selection
    wireless_security_input security; // modes 0 to 4; the hidden key update interval holds "0"

    bool operator==(const bridge_security_input&) const = default;
};

// The page as it is first created: AES ticked, the interval "0", WEP "Open" with "Key 1" and ASCII keys.
bridge_security_input InitialBridgeSecurityInput();

// Opens the page for an access point, as every "Next" from the survey list does: its SSID, its
// channel (in the list for the device's own bandwidth), its bandwidth, and the security its survey
// code names; the keys typed before stay.
void OpenBridgeSecurity(const bridge_device& device, const config_otherwl_basic& ap, bridge_security_input& input);

struct bridge_security_choices
{
    choice_list channels;
    choice_list bandwidths; // disabled: hidden with its label
    choice_list security_modes;
};

bridge_security_choices BridgeSecurityChoices(const bridge_device& device, const bridge_security_input& input);

// A bandwidth choice rebuilds the channel list, with the access point's channel selected if offered.
void ChooseBridgeBandwidth(const bridge_device& device, bridge_security_input& input, int bandwidth);
// The controls of a mode, as on the wireless tab (WPA-PSK ticks AES instead of TKIP-and-AES).
std::optional<security_view> ChooseBridgeSecurityMode(bridge_security_input& input, int mode);

// The security page's checks in their order: the SSID, then the chosen mode's keys.
ValidationResult CheckBridgeSecurity(int apType, const bridge_security_input& input);

// Bytes 0 to 303 from the page, cleared first: station mode, the access point's MAC, the channel, the
// SSID in the locale's codeset cut to 32 bytes, and the chosen mode's fields (the others 0).
void FillBridgeSecurityBlock(const config_otherwl_basic& ap, const bridge_security_input& input, config_bridge& bridge);

// The checks, then the fill; on a failure the block stays cleared.
ValidationResult CollectBridgeSecurity(int apType, const config_otherwl_basic& ap, const bridge_security_input& input,
                                       config_bridge& bridge);

// The IP page: the IP tab's checks, then the address-in-use check against the stored devices, then
// bytes 304 to 325 (IP mode 1, the five addresses, 0). On a failure the block stays cleared.
ValidationResult CollectBridgeIp(const ap_info_stu& record, const ip_tab_input& input, const DeviceIpList& deviceIps,
                                 config_bridge& bridge);

// The request as it leaves: the two blocks, byte 326 and the padding 0, and the SSID in UTF-8 (cut to
// 32 bytes on a character) with its length.
config_bridge BridgeRequest(const config_bridge& blocks);

// The bridge request built from the blocks (BridgeRequest) to the device at ip, retransmitted until
// answered; true when it left. What the wizard's bridge thread and `bridge` send.
bool SendBridgeRequest(IRequestLink& link, const std::string& ip, const std::string& mac, const config_bridge& blocks);
