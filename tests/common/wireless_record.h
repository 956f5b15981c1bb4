// A device's wireless block as the wireless tab's collect writes it back, so an untouched tab sends
// nothing.
#pragma once

#include <cstdint>
#include <cstring>

#include "protocol/config_info.h"

// An access point of the model on 2.4 GHz (11b/g/n, 40 MHz, channel 6 with the upper extension
// channel) or 5 GHz (11a/n, 20 MHz, channel 36), in the United States, secured with WPA2-PSK.
inline void SetWirelessBlock(ap_info_stu& device, int apType, bool fiveGhz)
{
    device.ap_type = static_cast<uint16_t>(apType);
    ap_config_info& c = device.config;
    c.ap_type = static_cast<uint16_t>(apType);
    c.work_mode = 1;
    c.rf_count = 1;
    c.rf_en = 1;
    c.rf_type = fiveGhz ? 1 : 0;
    c.country_code = 1; // US
    c.network_mode = fiveGhz ? 1 : 4;
    c.bandwidth = fiveGhz ? 0 : 1;
    c.channel = fiveGhz ? 36 : 6;
    c.expand_channel = fiveGhz ? 0 : 1;
    c.tx_power = 20;
    c.tx_power_min = 1;
    c.tx_power_max = 27;
    c.unread_111[0] = 0x5a; // bytes the tool never reads go back as they came
    c.ssid_rf_type = c.rf_type;
    c.ssid_id = 0;
    c.ssid_hide = 0;
    const uint8_t ssidMac[] = {0x02, 0, 0, 0, 0, 0x07};
    std::memcpy(c.ssid_mac, ssidMac, 6);
    c.ssid.Assign("Orchard-Link");
    c.secure_mode = 3;
    c.wpapsk_auth_type = 0;
    c.wpapsk_key_value.Assign("fieldpass123");
    c.wpapsk_key_time = 3600;
    c.wep_auth_type = 1;
    c.wep_key_index = 3;
    c.wep_key_type0 = 0;
    c.wep_key_value0.Assign("abcde");
    c.wep_key_type2 = 1;
    c.wep_key_value2.Assign("0123456789");
    const uint8_t radius[] = {10, 0, 0, 5};
    std::memcpy(c.wpa_radius_ip, radius, 4);
    c.wpa_radius_port = 1812;
    c.wpa_auth_type = 2;
    c.wpa_key.Assign("radius-secret");
    c.wpa_key_time = 0;
    c.ssid_count = 1;
    c.unread_427 = 0xa5;
}
