#include "requests/reboot_schedule.h"

reboot_tab_input RebootTabInputFromRecord(const ap_info_stu&)
{
    return {};
}

ValidationResult CollectRebootTab(const ap_info_stu&, const reboot_tab_input&, config_send_area& area)
{
    area.reboot_changed = false;
    return std::nullopt;
}
