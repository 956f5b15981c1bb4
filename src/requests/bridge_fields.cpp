/*
 * Maps the command line's field names onto setters of the bridge wizard's security input through
 * one table. Each row holds a name, the security controls that show the field (if any), and a
 * setter. SetBridgeSecurityField finds the row and refuses a security field that the current mode
 * does not show. Otherwise the row's setter takes the value, checked against the page's own lists
 * where it has one. Refusals are English texts, and an empty result means the value was applied.
 * The table's order is the order BridgeSecurityFieldNames lists the names in.
 */
#include "requests/bridge_fields.h"

#include <algorithm>
#include <array>

#include "protocol/model_table.h"
#include "requests/choice_pick.h"
#include "requests/security_fields.h"
#include "support/text_convert.h"

namespace
{

using Refusal = std::optional<std::string>;

// One settable field; an empty owner means the field is shown whatever the security mode.
struct field_row
{
    std::string_view name;
    std::optional<SecurityControls> owner; // a security field: the controls that show it
    Refusal (*set)(const bridge_device& device, bridge_security_input& input, std::string_view value);
};

// The SSID is accepted with no check, only converted from the locale's codeset.
Refusal SetSsid(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    input.ssid = LocalToWide(value);
    return std::nullopt;
}

// Refused outright for a model whose wizard hides the bandwidth list. Otherwise the value must be
// one of that list's items, and choosing it rebuilds the channel selection through
// ChooseBridgeBandwidth.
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

// The channel list is built from the current input, so it follows a bandwidth set earlier in the
// same run. PickChoice writes the chosen code straight into input.channel.
Refusal SetChannel(const bridge_device& device, bridge_security_input& input, std::string_view value)
{
    return PickChoice(value, BridgeSecurityChoices(device, input).channels, input.channel);
}

// The mode must be one the model's mode list offers, and it is applied through
// ChooseBridgeSecurityMode, as the page applies a mode choice.
Refusal SetSecureMode(const bridge_device& device, bridge_security_input& input, std::string_view value)
{
    int code = 0;
    if (Refusal refusal = PickChoice(value, BridgeSecurityModeChoices(device.radio.apType, -1), code))
        return refusal;
    ChooseBridgeSecurityMode(input, code);
    return std::nullopt;
}

// A security field's setter, on the page's security input.
template <SecurityFieldSetter Set>
Refusal OnSecurity(const bridge_device&, bridge_security_input& input, std::string_view value)
{
    // Adapts a setter that sees only the wireless security input to the row's setter signature.
    return Set(input.security, value);
}

constexpr auto kPsk = SecurityControls::PreSharedKey;
constexpr auto kWep = SecurityControls::Wep;

// The first four rows are page fields and the remaining twelve are security fields. Because
// FindRow returns the first match, each name must appear once.
const std::array<field_row, 16> kFields = {{
    {"bandwidth", std::nullopt, SetBandwidth},
    {"channel", std::nullopt, SetChannel},
    {"ssid", std::nullopt, SetSsid},
    {"secure_mode", std::nullopt, SetSecureMode},
    {"wpapsk_auth_type", kPsk, OnSecurity<SetPskCipherField>},
    {"wpapsk_key_value", kPsk, OnSecurity<SetPskKeyField>},
    {"wep_auth_type", kWep, OnSecurity<SetWepAuthField>},
    {"wep_key_index", kWep, OnSecurity<SetWepIndexField>},
    {"wep_key_type0", kWep, OnSecurity<SetWepKeyTypeField<0>>},
    {"wep_key_type1", kWep, OnSecurity<SetWepKeyTypeField<1>>},
    {"wep_key_type2", kWep, OnSecurity<SetWepKeyTypeField<2>>},
    {"wep_key_type3", kWep, OnSecurity<SetWepKeyTypeField<3>>},
    {"wep_key_value0", kWep, OnSecurity<SetWepKeyField<0>>},
    {"wep_key_value1", kWep, OnSecurity<SetWepKeyField<1>>},
    {"wep_key_value2", kWep, OnSecurity<SetWepKeyField<2>>},
    {"wep_key_value3", kWep, OnSecurity<SetWepKeyField<3>>},
}};

// Built once from kFields, so the names keep the table's order and length.
const std::array<std::string_view, kFields.size()> kFieldNames = []
{
    std::array<std::string_view, kFields.size()> names;
    std::transform(kFields.begin(), kFields.end(), names.begin(), [](const field_row& row) { return row.name; });
    return names;
}();

// A linear search that returns nullptr for an unknown name.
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
    // An unset mode counts as mode 0 here. Page fields, with no owner, skip this check.
    if (row->owner)
        if (Refusal refusal = RefuseUnlessModeShows(input.security.mode.value_or(0), *row->owner))
            return refusal;
    return row->set(device, input, value);
}
