// The Save of the configuration dialog: every tab's checks in the dialog's order, the combined
// send area, and the wait that follows. The window and the command line both save through it.
#pragma once

#include <optional>

#include "protocol/config_info.h"
#include "requests/config_send_area.h"
#include "requests/ip_settings.h"
#include "requests/reboot_schedule.h"
#include "requests/validation_checks.h"
#include "requests/vlan_settings.h"
#include "requests/wireless_settings.h"

// What the four tabs hold.
struct config_dialog_input
{
    wireless_tab_input wireless;
    ip_tab_input ip;
    vlan_tab_input vlan;
    reboot_tab_input reboot;
};

// The input of every tab as the dialog opens with the record.
config_dialog_input ConfigDialogInputFromRecord(const ap_info_stu& record);

enum class ConfigTab
{
    Wireless,
    Ip,
    Vlan,
    Reboot,
};

struct config_save_failure
{
    ConfigTab tab;
    ValidationFailure failure;
};

// Clears area, collects the tabs in the order wireless, IP, VLAN, scheduled reboot and stops at the
// first that fails. When both the IP and the VLAN change, the VLAN request applies them together.
// record is the dialog's copy (the IP tab sets its ip_mode to 1).
std::optional<config_save_failure> SaveConfiguration(ap_info_stu& record, const config_dialog_input& input,
                                                     const DeviceIpList& deviceIps, config_send_area& area);

// When both the IP and the VLAN change, the device applies them together on the VLAN request.
void ApplyIpWithVlan(config_send_area& area);

// The wait window after a save: the device is found again at a new address, or given time for a
// VLAN change, which may cut it off until the searches would be useless.
struct wait_window_plan
{
    int seconds = 0;
    bool searches = false;
    int searchCount = 0;

    bool operator==(const wait_window_plan&) const = default;
};

// 60 s without searches after a VLAN change, 15 s with 3 searches after an IP change, else none.
std::optional<wait_window_plan> WaitWindowAfterSave(const config_send_area& area);
