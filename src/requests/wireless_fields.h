// The wireless and security fields as the command line names them (the device table's columns),
// each set as the user would set it in the wireless tab: only values the tab's lists offer, only in
// controls that the device's work mode and security mode leave open.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "requests/wireless_settings.h"

// A refusal in English, naming what the tab would offer instead; the caller names the field.
using WirelessFieldRefusal = std::optional<std::string>;

// The field names in the order to set them: a list before the lists it refills, the security mode
// before its fields.
std::span<const std::string_view> WirelessFieldNames();

bool IsWirelessField(std::string_view name);

// Sets the field named name to value (text in the locale's codeset as `show --format json` prints it;
// country_code also takes the country's code text, "US"). Nothing when it was set.
WirelessFieldRefusal SetWirelessField(const wireless_device& device, wireless_tab_input& input, std::string_view name,
                                      std::string_view value);
