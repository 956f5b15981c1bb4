#include "requests/bridge_fields.h"

#include <algorithm>
#include <array>

#include "protocol/model_table.h"
#include "requests/choice_pick.h"
#include "support/text_convert.h"

namespace
{

using Refusal = std::optional<std::string>;

struct field_row
{
    std::string_view name;
    std::optional<SecurityControls> owner; // a security field: the controls that show it
    Refusal (*set)(const bridge_device& device, bridge_security_input& input, std::string_view value);
};

Refusal SetSsid(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    input.ssid = LocalToWide(value);
    return std::nullopt;
}

Refusal SetBandwidth(const bridge_device& device, bridge_security_input& input, std::string_view value)
{
    if (!ShowsBridgeBandwidth(device.radio.apType))
        return "the bridge wizard shows no bandwidth list for model " + std::to_string(device.radio.apType);
    int code = 0;
    if (Refusal refusal = PickChoice(value, BridgeSecurityChoices(device, input).bandwidths, code))
        return refusal;
    ChooseBridgeBandwidth(device, input, code);
    return std::nullopt;
}

Refusal SetChannel(const bridge_device& device, bridge_security_input& input, std::string_view value)
{
    return PickChoice(value, BridgeSecurityChoices(device, input).channels, input.channel);
}

Refusal SetSecureMode(const bridge_device& device, bridge_security_input& input, std::string_view value)
{
    int code = 0;
    if (Refusal refusal = PickChoice(value, BridgeSecurityModeChoices(device.radio.apType, -1), code))
        return refusal;
    ChooseBridgeSecurityMode(input, code);
    return std::nullopt;
}

Refusal SetPskCipher(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    choice_list ciphers{{{kCipherAes, "AES"}, {kCipherTkip, "TKIP"}, {kCipherTkipAndAes, "TKIP&AES"}}, std::nullopt};
    const security_mode_entry& mode = SecurityModeTable().at(static_cast<size_t>(input.security.mode.value_or(0)));
    if (!mode.offersBothCiphers)
        ciphers.items.pop_back();
    int code = 0;
    if (Refusal refusal = PickChoice(value, ciphers, code))
        return refusal;
    input.security.psk_cipher = code;
    return std::nullopt;
}

Refusal SetPskKey(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    input.security.psk_key = LocalToWide(value);
    return std::nullopt;
}

Refusal SetWepAuth(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    return PickChoice(value, WepEncryptionChoices(-1), input.security.wep_auth);
}

Refusal SetWepIndex(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    return PickChoice(value, WepDefaultKeyChoices(-1), input.security.wep_default_key);
}

template <size_t K>
Refusal SetWepKeyType(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    return PickChoice(value, WepKeyTypeChoices(-1), input.security.wep_keys[K].type);
}

template <size_t K>
Refusal SetWepKey(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    input.security.wep_keys[K].text = LocalToWide(value);
    return std::nullopt;
}

constexpr auto kPsk = SecurityControls::PreSharedKey;
constexpr auto kWep = SecurityControls::Wep;

const std::array<field_row, 16> kFields = {{
    {"bandwidth", std::nullopt, SetBandwidth},
    {"channel", std::nullopt, SetChannel},
    {"ssid", std::nullopt, SetSsid},
    {"secure_mode", std::nullopt, SetSecureMode},
    {"wpapsk_auth_type", kPsk, SetPskCipher},
    {"wpapsk_key_value", kPsk, SetPskKey},
    {"wep_auth_type", kWep, SetWepAuth},
    {"wep_key_index", kWep, SetWepIndex},
    {"wep_key_type0", kWep, SetWepKeyType<0>},
    {"wep_key_type1", kWep, SetWepKeyType<1>},
    {"wep_key_type2", kWep, SetWepKeyType<2>},
    {"wep_key_type3", kWep, SetWepKeyType<3>},
    {"wep_key_value0", kWep, SetWepKey<0>},
    {"wep_key_value1", kWep, SetWepKey<1>},
    {"wep_key_value2", kWep, SetWepKey<2>},
    {"wep_key_value3", kWep, SetWepKey<3>},
}};

const std::array<std::string_view, kFields.size()> kFieldNames = []
{
    std::array<std::string_view, kFields.size()> names;
    std::transform(kFields.begin(), kFields.end(), names.begin(), [](const field_row& row) { return row.name; });
    return names;
}();

const field_row* FindRow(std::string_view name)
{
    for (const field_row& row : kFields)
        if (row.name == name)
            return &row;
    return nullptr;
}

} // namespace

std::span<const std::string_view> BridgeSecurityFieldNames()
{
    return kFieldNames;
}

bool IsBridgeSecurityField(std::string_view name)
{
    return FindRow(name) != nullptr;
}

std::optional<std::string> SetBridgeSecurityField(const bridge_device& device, bridge_security_input& input,
                                                  std::string_view name, std::string_view value)
{
    const field_row* row = FindRow(name);
    if (!row)
        return "no field of the bridge wizard";
    if (row->owner)
    {
        const int mode = input.security.mode.value_or(0);
        const security_mode_entry& entry = SecurityModeTable().at(static_cast<size_t>(mode));
        if (entry.controls != *row->owner)
            return "not used with secure_mode " + std::to_string(mode) + " (" + std::string(entry.text) + ")";
    }
    return row->set(device, input, value);
}
