/*
 * Restore page: a device-action page bound to the restore message, its button label and its
 * confirmation text.
 */
#include "pages/restore_dlg.h"

#include "protocol/message_types.h"
#include "support/language.h"

CRestoreDlg::CRestoreDlg(IDeviceLink& link, QWidget* parent)
    : CDeviceActionDlg(kPageRestore, {kMsgRestore, TextKey("Restore"), TextKey("Are you sure you want to reset?"), 5},
                       link, parent)
{
}
