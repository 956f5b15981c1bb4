// The bridge wizard's security page as the command line names its fields (the device table's
// columns), each set as the user would set it in the page: only values its lists offer, only in
// controls the chosen security mode shows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "requests/bridge_settings.h"

// The field names in the order to set them: a list before the lists it refills, the security mode
// before its fields.
std::span<const std::string_view> BridgeSecurityFieldNames();

bool IsBridgeSecurityField(std::string_view name);

// Sets the field to value (text in the locale's codeset, as `show --format json` prints it); the
// refusal in English, naming what the page would offer instead; the caller names the field.
std::optional<std::string> SetBridgeSecurityField(const bridge_device& device, bridge_security_input& input,
                                                  std::string_view name, std::string_view value);
