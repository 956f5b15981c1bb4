#include "pages/bridge_set_multi_dlg.h"

#include <utility>

CBridgeSetMultiDlg::CBridgeSetMultiDlg(int initialFlag, SenderStart startSender, QWidget* parent)
    : CSwitchMultiDlg("Set Bridge", initialFlag, std::move(startSender), parent)
{
    setObjectName("bridgeSetMultiDlg");
}
