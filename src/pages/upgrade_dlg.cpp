/*
 * Builds the upgrade page from the shared action-page layout, with a firmware version column, and
 * on the page's action opens one upgrade dialog over the ticked devices, refusing more than
 * kMaxSelection. The page holds a guarded pointer to the open dialog. When the dialog finishes,
 * the page clears that pointer, broadcasts one search and starts its one-shot refresh timer, so
 * the list reloads after kRefreshDelay.
 */
#include "pages/upgrade_dlg.h"

#include "app/device_link.h"
#include "pages/page_dlg.h"
#include "pages/upgrade_config_dlg.h"
#include "support/language.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

ActionPageSpec UpgradePageSpec()
{
    ActionPageSpec spec;
    spec.columns = {
        {ActionColumn::Tick, 30},
        {ActionColumn::Serial, 60},
        {ActionColumn::Location, 120, 2, true},
        {ActionColumn::Type, 80, 3, true},
        {ActionColumn::Ip, 132, 1, true},
        {ActionColumn::Mac, 132, 0, true},
        {ActionColumn::OperationMode, 106, 4, true},
        {ActionColumn::Ssid, 140, 5, true},
        {ActionColumn::Version, 140, 9, true},
        {ActionColumn::Status, 80, 13, false},
    };
    spec.buttonKey = TextKey("Upgrade");
    return spec;
}

} // namespace

CUpgradeDlg::CUpgradeDlg(IDeviceLink& link, IUpgradeServer& server, QWidget* parent)
    : CActionPageDlg(kPageUpgrade, UpgradePageSpec(), parent), m_link(link), m_server(server)
{
    m_refreshTimer = AddOneShotRefreshTimer(kRefreshTimer);
    TranslateWindow(this);
}

CUpgradeDlg::~CUpgradeDlg()
{
    // The dialog goes first, without telling a page that is half gone; it stops the server.
    if (m_dialog)
    {
        m_dialog->disconnect(this);
        delete m_dialog;
    }
}

CUpgradeConfigDlg* CUpgradeDlg::ConfigDialog() const
{
    return m_dialog;
}

void CUpgradeDlg::StartAction()
{
    if (Selection().size() > kMaxSelection)
    {
        CMessageBox::Warning(this, LookupQText(kTooManyText));
        return;
    }
    m_dialog = new CUpgradeConfigDlg(
        m_link, m_server, Selection(), [this] { ShowSelectionStatus(); }, this);
    // WA_DeleteOnClose makes the dialog delete itself once it closes, so OnDialogClosed only
    // clears the pointer. The QPointer also goes null if the dialog is destroyed some other way,
    // which the destructor's null check depends on.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->SetServerPauseForTest(m_serverPause);
    connect(m_dialog, &QDialog::finished, this, &CUpgradeDlg::OnDialogClosed);
    m_dialog->show();
}

void CUpgradeDlg::OnDialogClosed()
{
    m_dialog = nullptr; // it deletes itself
    m_link.SendPacketBroadcast();
    m_refreshTimer->Start(kRefreshDelay);
}
