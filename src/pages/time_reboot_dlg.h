// The scheduled reboot tab of the configuration dialog. Its fields come with the schedule settings;
// until then it is an empty pane that changes nothing.
#pragma once

#include "pages/config_tab_dlg.h"
#include "protocol/config_info.h"
#include "requests/reboot_schedule.h"

class CTimeRebootDlg : public CConfigTabDlg
{
    Q_OBJECT

public:
    CTimeRebootDlg(const ap_info_stu& record, QWidget* parent);

    reboot_tab_input Input() const { return m_input; }

private:
    reboot_tab_input m_input;
};
