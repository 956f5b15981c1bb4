// Set Bridge: switches the transparent bridge of every selected device on or off.
#pragma once

#include "pages/switch_multi_dlg.h"

class CBridgeSetMultiDlg : public CSwitchMultiDlg
{
    Q_OBJECT

public:
    // initialFlag: the first selected device's stored bridge_transparent.
    CBridgeSetMultiDlg(int initialFlag, SenderStart startSender, QWidget* parent);
};
