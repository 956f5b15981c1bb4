// The VLAN tab of the configuration dialog. Its fields come with the VLAN settings; until then it is
// an empty pane that changes nothing.
#pragma once

#include "pages/config_tab_dlg.h"
#include "protocol/config_info.h"
#include "requests/vlan_settings.h"

class CVlanDlg : public CConfigTabDlg
{
    Q_OBJECT

public:
    CVlanDlg(const ap_info_stu& record, QWidget* parent);

    vlan_tab_input Input() const { return m_input; }

private:
    vlan_tab_input m_input;
};
