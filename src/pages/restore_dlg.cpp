#include "pages/restore_dlg.h"

#include "protocol/message_types.h"

CRestoreDlg::CRestoreDlg(IDeviceLink& link, QWidget* parent)
    : CDeviceActionDlg(kPageRestore, {kMsgRestore, "Restore", "Are you sure you want to reset?", 5}, link, parent)
{
}
