/*
 * Reboot page: a device-action page bound to the reboot message, its button label and its
 * confirmation text.
 */
#include "pages/reboot_dlg.h"

#include "protocol/message_types.h"
#include "support/language.h"

CRebootDlg::CRebootDlg(IDeviceLink& link, QWidget* parent)
    : CDeviceActionDlg(kPageReboot, {kMsgReboot, TextKey("Reboot"), TextKey("Are you sure you want to restart?"), 3},
                       link, parent)
{
}
