/*
 * Runs the shared start-up and, only if it succeeds, fills the skin from the settings and skin
 * folder.
 */
#include "app/gui/gui_startup.h"

#include "app/application_app.h"
#include "ui/skin.h"

bool InitGuiInstance(const std::string& programDirectory)
{
    CApplicationApp& application = CApplicationApp::Instance();
    if (!application.InitInstance(programDirectory))
        return false;
    CSkin::Fill(application.Settings(), application.SkinPath(""));
    return true;
}
