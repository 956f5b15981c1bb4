#include "cli/set_fields.h"

#include <algorithm>
#include <limits>

#include "requests/wireless_fields.h"
#include "store/display_values.h"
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

bool IsDigits(std::string_view value)
{
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::u16string DigitText(std::string_view digits)
{
    return std::u16string(digits.begin(), digits.end());
}

// The digits' value; beyond uint64_t it saturates, which every range check refuses.
uint64_t DigitValue(std::string_view digits)
{
    constexpr uint64_t kLimit = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (char c : digits)
    {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    return value;
}

constexpr const char* kDigitsOnly = "takes digits only, as its field in the dialog";

// An enable box: 0 unchecks it, 1 checks it.
std::optional<std::string> TypeCheckBox(bool& box, std::string_view value)
{
    if (value != "0" && value != "1")
        return "takes 0 (off) or 1 (on)";
    box = value == "1";
    return std::nullopt;
}

std::optional<std::string> TypeVlanEnable(config_dialog_input& input, std::string_view value)
{
    return TypeCheckBox(input.vlan.enabled, value);
}

// Typed into the VLAN tab's digits-only field; the tab's range check judges it.
template <VlanField Field>
std::optional<std::string> TypeVlanField(config_dialog_input& input, std::string_view value)
{
    if (!IsDigits(value))
        return kDigitsOnly;
    input.vlan.Field(Field) = DigitText(value);
    return std::nullopt;
}

std::optional<std::string> TypeRestartEnable(config_dialog_input& input, std::string_view value)
{
    return TypeCheckBox(input.reboot.enabled, value);
}

// The day boxes of the bits; "Everyday" checked with all seven, as when the tab opens.
std::optional<std::string> TypeRestartType(config_dialog_input& input, std::string_view value)
{
    constexpr uint64_t kLargest = 255;
    if (value.empty() || !IsDigits(value) || DigitValue(value) > kLargest)
    {
        std::string days;
        for (const reboot_day_row& day : RebootDays())
            days += (days.empty() ? "" : ", ") + std::to_string(day.bit) + " " + std::string(day.label);
        return "takes the sum of the days' bits, 0 to 255: " + days;
    }
    SetRebootDays(input.reboot, static_cast<uint8_t>(DigitValue(value)));
    return std::nullopt;
}

// Minutes after midnight, typed as the hour and minute fields they make: 1440 is hour 24.
std::optional<std::string> TypeRestartTime(config_dialog_input& input, std::string_view value)
{
    if (!IsDigits(value))
        return "takes minutes after midnight, digits only";
    if (value.empty())
        input.reboot.hour = input.reboot.minute = u"";
    else
        SetRebootTime(input.reboot, DigitValue(value));
    return std::nullopt;
}

std::string ModelText(const ap_info_stu& record)
{
    return "model " + ModelLabel(uint16_t{record.ap_type});
}

// The VLAN tab opens and takes input for this device.
std::optional<std::string> VlanTabRefused(const ap_info_stu& record, const config_dialog_input&)
{
    const int apType = uint16_t{record.ap_type};
    if (!HasVlanTab(apType))
        return ModelText(record) + " has no VLAN settings";
    if (!IsVlanTabEditable(apType, record.config.work_mode))
        return ModelText(record) + " changes its VLAN settings only in AP mode";
    return std::nullopt;
}

// The model shows the field, and the VLAN box is checked.
template <VlanField Field>
std::optional<std::string> VlanFieldRefused(const ap_info_stu& record, const config_dialog_input& input)
{
    if (std::optional<std::string> refused = VlanTabRefused(record, input))
        return refused;
    const int apType = uint16_t{record.ap_type};
    if (!IsVlanFieldShown(apType, Field))
        return ModelText(record) + " has no " + std::string(VlanFieldLabel(apType, Field)) + " field";
    if (!input.vlan.enabled)
        return "VLAN is off: vlan_en=1 turns it on";
    return std::nullopt;
}

// The time and day boxes take input while the schedule is enabled.
std::optional<std::string> RebootFieldRefused(const ap_info_stu&, const config_dialog_input& input)
{
    if (!input.reboot.enabled)
        return "the reboot schedule is off: restart_en=1 turns it on";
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
    {"restart_en", false, TypeRestartEnable},
    {"restart_type", false, TypeRestartType, RebootFieldRefused},
    {"restart_time", false, TypeRestartTime, RebootFieldRefused},
    {"vlan_en", false, TypeVlanEnable, VlanTabRefused},
    {"vlan_id", false, TypeVlanField<VlanField::Manage>, VlanFieldRefused<VlanField::Manage>},
    {"vlan_id_wlan", false, TypeVlanField<VlanField::Wlan>, VlanFieldRefused<VlanField::Wlan>},
    {"vlan_id_lan", false, TypeVlanField<VlanField::Lan2>, VlanFieldRefused<VlanField::Lan2>},
    {"vlan_pvid", false, TypeVlanField<VlanField::Pvid>, VlanFieldRefused<VlanField::Pvid>},
    {"vlan_id_lan3", false, TypeVlanField<VlanField::Lan3>, VlanFieldRefused<VlanField::Lan3>},
    {"vlan_id_lan4", false, TypeVlanField<VlanField::Lan4>, VlanFieldRefused<VlanField::Lan4>},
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

std::optional<std::string> SetRefusalFor(const std::vector<set_assignment>& assignments, const ap_info_stu& record)
{
    config_dialog_input input = ConfigDialogInputFromRecord(record);
    // A value no field takes is the caller's mistake, told before any device is looked at.
    if (ApplySetAssignments(assignments, input))
        return std::nullopt;
    for (const set_assignment& assignment : assignments)
        if (assignment.field->refusedFor != nullptr)
            if (std::optional<std::string> refused = assignment.field->refusedFor(record, input))
                return std::string(assignment.field->name) + ": " + *refused;
    return std::nullopt;
}
