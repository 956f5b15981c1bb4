/*
 * Passes the "Slotra" label, the starting flag and the save callback to the shared on/off dialog,
 * and sets its object name.
 */
#include "pages/slotraen_set_multi_dlg.h"

#include <utility>

#include "support/language.h"

CSlotraenSetMultiDlg::CSlotraenSetMultiDlg(int initialFlag, SenderStart startSender, QWidget* parent)
    : CSwitchMultiDlg(TextKey("Slotra"), initialFlag, std::move(startSender), parent)
{
    setObjectName("slotraenSetMultiDlg");
}
