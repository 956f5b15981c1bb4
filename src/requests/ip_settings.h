// The IP tab: a device's five addresses and its name, as the tab shows them, checked and built into
// the IP request (type 3) and the name request (type 8).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/config_info.h"
#include "requests/config_send_area.h"
#include "requests/validation_checks.h"

// What the tab shows and the user edits: dotted address texts ("" or "0.0.0.0" for an empty field),
// and the name as typed.
struct ip_tab_input
{
    std::string ip;
    std::string mask;
    std::string gateway;
    std::string dns1;
    std::string dns2;
    std::u16string name;
};

// The device table's addresses, asked for only when an address changes.
using DeviceIpList = std::function<std::vector<std::string>()>;

ip_tab_input IpTabInputFromRecord(const ap_info_stu& record);

// An address that differs from the device's current one must not be the address of any stored device
// (compared as text, ignoring case). The device's own row holds its current address, so keeping the
// address always passes.
ValidationResult CheckAddressNotInUse(std::string_view address, std::string_view currentAddress,
                                      const DeviceIpList& deviceIps);

// Checks what changed and fills the IP and name payloads and flags of area. An unchanged IP block is
// neither checked nor sent (the record's ip_mode is set to 1 first, so a device reporting 0 does not
// count as changed); the name is always checked. The first failing check is returned, with the area
// left as far as it got.
ValidationResult CollectIpTab(ap_info_stu& record, const ip_tab_input& input, const DeviceIpList& deviceIps,
                              config_send_area& area);

// The name block of a name request for a name in the locale's codeset: UTF-8 on the wire when it
// holds a Chinese character, otherwise its bytes unchanged; at most 32 bytes.
ap_text_field<32> DeviceNameRequest(std::string_view localName);
