// The wireless tab: radio, SSID and security, built into the wireless request (type 4). Its fields
// arrive with the wireless settings; until then it shows nothing and changes nothing.
#pragma once

#include "protocol/config_info.h"
#include "requests/config_send_area.h"
#include "requests/validation_checks.h"

struct wireless_tab_input
{
};

wireless_tab_input WirelessTabInputFromRecord(const ap_info_stu& record);

ValidationResult CollectWirelessTab(const ap_info_stu& record, const wireless_tab_input& input, config_send_area& area);
