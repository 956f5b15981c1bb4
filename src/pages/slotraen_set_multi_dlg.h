// "Slotra": switches the TDMA feature of every selected device on or off.
#pragma once

#include "pages/switch_multi_dlg.h"

class CSlotraenSetMultiDlg : public CSwitchMultiDlg
{
    Q_OBJECT

public:
    // initialFlag: the first selected device's stored tdmaEn.
    CSlotraenSetMultiDlg(int initialFlag, SenderStart startSender, QWidget* parent);
};
