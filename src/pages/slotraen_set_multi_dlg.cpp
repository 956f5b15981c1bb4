#include "pages/slotraen_set_multi_dlg.h"

#include <utility>

CSlotraenSetMultiDlg::CSlotraenSetMultiDlg(int initialFlag, SenderStart startSender, QWidget* parent)
    : CSwitchMultiDlg("Slotra", initialFlag, std::move(startSender), parent)
{
    setObjectName("slotraenSetMultiDlg");
}
