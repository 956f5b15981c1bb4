// The restore page: resets the ticked devices to their factory settings.
#pragma once

#include "pages/device_action_dlg.h"

class CRestoreDlg : public CDeviceActionDlg
{
    Q_OBJECT

public:
    // link outlives the page.
    CRestoreDlg(IDeviceLink& link, QWidget* parent);
};
