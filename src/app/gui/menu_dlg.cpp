/*
 * The left-hand page menu holds one picture button per page, stacked at fixed tops in dialog
 * units, plus a version label near the bottom. Clicking a button selects it alone and emits
 * PageChosen with its page id, which the main window connects to the page container. Status starts
 * selected. EnableMenu turns every button on or off together, which the container uses through its
 * callback.
 */
#include "app/gui/menu_dlg.h"

#include <algorithm>

#include "app/application_app.h"
#include "pages/page_dlg.h"
#include "support/language.h"
#include "ui/picture_button.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

struct MenuEntry
{
    int pageId;
    const char* key;
    int top; // dialog units
};

// The tops step by 26 or 27 units while each button is 28 tall, so neighbouring buttons overlap by
// one or two units.
constexpr MenuEntry kMenuEntries[] = {
    {kPageStatus, TextKey("Device status"), 0},     {kPageManagement, TextKey("Device management"), 27},
    {kPageBridge, TextKey("Device bridge"), 53},    {kPageReboot, TextKey("Device reboot"), 80},
    {kPageUpgrade, TextKey("Device upgrade"), 107}, {kPageRestore, TextKey("Device restore"), 134},
    {kPageSystemTool, TextKey("System tool"), 161}, {kPageInstallHelp, TextKey("Install Help"), 188},
};

} // namespace

CMenuDlg::CMenuDlg(QWidget* parent) : CTDialog(parent, Kind::Child)
{
    setObjectName("menuDlg");
    TranslateWindow(this);
    SetBackgroundColor(ToQColor(CApplicationApp::Instance().Settings().ChildBkColor));
    SetBackgroundPicture(SkinPicture("main_left_bk.jpg"));

    for (const MenuEntry& entry : kMenuEntries)
    {
        auto* button = new CPictureButton(this, CPictureButton::Role::MenuButton);
        button->setObjectName(QString("menuButton%1").arg(entry.pageId));
        button->setText(LookupQText(entry.key));
        // The status button uses the search pictures; every other page uses the wireless pair.
        if (entry.pageId == kPageStatus)
            button->SetPictureFiles("bt_menu_search_normal.bmp", "bt_menu_search_down.bmp");
        else
            button->SetPictureFiles("bt_menu_wireless_normal.bmp", "bt_menu_wireless_down.bmp");
        button->setGeometry(0, FromDialogUnits(entry.top), FromDialogUnits(90), FromDialogUnits(28));
        const int pageId = entry.pageId;
        connect(button, &CPictureButton::clicked, this, [this, pageId] { SelectPage(pageId); });
        // The buttons are keyed by page id, so loops over m_buttons go in id order, not in screen
        // order.
        m_buttons[entry.pageId] = button;
    }
    // This relies on the table holding a status entry; without one, the map would insert a null
    // button here.
    m_buttons[kPageStatus]->SetSelected(true);

    m_versionLabel = new CStaticText(QString(), this);
    m_versionLabel->setObjectName("versionLabel");
    m_versionLabel->setProperty(kNoTranslateProperty, true);
    // Start-up has already formed the text as "V%s" of the file version.
    m_versionLabel->setText(LocalToQString(CApplicationApp::Instance().Settings().VersionText));
    m_versionLabel->setAlignment(Qt::AlignCenter);
    // The label is at least 9 dialog units high, or the font height plus 2 pixels when that is
    // taller.
    const int labelHeight = std::max(FromDialogUnits(9), m_versionLabel->fontMetrics().height() + 2);
    // It is centred in the 91-unit menu: (91 - 77) / 2, about 7 units from the left.
    m_versionLabel->setGeometry((FromDialogUnits(91) - FromDialogUnits(77)) / 2, FromDialogUnits(306),
                                FromDialogUnits(77), labelHeight);
}

void CMenuDlg::SelectPage(int pageId)
{
    const auto chosen = m_buttons.find(pageId);
    // An unknown id leaves the selection alone and emits nothing.
    if (chosen == m_buttons.end())
        return;
    for (auto& [id, button] : m_buttons)
        button->SetSelected(false);
    chosen->second->SetSelected(true);
    emit PageChosen(pageId);
}

void CMenuDlg::EnableMenu(bool enabled)
{
    for (auto& [id, button] : m_buttons)
        button->setEnabled(enabled);
}

CPictureButton* CMenuDlg::Button(int pageId) const
{
    const auto found = m_buttons.find(pageId);
    return found == m_buttons.end() ? nullptr : found->second;
}

int CMenuDlg::SelectedPage() const
{
    // The first selected button in id order wins; 0 comes back when none is selected.
    for (const auto& [id, button] : m_buttons)
        if (button->IsSelected())
            return id;
    return 0;
}
