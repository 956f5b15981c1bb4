// The VLAN tab: the VLAN identifiers, built into the VLAN request (type 13). Its fields arrive with
// the VLAN settings; until then it shows nothing and changes nothing.
#pragma once

#include "protocol/config_info.h"
#include "requests/config_send_area.h"
#include "requests/validation_checks.h"

struct vlan_tab_input
{
};

vlan_tab_input VlanTabInputFromRecord(const ap_info_stu& record);

ValidationResult CollectVlanTab(const ap_info_stu& record, const vlan_tab_input& input, config_send_area& area);
