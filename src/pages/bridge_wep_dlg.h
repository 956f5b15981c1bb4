// The WEP sub-page of the bridge wizard's security page: the wireless tab's WEP panel, filled with
// the wizard's defaults ("Open", "Key 1", empty ASCII keys) instead of a device's keys.
#pragma once

#include "pages/wep_dlg.h"

class CBridgeWepDlg : public CWepDlg
{
    Q_OBJECT

public:
    CBridgeWepDlg(const wireless_security_input& shown, QWidget* parent);
};
