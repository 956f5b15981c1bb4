// The wireless tab of the configuration dialog: radio, SSID and security. Its fields come with the
// wireless settings; until then it is an empty pane that changes nothing.
#pragma once

#include "pages/config_tab_dlg.h"
#include "protocol/config_info.h"
#include "requests/wireless_settings.h"

class CWirelessSetDlg : public CConfigTabDlg
{
    Q_OBJECT

public:
    CWirelessSetDlg(const ap_info_stu& record, QWidget* parent);

    wireless_tab_input Input() const { return m_input; }

private:
    wireless_tab_input m_input;
};
