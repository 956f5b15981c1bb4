/*
 * Drives the VLAN tab from three tables. kVlanControls maps each VlanField to its label, record
 * member and focus. kVlanGroups says which fields a model's port group shows. kVlanChecks lists
 * the range checks made on save. VlanTabInputFromRecord fills the tab's texts from a device
 * record. CollectVlanTab validates those texts into a copy of the record's config, then copies
 * that copy's VLAN and extension bytes into the send area and flags whether they differ from the
 * record.
 */
#include "requests/vlan_settings.h"

#include <algorithm>

#include "protocol/model_table.h"
#include "support/language.h"
#include "support/validation_rules.h"

namespace
{

// The tab's controls, top to bottom: label key, the record member the field edits, and the focus a
// failed check of the field gives.
struct vlan_control_row
{
    VlanField field;
    std::string_view label;
    le_u16 ap_config_info::*member;
    ValidationFocus focus;
};

// The rows must stay in VlanField order, because Control indexes this array by the enum's value;
// the static_assert checks only the count.
constexpr vlan_control_row kVlanControls[] = {
    {VlanField::Pvid, TextKey("PVID"), &ap_config_info::vlan_pvid, ValidationFocus::VlanPvid},
    {VlanField::Manage, TextKey("Manage VLAN"), &ap_config_info::vlan_id, ValidationFocus::VlanManage},
    {VlanField::Wlan, TextKey("WLAN"), &ap_config_info::vlan_id_wlan, ValidationFocus::VlanWlan},
    {VlanField::Lan2, TextKey("LAN2"), &ap_config_info::vlan_id_lan, ValidationFocus::VlanLan2},
    {VlanField::Lan3, TextKey("LAN3"), &ap_config_info::vlan_id_lan3, ValidationFocus::VlanLan3},
    {VlanField::Lan4, TextKey("LAN4"), &ap_config_info::vlan_id_lan4, ValidationFocus::VlanLan4},
};
static_assert(std::size(kVlanControls) == kVlanFieldCount);

// For example, VlanField::Wlan, the third enumerator, reads the third row.
constexpr const vlan_control_row& Control(VlanField field)
{
    return kVlanControls[static_cast<size_t>(field)];
}

// The fields each group shows, with the LAN port 2 field's label.
struct vlan_group_row
{
    VlanPortGroup group;
    bool pvid, lan2, lan3, lan4; // management and wireless always show
    std::string_view lan2Label;
};

constexpr vlan_group_row kVlanGroups[] = {
    {VlanPortGroup::PortRich, true, true, true, true, TextKey("LAN2")},
    {VlanPortGroup::SingleLan, true, true, false, false, TextKey("LAN")},
    {VlanPortGroup::Dfs, true, false, false, false, TextKey("LAN2")},
    {VlanPortGroup::Basic, false, false, false, false, TextKey("LAN2")},
};

const vlan_group_row& Group(int apType)
{
    const VlanPortGroup group = VlanPortGroupOf(apType);
    // VlanPortGroupOf returns only the four groups listed in kVlanGroups, so the search always
    // finds its row.
    return *std::find_if(std::begin(kVlanGroups), std::end(kVlanGroups),
                         [group](const vlan_group_row& row) { return row.group == group; });
}

// The applies predicate for rows every model checks, so the management and WLAN VLANs are checked
// for all models.
bool AnyModel(int)
{
    return true;
}

// The checks of a checked enable box, in order: the field, the name a failure shows, the models
// that check it.
struct vlan_check_row
{
    VlanField field;
    const char* name;
    bool (*applies)(int apType);
};

// clang-format off
constexpr vlan_check_row kVlanChecks[] = {
    {VlanField::Manage, TextKey("VLAN"), AnyModel},
    {VlanField::Wlan, TextKey("WLAN"), AnyModel},
    {VlanField::Pvid, TextKey("PVID"), IsVlanExtensionType},
    {VlanField::Lan2, TextKey("LAN"), IsSingleLanType},
    {VlanField::Lan2, TextKey("LAN2"), IsPortRichType},
    {VlanField::Lan3, TextKey("LAN3"), IsPortRichType},
    {VlanField::Lan4, TextKey("LAN4"), IsPortRichType},
};
// clang-format on

constexpr int64_t kVlanIdMin = 1;
// IDs 1 to 4094 pass; 0 and 4095 fail.
constexpr int64_t kVlanIdMax = 4094;
constexpr const char* kVlanRangeKey = TextKey("range:1-4094");

// Bytes 8 and 9 of the extension are the record's; 10 to 13 (wl_dfs among them) go out as 0.
constexpr size_t kExtensionZeroFrom = 10;

// Copies N bytes of the configuration block starting at offset; N comes from the target array's
// size.
template <size_t N>
void CopyBytes(const ap_config_info& config, size_t offset, std::array<uint8_t, N>& to)
{
    const std::span<const uint8_t> bytes = ConfigBlockBytes(config, {offset, N});
    std::copy(bytes.begin(), bytes.end(), to.begin());
}

} // namespace

VlanPortGroup VlanPortGroupOf(int apType)
{
    // The tests run in this order, so a model that passes several of them takes the earliest
    // group.
    if (IsPortRichType(apType))
        return VlanPortGroup::PortRich;
    if (IsSingleLanType(apType))
        return VlanPortGroup::SingleLan;
    if (IsDfsType(apType))
        return VlanPortGroup::Dfs;
    return VlanPortGroup::Basic;
}

bool IsVlanFieldShown(int apType, VlanField field)
{
    const vlan_group_row& group = Group(apType);
    switch (field)
    {
    case VlanField::Pvid:
        return group.pvid;
    case VlanField::Manage:
    case VlanField::Wlan:
        return true;
    case VlanField::Lan2:
        return group.lan2;
    case VlanField::Lan3:
        return group.lan3;
    case VlanField::Lan4:
        return group.lan4;
    }
    return false;
}

std::string_view VlanFieldLabel(int apType, VlanField field)
{
    // Only LAN2's label depends on the model: the single-LAN group calls it "LAN".
    return field == VlanField::Lan2 ? Group(apType).lan2Label : Control(field).label;
}

bool HasVlanTab(int apType)
{
    return !HasFewerSecurityModes(apType);
}

bool IsVlanTabEditable(int apType, int workMode)
{
    constexpr int kWorkModeAp = 1;
    // Work mode 1 or any DFS model makes the tab editable.
    return workMode == kWorkModeAp || IsDfsType(apType);
}

bool AreVlanFieldsEnabled(int apType, int workMode, bool enabled)
{
    return enabled && IsVlanTabEditable(apType, workMode);
}

std::optional<VlanField> VlanFieldOfFocus(ValidationFocus focus)
{
    // Maps a failure's focus back to its VLAN field. Foci of other tabs, and None, give nothing.
    for (const vlan_control_row& row : kVlanControls)
        if (row.focus == focus)
            return row.field;
    return std::nullopt;
}

vlan_tab_input VlanTabInputFromRecord(const ap_info_stu& record)
{
    vlan_tab_input input;
    input.enabled = record.config.vlan_en != 0;
    for (const vlan_control_row& row : kVlanControls)
    {
        // uint16_t{} reads the record's value in host order, so a stored 100 becomes "100". The
        // digits are widened to UTF-16 one character at a time.
        const std::string text = std::to_string(uint16_t{record.config.*row.member});
        input.Field(row.field) = std::u16string(text.begin(), text.end());
    }
    return input;
}

ValidationResult CollectVlanTab(const ap_info_stu& record, const vlan_tab_input& input, config_send_area& area)
{
    // The flag is cleared first, so an early failure returns with it false.
    area.vlan_changed = false;
    const int apType = uint16_t{record.ap_type};
    // The work is done on a copy, so a failure partway through leaves the record untouched and
    // discards the values accepted earlier.
    ap_config_info next = record.config;
    next.vlan_en = input.enabled ? 1 : 0;
    if (input.enabled)
    {
        // Checks run in table order and stop at the first failure. A disabled tab is not checked:
        // the old IDs are kept and only the enable byte follows the box.
        for (const vlan_check_row& check : kVlanChecks)
        {
            if (!check.applies(apType))
                continue;
            const std::u16string& text = input.Field(check.field);
            const int64_t value = ReadDecimalNumber(text);
            // A Manage text of "4095" fails with the subject "VLAN", which shows as "VLAN
            // range:1-4094" and focuses the management field.
            if (text.empty() || value < kVlanIdMin || value > kVlanIdMax)
                return ValidationFailure{
                    kVlanRangeKey, MessageBoxKind::Warning, Control(check.field).focus, {}, check.name};
            next.*Control(check.field).member = static_cast<uint16_t>(value);
        }
    }

    // The 10-byte VLAN payload starts at vlan_en and the 14-byte extension at bridge_transparent,
    // taken from the edited copy.
    CopyBytes(next, offsetof(ap_config_info, vlan_en), area.vlan);
    CopyBytes(next, offsetof(ap_config_info, bridge_transparent), area.vlan_extension);
    std::array<uint8_t, 10> recordPayload{};
    std::array<uint8_t, 14> recordExtension{};
    CopyBytes(record.config, offsetof(ap_config_info, vlan_en), recordPayload);
    CopyBytes(record.config, offsetof(ap_config_info, bridge_transparent), recordExtension);
    // The comparison is made before the apply byte and the extension's tail are zeroed, so those
    // bytes are compared as the record holds them. The extension counts only for models that have
    // it.
    area.vlan_changed =
        area.vlan != recordPayload || (IsVlanExtensionType(apType) && area.vlan_extension != recordExtension);

    // The apply byte and bytes 10 to 13 of the extension go out as 0, whatever the record holds.
    area.vlan[kVlanApplyByte] = 0;
    std::fill(area.vlan_extension.begin() + kExtensionZeroFrom, area.vlan_extension.end(), 0);
    return std::nullopt;
}
