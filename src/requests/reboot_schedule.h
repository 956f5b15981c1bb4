// The scheduled reboot tab: the days and the time of the device's weekly restart, built into the
// schedule request (type 5). Its fields arrive with the schedule settings; until then it shows
// nothing and changes nothing.
#pragma once

#include "protocol/config_info.h"
#include "requests/config_send_area.h"
#include "requests/validation_checks.h"

struct reboot_tab_input
{
};

reboot_tab_input RebootTabInputFromRecord(const ap_info_stu& record);

ValidationResult CollectRebootTab(const ap_info_stu& record, const reboot_tab_input& input, config_send_area& area);
