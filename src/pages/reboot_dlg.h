// The reboot page: restarts the ticked devices.
#pragma once

#include "pages/device_action_dlg.h"

class CRebootDlg : public CDeviceActionDlg
{
    Q_OBJECT

public:
    // link outlives the page.
    CRebootDlg(IDeviceLink& link, QWidget* parent);
};
