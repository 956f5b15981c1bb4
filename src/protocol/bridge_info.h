// The bridge request (message type 7): the 328-byte record that turns a device into a station of an
// access point it surveyed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/config_info.h"
#include "protocol/wire_types.h"

struct config_bridge
{
    // Security block (0 to 303).
    uint8_t work_mode; // always 2, station
    uint8_t ap_mac[6]; // the access point's
    uint8_t channel;   // 0: automatic
    ap_text_field<32> ssid;
    uint8_t unused_41;
    // 42 to 303 have the layout of the device record's security fields, secure_mode to wpa_key_time.
    uint8_t secure_mode;
    uint8_t wpapsk_auth_type;
    ap_text_field<64> wpapsk_key_value;
    le_u32 wpapsk_key_time;
    uint8_t wep_auth_type;
    uint8_t wep_key_index; // 0 to 3 here, where the device record counts 1 to 4
    uint8_t wep_key_type0;
    ap_text_field<26> wep_key_value0;
    uint8_t wep_key_type1;
    ap_text_field<26> wep_key_value1;
    uint8_t wep_key_type2;
    ap_text_field<26> wep_key_value2;
    uint8_t wep_key_type3;
    ap_text_field<26> wep_key_value3;
    uint8_t unused_227;
    uint8_t wpa_radius_ip[4];
    le_u16 wpa_radius_port;
    uint8_t wpa_auth_type;
    ap_text_field<64> wpa_key;
    le_u32 wpa_key_time;

    // IP block (304 to 325): the device record's, with 0 in its last byte.
    uint8_t ip_mode;
    uint8_t ip[4];
    uint8_t ip_mask[4];
    uint8_t ip_gateway[4];
    uint8_t ip_dns1[4];
    uint8_t ip_dns2[4];
    uint8_t ip_unused_325;

    // What the device expects here is not known; the tool always sends 0.
    uint8_t unassigned_326;
    uint8_t padding_327;
};

constexpr size_t kConfigBridgeSize = 328;
constexpr size_t kBridgeSecurityBlockSize = 304;
constexpr size_t kBridgeIpBlockOffset = 304;
constexpr size_t kBridgeIpBlockSize = 22;
constexpr uint8_t kBridgeStationMode = 2;

// clang-format off
static_assert(sizeof(config_bridge) == kConfigBridgeSize && alignof(config_bridge) == 1);
static_assert(offsetof(config_bridge, ap_mac) == 1);
static_assert(offsetof(config_bridge, channel) == 7);
static_assert(offsetof(config_bridge, ssid) == 8);
static_assert(offsetof(config_bridge, unused_41) == 41);
static_assert(offsetof(config_bridge, secure_mode) == 42);
static_assert(offsetof(config_bridge, wpapsk_auth_type) == 43);
static_assert(offsetof(config_bridge, wpapsk_key_value) == 44);
static_assert(offsetof(config_bridge, wpapsk_key_time) == 109);
static_assert(offsetof(config_bridge, wep_auth_type) == 113);
static_assert(offsetof(config_bridge, wep_key_index) == 114);
static_assert(offsetof(config_bridge, wep_key_type0) == 115);
static_assert(offsetof(config_bridge, wep_key_value0) == 116);
static_assert(offsetof(config_bridge, wep_key_type1) == 143);
static_assert(offsetof(config_bridge, wep_key_type3) == 199);
static_assert(offsetof(config_bridge, unused_227) == 227);
static_assert(offsetof(config_bridge, wpa_radius_ip) == 228);
static_assert(offsetof(config_bridge, wpa_radius_port) == 232);
static_assert(offsetof(config_bridge, wpa_auth_type) == 234);
static_assert(offsetof(config_bridge, wpa_key) == 235);
static_assert(offsetof(config_bridge, wpa_key_time) == 300);
static_assert(offsetof(config_bridge, ip_mode) == kBridgeIpBlockOffset);
static_assert(offsetof(config_bridge, ip) == 305);
static_assert(offsetof(config_bridge, ip_dns2) == 321);
static_assert(offsetof(config_bridge, ip_unused_325) == 325);
static_assert(offsetof(config_bridge, unassigned_326) == 326);
static_assert(offsetof(config_bridge, padding_327) == 327);
static_assert(kBridgeIpBlockOffset + kBridgeIpBlockSize == offsetof(config_bridge, unassigned_326));
// The security fields are the device record's, byte for byte.
static_assert(offsetof(config_bridge, wpa_key_time) - offsetof(config_bridge, secure_mode) ==
              offsetof(ap_config_info, wpa_key_time) - offsetof(ap_config_info, secure_mode));
static_assert(offsetof(config_bridge, ip_mode) - offsetof(config_bridge, secure_mode) ==
              offsetof(ap_config_info, ssid_count) - offsetof(ap_config_info, secure_mode));
static_assert(kBridgeIpBlockSize == kConfigIpBlock.size);
// clang-format on
