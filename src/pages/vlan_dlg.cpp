#include "pages/vlan_dlg.h"

CVlanDlg::CVlanDlg(const ap_info_stu& record, QWidget* parent)
    : CConfigTabDlg(parent), m_input(VlanTabInputFromRecord(record))
{
    setObjectName("vlanTab");
}
