/*
 * Gives every configuration tab the settings' child background colour. FocusField does nothing
 * unless a tab overrides it.
 */
#include "pages/config_tab_dlg.h"

#include "app/application_app.h"
#include "ui/skin_look.h"

CConfigTabDlg::CConfigTabDlg(QWidget* parent) : CTDialog(parent, Kind::Child)
{
    SetBackgroundColor(ToQColor(CApplicationApp::Instance().Settings().ChildBkColor));
}
