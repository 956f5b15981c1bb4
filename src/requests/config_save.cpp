/*
 * Runs the Save of the configuration dialog. It seeds each tab's input from a record, then
 * collects the tabs in dialog order into one send area. It stops at the first failure and tags it
 * with its tab. Once every tab has passed, it joins the IP and VLAN changes. It then picks the
 * wait that follows from the area's change flags.
 */
#include "requests/config_save.h"

config_dialog_input ConfigDialogInputFromRecord(const ap_info_stu& record)
{
    return {WirelessTabInputFromRecord(record), IpTabInputFromRecord(record), VlanTabInputFromRecord(record),
            RebootTabInputFromRecord(record)};
}

std::optional<config_save_failure> SaveConfiguration(ap_info_stu& record, const config_dialog_input& input,
                                                     const DeviceIpList& deviceIps, config_send_area& area)
{
    // Clearing first keeps flags and payloads from an earlier save from leaking into this one.
    area = config_send_area{};
    if (ValidationResult failure = CollectWirelessTab(record, input.wireless, area))
        return config_save_failure{ConfigTab::Wireless, *failure};
    if (ValidationResult failure = CollectIpTab(record, input.ip, deviceIps, area))
        return config_save_failure{ConfigTab::Ip, *failure};
    if (ValidationResult failure = CollectVlanTab(record, input.vlan, area))
        return config_save_failure{ConfigTab::Vlan, *failure};
    if (ValidationResult failure = CollectRebootTab(record, input.reboot, area))
        return config_save_failure{ConfigTab::Reboot, *failure};
    // This runs only after both the IP and VLAN tabs have set their flags, because it needs both
    // of them.
    ApplyIpWithVlan(area);
    return std::nullopt;
}

void ApplyIpWithVlan(config_send_area& area)
{
    if (area.ip_changed && area.vlan_changed)
    {
        // CollectIpTab set the IP request's apply byte to 1. Here it is cleared so that only the
        // VLAN request applies the change.
        area.ip[kIpApplyByte] = 0;
        area.vlan[kVlanApplyByte] = 1;
    }
}

std::optional<wait_window_plan> WaitWindowAfterSave(const config_send_area& area)
{
    // VLAN is tested first, so a save that changes both the VLAN and the IP gets the 60 s plan
    // without searches.
    if (area.vlan_changed)
        return wait_window_plan{60, false, 0};
    if (area.ip_changed)
        return wait_window_plan{15, true, 3};
    return std::nullopt;
}
