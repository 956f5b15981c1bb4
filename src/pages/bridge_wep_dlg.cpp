/*
 * Only CWepDlg, filled with the given values and given its own object name.
 */
#include "pages/bridge_wep_dlg.h"

CBridgeWepDlg::CBridgeWepDlg(const wireless_security_input& shown, QWidget* parent) : CWepDlg(shown, parent)
{
    setObjectName("bridgeWepPanel");
}
