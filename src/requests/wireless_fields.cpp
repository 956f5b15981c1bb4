/*
 * Maps the command line's field names to setters that change a wireless_tab_input as the tab's
 * controls would. SetWirelessField finds the field's row in kFields and asks Closed whether the
 * device's work mode, its DFS support or the current security mode keep the control shut; only
 * then does it call the row's setter. List setters pick values with PickChoice from the lists the
 * tab would show and go through the Choose functions when the value changes; number and text
 * setters store text for the tab's later checks. The order of kFields is the order
 * WirelessFieldNames reports.
 */
#include "requests/wireless_fields.h"

#include <algorithm>
#include <array>

#include "protocol/model_table.h"
#include "requests/choice_pick.h"
#include "requests/security_fields.h"
#include "requests/wireless_countries.h"
#include "support/text_convert.h"
#include "support/validation_rules.h"

namespace
{

using Refusal = WirelessFieldRefusal;

// Which enabling rule of the tab opens the field's control.
enum class Gate
{
    Always,             // the power field
    Inputs,             // closed in Station and Universal Repeater
    CountryAndChannels, // closed in those and in WISP
    Dfs,                // the DFS box: DFS models only, in any work mode
};

// set receives the device and the input being built and returns a refusal text, or nothing when
// the value was taken.
struct field_row
{
    std::string_view name;
    Gate gate;
    std::optional<SecurityControls> owner; // a security field: the controls that show it
    Refusal (*set)(const wireless_device& device, wireless_tab_input& input, std::string_view value);
};

// Only the ASCII digits 0 to 9 pass; a sign, space or point fails, so "-5" and "20 " are refused.
bool IsDigits(std::string_view value)
{
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// In the setters of the lists, a value that is already chosen changes nothing, as choosing the
// selected item of a list does not.
Refusal SetCountry(const wireless_device& device, wireless_tab_input& input, std::string_view value)
{
    std::optional<int> country = CountryForCodeText(value);
    // When ReadChoiceCode gives a slot, that slot's country replaces any match by code text; a
    // slot with no country leaves nothing, which is refused below.
    if (const std::optional<int> slot = ReadChoiceCode(value))
        country = CountryForCodeSlot(*slot);
    // The country already chosen returns early, so ChooseCountry is not called for it.
    if (country && country == input.country)
        return std::nullopt;
    if (!country)
    {
        std::string offered;
        // Each table country appears as "slot (code)" in table order, so the text begins "44 (AU),
        // 29 (AR)".
        for (size_t i = 0; i < kCountryCount; ++i)
            offered += (offered.empty() ? "" : ", ") +
                       std::to_string(CodeSlotForCountry(static_cast<int>(i)).value_or(0)) + " (" +
                       std::string(CountryTable()[i].code) + ")";
        return QuotedValue(value) + " is not offered; the countries offered are " + offered;
    }
    ChooseCountry(device, input, *country);
    return std::nullopt;
}

Refusal SetNetworkMode(const wireless_device& device, wireless_tab_input& input, std::string_view value)
{
    int code = 0;
    // The offered modes come from NetworkModeChoices for the device and the current mode;
    // PickChoice writes the chosen code into code or returns why the value is not among them.
    if (Refusal refusal = PickChoice(value, NetworkModeChoices(device, input.network_mode), code))
        return refusal;
    if (code != input.network_mode)
        ChooseNetworkMode(device, input, code);
    return std::nullopt;
}

Refusal SetBandwidth(const wireless_device& device, wireless_tab_input& input, std::string_view value)
{
    int code = 0;
    if (Refusal refusal = PickChoice(value, BandwidthChoices(device, input.network_mode, input.bandwidth), code))
        return refusal;
    if (code != input.bandwidth)
        ChooseBandwidth(device, input, code);
    return std::nullopt;
}

choice_list OffOn()
{
    return {{{0, "0"}, {1, "1"}}, std::nullopt};
}

Refusal SetDfs(const wireless_device& device, wireless_tab_input& input, std::string_view value)
{
    int code = 0;
    if (Refusal refusal = PickChoice(value, OffOn(), code))
        return refusal;
    if ((code == 1) != input.dfs)
        ChooseDfs(device, input, code == 1);
    return std::nullopt;
}

Refusal SetChannel(const wireless_device& device, wireless_tab_input& input, std::string_view value)
{
    int code = 0;
    // The channel list is built from the whole input, so it reflects a country, mode, bandwidth or
    // DFS value set earlier in the same run; that is why those fields come first in kFields.
    if (Refusal refusal = PickChoice(value, WirelessTabChoices(device, input).channels, code))
        return refusal;
    if (code != input.channel)
        ChooseChannel(device, input, code);
    return std::nullopt;
}

Refusal SetExpandChannel(const wireless_device& device, wireless_tab_input& input, std::string_view value)
{
    const choice_list extension = WirelessTabChoices(device, input).extension_channels;
    // Checked before PickChoice so that, when no extension channel exists, the refusal names the
    // condition instead of an empty list of choices.
    if (extension.items.empty())
        return "not offered: only 2.4 GHz 11b/g/n at 40 MHz or Auto on a chosen channel has one";
    int code = 0;
    if (Refusal refusal = PickChoice(value, extension, code))
        return refusal;
    // Stored directly, with no Choose call.
    input.expand_channel = code;
    return std::nullopt;
}

Refusal SetSsid(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    // Converted from the locale's codeset with no length check here.
    input.ssid = LocalToWide(value);
    return std::nullopt;
}

Refusal SetSsidHide(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    int code = 0;
    if (Refusal refusal = PickChoice(value, OffOn(), code))
        return refusal;
    input.ssid_hide = code == 1;
    return std::nullopt;
}

// A field that takes digits only; its check judges the number.
Refusal SetDigits(std::string_view value, std::u16string& text)
{
    if (!IsDigits(value))
        return "takes a number, not " + QuotedValue(value);
    text = LocalToWide(value);
    return std::nullopt;
}

Refusal SetTxPower(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    return SetDigits(value, input.tx_power);
}

Refusal SetSecureMode(const wireless_device& device, wireless_tab_input& input, std::string_view value)
{
    int code = 0;
    // The offered modes depend on the model alone through device.apType.
    if (Refusal refusal = PickChoice(value, SecurityModeChoices(device.apType, -1), code))
        return refusal;
    input.security.mode = code;
    // This updates which security controls show, and Closed reads them through a row's owner, so
    // secure_mode has to be set before the security fields, as kFields orders them.
    ShowSecurityForMode(code, input.security);
    return std::nullopt;
}

Refusal SetPskInterval(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    return SetDigits(value, input.security.psk_interval);
}

// A security field's setter, on the tab's security input.
template <SecurityFieldSetter Set>
Refusal OnSecurity(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    // Set works on input.security and the value alone; the device is not passed on, and Set's
    // result is the row's refusal.
    return Set(input.security, value);
}

Refusal SetRadiusCipher(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    // PickChoice writes the chosen code straight into radius_cipher.
    return PickChoice(value, RadiusCipherChoices(-1), input.security.radius_cipher);
}

Refusal SetRadiusServer(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    // The address field holds four numbers 0 to 255; its check judges the address.
    if (!ParseAddressText(value))
        return "takes an address a.b.c.d, not " + QuotedValue(value);
    // ParseAddressText serves only as a check; the value is stored as the text given.
    input.security.radius_server = std::string(value);
    return std::nullopt;
}

Refusal SetRadiusPort(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    return SetDigits(value, input.security.radius_port);
}

Refusal SetRadiusKey(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    input.security.radius_key = LocalToWide(value);
    return std::nullopt;
}

Refusal SetRadiusInterval(const wireless_device&, wireless_tab_input& input, std::string_view value)
{
    return SetDigits(value, input.security.radius_interval);
}

constexpr auto kPsk = SecurityControls::PreSharedKey;
constexpr auto kWep = SecurityControls::Wep;
constexpr auto kRadius = SecurityControls::Radius;

// The 28 rows, in this order, are what WirelessFieldNames reports: country, network mode and
// bandwidth come before DFS and channel because they refill the later lists, and secure_mode comes
// before the fields that its shown controls open.
const std::array<field_row, 28> kFields = {{
    {"country_code", Gate::CountryAndChannels, std::nullopt, SetCountry},
    {"network_mode", Gate::Inputs, std::nullopt, SetNetworkMode},
    {"bandwidth", Gate::Inputs, std::nullopt, SetBandwidth},
    {"wl_dfs", Gate::Dfs, std::nullopt, SetDfs},
    {"channel", Gate::CountryAndChannels, std::nullopt, SetChannel},
    {"expand_channel", Gate::CountryAndChannels, std::nullopt, SetExpandChannel},
    {"ssid", Gate::Inputs, std::nullopt, SetSsid},
    {"ssid_hide", Gate::Inputs, std::nullopt, SetSsidHide},
    {"tx_power", Gate::Always, std::nullopt, SetTxPower},
    {"secure_mode", Gate::Inputs, std::nullopt, SetSecureMode},
    {"wpapsk_auth_type", Gate::Inputs, kPsk, OnSecurity<SetPskCipherField>},
    {"wpapsk_key_value", Gate::Inputs, kPsk, OnSecurity<SetPskKeyField>},
    {"wpapsk_key_time", Gate::Inputs, kPsk, SetPskInterval},
    {"wep_auth_type", Gate::Inputs, kWep, OnSecurity<SetWepAuthField>},
    {"wep_key_index", Gate::Inputs, kWep, OnSecurity<SetWepIndexField>},
    {"wep_key_type0", Gate::Inputs, kWep, OnSecurity<SetWepKeyTypeField<0>>},
    {"wep_key_type1", Gate::Inputs, kWep, OnSecurity<SetWepKeyTypeField<1>>},
    {"wep_key_type2", Gate::Inputs, kWep, OnSecurity<SetWepKeyTypeField<2>>},
    {"wep_key_type3", Gate::Inputs, kWep, OnSecurity<SetWepKeyTypeField<3>>},
    {"wep_key_value0", Gate::Inputs, kWep, OnSecurity<SetWepKeyField<0>>},
    {"wep_key_value1", Gate::Inputs, kWep, OnSecurity<SetWepKeyField<1>>},
    {"wep_key_value2", Gate::Inputs, kWep, OnSecurity<SetWepKeyField<2>>},
    {"wep_key_value3", Gate::Inputs, kWep, OnSecurity<SetWepKeyField<3>>},
    {"wpa_auth_type", Gate::Inputs, kRadius, SetRadiusCipher},
    {"wpa_radius_ip", Gate::Inputs, kRadius, SetRadiusServer},
    {"wpa_radius_port", Gate::Inputs, kRadius, SetRadiusPort},
    {"wpa_key", Gate::Inputs, kRadius, SetRadiusKey},
    {"wpa_key_time", Gate::Inputs, kRadius, SetRadiusInterval},
}};

// Built once from kFields, so the names always match the rows and their order; the span returned
// below refers to this array.
const std::array<std::string_view, kFields.size()> kFieldNames = []
{
    std::array<std::string_view, kFields.size()> names;
    std::transform(kFields.begin(), kFields.end(), names.begin(), [](const field_row& row) { return row.name; });
    return names;
}();

// Exact, case-sensitive match; an unknown name gives nullptr.
const field_row* FindRow(std::string_view name)
{
    for (const field_row& row : kFields)
        if (row.name == name)
            return &row;
    return nullptr;
}

// Why the tab keeps the field's control closed for the device, if it does.
Refusal Closed(const field_row& row, const wireless_device& device, const wireless_tab_input& input)
{
    // The gate checks run before the owner check, so a closed work mode is reported even for a
    // security field.
    const wireless_enabling enabling = WirelessEnabling(device);
    const work_mode_rule& rule = WorkModeRuleOf(device.workMode);
    const std::string inWorkMode =
        "cannot be changed in work mode " + std::to_string(device.workMode) + " (" + std::string(rule.name) + ")";
    switch (row.gate)
    {
    case Gate::Always:
        break;
    case Gate::Inputs:
        if (!enabling.inputs)
            return inWorkMode + "; tx_power can";
        break;
    case Gate::CountryAndChannels:
        if (!enabling.countryAndChannels)
            return inWorkMode;
        break;
    case Gate::Dfs:
        if (!enabling.dfsEnabled)
            return "the model has no DFS setting";
        break;
    }
    if (!row.owner)
        return std::nullopt;
    const std::optional<int> mode = input.security.mode;
    // An unset security mode refuses every security field until secure_mode is set, since there is
    // then no mode to decide which controls show.
    if (!mode)
        return "cannot be set while the device's security mode is one its model does not offer; set secure_mode too";
    return RefuseUnlessModeShows(*mode, *row.owner);
}

} // namespace

std::span<const std::string_view> WirelessFieldNames()
{
    return kFieldNames;
}

bool IsWirelessField(std::string_view name)
{
    return FindRow(name) != nullptr;
}

WirelessFieldRefusal SetWirelessField(const wireless_device& device, wireless_tab_input& input, std::string_view name,
                                      std::string_view value)
{
    // An unknown name is refused before any gate is checked, and a closed control before its
    // setter runs, so neither of those refusals changes input.
    const field_row* row = FindRow(name);
    if (!row)
        return "no wireless field";
    if (Refusal closed = Closed(*row, device, input))
        return closed;
    return row->set(device, input, value);
}
