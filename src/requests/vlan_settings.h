// The VLAN tab: tagging on or off, the management and wireless identifiers and, by model, the PVID
// and the LAN ports; checked and built into the VLAN request (type 13) and its extension.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/config_info.h"
#include "requests/config_send_area.h"
#include "requests/validation_checks.h"

// The tab's number fields, top to bottom.
enum class VlanField
{
    Pvid,
    Manage,
    Wlan,
    Lan2,
    Lan3,
    Lan4,
};
constexpr size_t kVlanFieldCount = 6;

// What the tab holds: the enable box and the six number fields as typed (a number is read from its
// leading digits). Fields a model does not show keep the record's values.
struct vlan_tab_input
{
    bool enabled = false;
    std::array<std::u16string, kVlanFieldCount> fields;

    std::u16string& Field(VlanField field) { return fields[static_cast<size_t>(field)]; }
    const std::u16string& Field(VlanField field) const { return fields[static_cast<size_t>(field)]; }
};

// Which identifiers a model has beside the management and wireless ones.
enum class VlanPortGroup
{
    Basic,     // none
    Dfs,       // PVID
    SingleLan, // PVID and one LAN port
    PortRich,  // PVID and LAN ports 2 to 4
};

VlanPortGroup VlanPortGroupOf(int apType);

// Whether the model's tab shows the field (its label hides with it).
bool IsVlanFieldShown(int apType, VlanField field);

// The field's label key for the model: the LAN port 2 field of a single-LAN model is "LAN".
std::string_view VlanFieldLabel(int apType, VlanField field);

// Models 12, 13 and 271 have no VLAN tab (its checks still run on Save).
bool HasVlanTab(int apType);

// Only an access point, or a DFS model in any mode, may change its VLAN settings; otherwise the
// enable box and the fields stay disabled (the checks still run on Save).
bool IsVlanTabEditable(int apType, int workMode);

// Whether the number fields take input: the tab is editable and the enable box checked.
bool AreVlanFieldsEnabled(int apType, int workMode, bool enabled);

// The field a failed check moves the focus to, if the failure is a VLAN field's.
std::optional<VlanField> VlanFieldOfFocus(ValidationFocus focus);

vlan_tab_input VlanTabInputFromRecord(const ap_info_stu& record);

// When the enable box is checked, the checks in the tab's order: the first identifier that is empty or
// outside 1 to 4094 fails with its name and "range:1-4094". Unchecked, only vlan_en changes. Fills
// the VLAN payload and extension of area and its flag (set when the device's settings differ); byte 8
// is left 0 for the dialog's apply rule. The type code is the row's.
ValidationResult CollectVlanTab(const ap_info_stu& record, const vlan_tab_input& input, config_send_area& area);
