/*
 * Gives the shared on/off multi-device dialog the "Set Bridge" title key and its own object name;
 * all other behaviour comes from CSwitchMultiDlg.
 */
#include "pages/bridge_set_multi_dlg.h"

#include <utility>

#include "support/language.h"

CBridgeSetMultiDlg::CBridgeSetMultiDlg(int initialFlag, SenderStart startSender, QWidget* parent)
    : CSwitchMultiDlg(TextKey("Set Bridge"), initialFlag, std::move(startSender), parent)
{
    setObjectName("bridgeSetMultiDlg");
}
