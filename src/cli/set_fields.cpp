#include "cli/set_fields.h"

#include <algorithm>

#include "requests/wireless_fields.h"
#include "support/text_convert.h"

namespace
{

// The IP tab's address fields and its name field hold what was typed; the tab's checks judge it.
template <std::string ip_tab_input::*Field>
std::optional<std::string> TypeIpField(config_dialog_input& input, std::string_view value)
{
    input.ip.*Field = value;
    return std::nullopt;
}

std::optional<std::string> TypeName(config_dialog_input& input, std::string_view value)
{
    input.ip.name = LocalToWide(value);
    return std::nullopt;
}

// A field name as a template argument, so each wireless row names its field once.
template <size_t N>
struct field_name
{
    char text[N];
    constexpr field_name(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// The wireless tab's lists, boxes and fields, chosen as the user would: a value the tab would not
// offer is refused with what it offers.
template <field_name Name>
std::optional<std::string> TypeWireless(config_dialog_input& input, std::string_view value)
{
    return SetWirelessField(input.wireless.device, input.wireless, Name.text, value);
}

// Fields that are not the wireless tab's go first, in the order given; the wireless ones then in the
// tab's order, so a channel is judged by the country and bandwidth given with it.
std::ptrdiff_t ApplyRank(const set_field& field)
{
    const auto names = WirelessFieldNames();
    const auto found = std::find(names.begin(), names.end(), std::string_view(field.name));
    return found == names.end() ? -1 : found - names.begin();
}

const std::vector<set_field> kSetFields = {
    {"ip", true, TypeIpField<&ip_tab_input::ip>},
    {"ip_mask", false, TypeIpField<&ip_tab_input::mask>},
    {"ip_gateway", false, TypeIpField<&ip_tab_input::gateway>},
    {"ip_dns1", false, TypeIpField<&ip_tab_input::dns1>},
    {"ip_dns2", false, TypeIpField<&ip_tab_input::dns2>},
    {"ap_name", false, TypeName},
    {"country_code", false, TypeWireless<"country_code">},
    {"network_mode", false, TypeWireless<"network_mode">},
    {"bandwidth", false, TypeWireless<"bandwidth">},
    {"channel", false, TypeWireless<"channel">},
    {"expand_channel", false, TypeWireless<"expand_channel">},
    {"tx_power", false, TypeWireless<"tx_power">},
    {"ssid_hide", false, TypeWireless<"ssid_hide">},
    {"ssid", false, TypeWireless<"ssid">},
    {"secure_mode", false, TypeWireless<"secure_mode">},
    {"wpapsk_auth_type", false, TypeWireless<"wpapsk_auth_type">},
    {"wpapsk_key_value", false, TypeWireless<"wpapsk_key_value">},
    {"wpapsk_key_time", false, TypeWireless<"wpapsk_key_time">},
    {"wep_auth_type", false, TypeWireless<"wep_auth_type">},
    {"wep_key_index", false, TypeWireless<"wep_key_index">},
    {"wep_key_value0", false, TypeWireless<"wep_key_value0">},
    {"wep_key_type0", false, TypeWireless<"wep_key_type0">},
    {"wep_key_value1", false, TypeWireless<"wep_key_value1">},
    {"wep_key_type1", false, TypeWireless<"wep_key_type1">},
    {"wep_key_value2", false, TypeWireless<"wep_key_value2">},
    {"wep_key_type2", false, TypeWireless<"wep_key_type2">},
    {"wep_key_value3", false, TypeWireless<"wep_key_value3">},
    {"wep_key_type3", false, TypeWireless<"wep_key_type3">},
    {"wpa_auth_type", false, TypeWireless<"wpa_auth_type">},
    {"wpa_radius_ip", false, TypeWireless<"wpa_radius_ip">},
    {"wpa_radius_port", false, TypeWireless<"wpa_radius_port">},
    {"wpa_key", false, TypeWireless<"wpa_key">},
    {"wpa_key_time", false, TypeWireless<"wpa_key_time">},
    {"wl_dfs", false, TypeWireless<"wl_dfs">},
};

} // namespace

const std::vector<set_field>& SetFields()
{
    return kSetFields;
}

const set_field* FindSetField(std::string_view name)
{
    for (const set_field& field : kSetFields)
        if (name == field.name)
            return &field;
    return nullptr;
}

std::string SetFieldNames()
{
    std::string names;
    for (const set_field& field : kSetFields)
        names += (names.empty() ? "" : ", ") + std::string(field.name);
    return names;
}

std::optional<std::string> ApplySetAssignments(const std::vector<set_assignment>& assignments,
                                               config_dialog_input& input)
{
    std::vector<set_assignment> ordered = assignments;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const set_assignment& left, const set_assignment& right)
                     { return ApplyRank(*left.field) < ApplyRank(*right.field); });
    for (const set_assignment& assignment : ordered)
        if (std::optional<std::string> refused = assignment.field->apply(input, assignment.value))
            return std::string(assignment.field->name) + ": " + *refused;
    return std::nullopt;
}
