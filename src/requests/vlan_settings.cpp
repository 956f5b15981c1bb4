#include "requests/vlan_settings.h"

vlan_tab_input VlanTabInputFromRecord(const ap_info_stu&)
{
    return {};
}

ValidationResult CollectVlanTab(const ap_info_stu&, const vlan_tab_input&, config_send_area& area)
{
    area.vlan_changed = false;
    return std::nullopt;
}
