/*
 * Builds the management list page on the shared list-page base and fills each row from a device's
 * display texts, with an edit icon in the last column. A click on that icon stores the row's IP,
 * MAC and model code, turns the container's auto-refresh off and opens one configuration dialog.
 * The dialog's save hands a send area back through StartSender, which runs a send plan on the
 * page's sender slot with those stored values. When the dialog finishes, auto-refresh comes back
 * and the list is read again kRefreshAfterDialog milliseconds later.
 */
#include "pages/management_dlg.h"

#include <utility>
#include <vector>

#include "app/device_link.h"
#include "pages/management_config_dlg.h"
#include "pages/page_host.h"
#include "requests/send_plan.h"
#include "store/display_values.h"
#include "support/language.h"
#include "ui/grid_view.h"
#include "ui/page_timer.h"
#include "ui/skin_look.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

// Period the one-shot refresh timer is created with. The start after the dialog closes passes its
// own delay.
constexpr int kRefreshTimer = 1000;

// Eleven columns, the last a picture cell for the edit icon. The sort codes are the shared device
// ones, except that the Power column gets its own code; a column without a code uses
// otherSortCode.
ListPageSpec ManagementPageSpec()
{
    ListPageSpec spec;
    spec.columns = {
        {TextKey("Serial"), 60},
        {TextKey("Location"), 100},
        {TextKey("Type"), 80},
        {TextKey("IP"), 132},
        {TextKey("MAC"), 132},
        {TextKey("OperationMode"), 96},
        {TextKey("SSID"), 130},
        {TextKey("Channel"), 80},
        {TextKey("SecureMode"), 90},
        {TextKey("Power"), 70},
        {TextKey("Operate"), 70, GridCellKind::Picture},
    };
    spec.sortCodes = DeviceColumnSortCodes();
    spec.sortCodes[kManagementColumnPower] = 8;
    spec.otherSortCode = 1;
    spec.initialSortColumn = kManagementColumnIp;
    return spec;
}

} // namespace

CManagementDlg::CManagementDlg(IDeviceLink& link, QWidget* parent)
    : CListPageDlg(kPageManagement, ManagementPageSpec(), parent), m_link(link)
{
    // Loaded once and shared by every row that MakeRow builds.
    m_editPicture = SkinPictureWhiteTransparent("write.bmp");
    m_refreshTimer = AddOneShotRefreshTimer(kRefreshTimer);
    TranslateWindow(this);
}

CManagementDlg::~CManagementDlg()
{
    // The dialog goes first, without telling a page that is half gone.
    if (m_dialog)
    {
        m_dialog->disconnect(this);
        delete m_dialog;
    }
}

CManagementConfigDlg* CManagementDlg::ConfigDialog() const
{
    return m_dialog;
}

GridRow CManagementDlg::MakeRow(const ap_info_stu& record, int serial) const
{
    const device_display_texts texts = DeviceDisplayTexts(record);
    // The shared helper is asked for kManagementColumnOperate + 1 columns, so the Power and
    // Operate indexes written below exist. Only the Operate slot of pictures is set; the other
    // slots stay null pixmaps.
    GridRow row = DeviceColumnsRow(texts, serial, kManagementColumnOperate + 1);
    row.texts[kManagementColumnPower] = LocalToQString(texts.power);
    row.pictures.resize(kManagementColumnOperate + 1);
    row.pictures[kManagementColumnOperate] = m_editPicture;
    return row;
}

void CManagementDlg::OnCellClicked(int row, int column)
{
    // Only the Operate cell of an existing row opens the dialog, and only while none is open, so a
    // click during editing does nothing.
    if (column == kManagementColumnOperate && row >= 0 && row < Grid()->Model()->RowCount() && !m_dialog)
        OpenConfigDialog(row);
}

void CManagementDlg::OpenConfigDialog(int row)
{
    // The IP, MAC and model code stay on the page rather than in the dialog, because StartSender
    // reads them when a save arrives.
    const RowDevice device = DeviceOfRow(*Grid()->Model(), row);
    m_ip = device.ip;
    m_mac = device.mac;
    m_apType = device.apType;
    if (CPageHost* host = PageHost())
        host->SetAutoRefresh(false);

    // The send callback captures this. The destructor disconnects and deletes the dialog first,
    // and m_sender is the last member, so it is joined before the rest of the page goes.
    m_dialog = new CManagementConfigDlg(
        m_link, device.record, m_apType, &StoredDeviceIps, [this](const config_send_area& area) { StartSender(area); },
        this);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // On finished the page drops its guarded pointer and resumes refreshing; WA_DeleteOnClose
    // frees the dialog itself.
    connect(m_dialog, &QDialog::finished, this, &CManagementDlg::OnConfigDialogClosed);
    m_dialog->show();
}

void CManagementDlg::OnConfigDialogClosed()
{
    m_dialog = nullptr; // it deletes itself
    if (CPageHost* host = PageHost())
        host->SetAutoRefresh(true);
    // With kRefreshAfterDialog at 2000, the list is read again 2 seconds after the dialog closes.
    m_refreshTimer->Start(kRefreshAfterDialog);
}

// BuildSendPlan runs here on the interface thread with the model code from the open. A save while
// the previous send still runs asks that send to stop between requests.
void CManagementDlg::StartSender(const config_send_area& area)
{
    // The sender's own copies: the next save cannot change what this one sends.
    m_sender.Replace([&link = m_link, ip = m_ip, mac = m_mac, plan = BuildSendPlan(area, m_apType)](
                         std::stop_token stop) { SendPlan(link, ip, mac, plan, stop); });
}
