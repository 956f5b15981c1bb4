/*
 * Hosts four configuration tabs for one device and turns Save into either a shown failure or a
 * started send. The tabs are built from the dialog's own copy of the record, and the VLAN tab is
 * disabled for some models. OnSave gathers every tab's input and has SaveConfiguration check it
 * together with m_area. It then starts the sender with m_area and either accepts at once or opens
 * a wait window whose end accepts the dialog. On a failure, the tab holding the bad input comes to
 * the front and is asked to focus the field.
 */
#include "pages/management_config_dlg.h"

#include <utility>

#include "app/application_app.h"
#include "pages/dialog_frame.h"
#include "pages/ip_set_dlg.h"
#include "pages/time_reboot_dlg.h"
#include "pages/validation_message.h"
#include "pages/vlan_dlg.h"
#include "pages/wait_dlg.h"
#include "pages/wireless_set_dlg.h"
#include "protocol/model_table.h"
#include "support/language.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/tab_pages.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kWidth = 265;
constexpr int kHeight = 327;
constexpr int kTabsY = 22;
constexpr int kTabButtonWidth = 66;
constexpr int kTabButtonHeight = 23;
constexpr int kSeparatorY = 292;
constexpr int kButtonY = 302;

} // namespace

CManagementConfigDlg::CManagementConfigDlg(IDeviceLink& link, const ap_info_stu& record, int apType,
                                           DeviceIpList deviceIps, SenderStart startSender, QWidget* parent)
    : CTDialog(parent, Kind::Window), m_link(link), m_record(record), m_deviceIps(std::move(deviceIps)),
      m_startSender(std::move(startSender))
{
    setObjectName("managementConfigDlg");
    SetUpDialogWindow(this, kWidth, kHeight);

    m_title = AddDialogTitle(this, TextKey("Device management"), 200);

    m_closeButton = AddDialogCloseButton(this, kWidth);

    AddDialogSeparator(this, kWidth, kSeparatorY);

    const dialog_button_pair buttons = AddSaveCancelButtons(this, kWidth, kButtonY);
    m_saveButton = buttons.left;
    m_cancelButton = buttons.right;

    TranslateDialog(this, m_closeButton);

    // The tabs translate themselves; their buttons take the language texts of their keys.
    m_tabs = new CTabPages(QSize(FromDialogUnits(kTabButtonWidth), FromDialogUnits(kTabButtonHeight)),
                           "wireless_basic.bmp", "wireless_config.bmp", this);
    m_tabs->setObjectName("configTabs");
    // Inside the dialog's border, which the tab buttons would otherwise cover.
    m_tabs->setGeometry(1, FromDialogUnits(kTabsY), width() - 2, FromDialogUnits(kSeparatorY - kTabsY - 4));
    // Every tab reads m_record, the dialog's copy, not the constructor's argument.
    m_wireless = new CWirelessSetDlg(m_record, m_tabs);
    m_ip = new CIPSetDlg(m_record, m_tabs);
    m_vlan = new CVlanDlg(m_record, m_tabs);
    m_reboot = new CTimeRebootDlg(m_record, m_tabs);
    m_tabs->AddTab(TextKey("WirelessSet"), m_wireless);
    m_tabs->AddTab(TextKey("IPSET"), m_ip);
    m_tabs->AddTab(TextKey("VLAN"), m_vlan);
    m_tabs->AddTab(TextKey("TimeReboot"), m_reboot);
    // The dialog opens on the wireless tab.
    m_tabs->SetCurrentTab(kTabWireless);
    // These models have no VLAN settings to show.
    m_tabs->SetTabEnabled(kTabVlan, !HasFewerSecurityModes(apType));

    connect(m_closeButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_cancelButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &CPictureButton::clicked, this, &CManagementConfigDlg::OnSave);
}

CWaitDlg* CManagementConfigDlg::WaitWindow() const
{
    return m_wait;
}

void CManagementConfigDlg::OnSave()
{
    const config_dialog_input input{m_wireless->Input(), m_ip->Input(), m_vlan->Input(), m_reboot->Input()};
    // m_area goes to SaveConfiguration, and afterwards the same m_area goes to the sender and to
    // WaitWindowAfterSave.
    if (const std::optional<config_save_failure> failure = SaveConfiguration(m_record, input, m_deviceIps, m_area))
    {
        ShowFailure(*failure);
        return;
    }
    // Without a sender the dialog still goes on to the wait plan.
    if (m_startSender)
        m_startSender(m_area);
    const std::optional<wait_window_plan> plan = WaitWindowAfterSave(m_area);
    if (!plan)
    {
        // No wait is planned, so the dialog closes as soon as the sender has started.
        accept();
        return;
    }
    m_wait = new CWaitDlg(m_link, plan->seconds, plan->searches, plan->searchCount, this);
    // The wait window deletes itself when closed.
    m_wait->setAttribute(Qt::WA_DeleteOnClose);
    // However the wait window ends, its finished signal accepts this dialog.
    connect(m_wait, &QDialog::finished, this, &QDialog::accept);
    m_wait->show();
}

void CManagementConfigDlg::ShowFailure(const config_save_failure& failure)
{
    // The tab that holds the offending input comes to the front, so the message points at something visible.
    const Tab tab = failure.tab == ConfigTab::Wireless ? kTabWireless
                    : failure.tab == ConfigTab::Ip     ? kTabIp
                    : failure.tab == ConfigTab::Vlan   ? kTabVlan
                                                       : kTabReboot;
    m_tabs->SetCurrentTab(tab);
    ShowValidationFailure(this, failure.failure);
    // The field is focused only when the page is a CConfigTabDlg.
    if (auto* page = qobject_cast<CConfigTabDlg*>(m_tabs->Page(tab)))
        page->FocusField(failure.failure.focus);
}
