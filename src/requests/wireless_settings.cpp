#include "requests/wireless_settings.h"

wireless_tab_input WirelessTabInputFromRecord(const ap_info_stu&)
{
    return {};
}

ValidationResult CollectWirelessTab(const ap_info_stu&, const wireless_tab_input&, config_send_area& area)
{
    area.wireless_changed = false;
    return std::nullopt;
}
