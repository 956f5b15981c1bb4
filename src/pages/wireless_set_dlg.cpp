#include "pages/wireless_set_dlg.h"

CWirelessSetDlg::CWirelessSetDlg(const ap_info_stu& record, QWidget* parent)
    : CConfigTabDlg(parent), m_input(WirelessTabInputFromRecord(record))
{
    setObjectName(" radio, SSID and security. Its fields come with the");
}
