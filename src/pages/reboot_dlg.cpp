#include "pages/reboot_dlg.h"

#include "protocol/message_types.h"

CRebootDlg::CRebootDlg(IDeviceLink& link, QWidget* parent)
    : CDeviceActionDlg(kPageReboot, {kMsgReboot, "Reboot", "Are you sure you want to restart?", 3}, link, parent)
{
}
