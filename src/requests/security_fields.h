// The `set` fields of the pre-shared key and WEP controls, which the wireless tab and the bridge
// wizard both show: each set as the user would set its control, on the security input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "requests/wireless_security.h"

using SecurityFieldRefusal = std::optional<std::string>;
using SecurityFieldSetter = SecurityFieldRefusal (*)(wireless_security_input& security, std::string_view value);

// Why the mode does not use a field of the owner's controls, if it does not.
SecurityFieldRefusal RefuseUnlessModeShows(int mode, SecurityControls owner);

// The cipher buttons: "TKIP&AES" only where the chosen mode offers both ciphers.
SecurityFieldRefusal SetPskCipherField(wireless_security_input& security, std::string_view value);
SecurityFieldRefusal SetPskKeyField(wireless_security_input& security, std::string_view value);
SecurityFieldRefusal SetWepAuthField(wireless_security_input& security, std::string_view value);
SecurityFieldRefusal SetWepIndexField(wireless_security_input& security, std::string_view value);
SecurityFieldRefusal SetWepKeyTypeField(wireless_security_input& security, size_t key, std::string_view value);
SecurityFieldRefusal SetWepKeyField(wireless_security_input& security, size_t key, std::string_view value);

template <size_t K>
SecurityFieldRefusal SetWepKeyTypeField(wireless_security_input& security, std::string_view value)
{
    return SetWepKeyTypeField(security, K, value);
}

template <size_t K>
SecurityFieldRefusal SetWepKeyField(wireless_security_input& security, std::string_view value)
{
    return SetWepKeyField(security, K, value);
}
