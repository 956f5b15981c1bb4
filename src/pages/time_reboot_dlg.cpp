#include "pages/time_reboot_dlg.h"

CTimeRebootDlg::CTimeRebootDlg(const ap_info_stu& record, QWidget* parent)
    : CConfigTabDlg(parent), m_input(RebootTabInputFromRecord(record))
{
    setObjectName("timeRebootTab");
}
