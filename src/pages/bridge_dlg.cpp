/*
 * Lists every stored device with its wireless basics, status and an Operate picture per row. A
 * click on Operate records the row's IP, MAC and type, turns the container's auto-refresh off and
 * opens the bridge wizard, unless the device's mode switch is in a position that forbids it. The
 * wizard calls back StartSurvey and StartBridge, which run on the page's two senders and target
 * the recorded device. When the wizard finishes, auto-refresh comes back on and the one-shot timer
 * reads the list again.
 */
#include "pages/bridge_dlg.h"

#include <vector>

#include "app/application_app.h"
#include "app/device_link.h"
#include "pages/bridge_config_dlg.h"
#include "pages/page_host.h"
#include "protocol/message_types.h"
#include "store/display_values.h"
#include "support/language.h"
#include "support/log.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/skin_look.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kRefreshTimer = 1000;
constexpr int kOperatePictureWidth = 50;
constexpr int kOperatePictureHeight = 16;

// mode_btn_status: off and the station position leave the operating mode to the tool.
constexpr int kModeSwitchOff = 0;
constexpr int kModeSwitchAtStation = 2;

// Eleven columns: the shared device columns, then Status and the Operate picture column.
ListPageSpec BridgePageSpec()
{
    ListPageSpec spec;
    // Widths share the grid's width, each as wide as what it shows: a status such as "Bridge success"
    // and a MAC always show whole.
    spec.columns = {
        {TextKey("Serial"), 46},
        {TextKey("Location"), 100},
        {TextKey("Type"), 72},
        {TextKey("IP"), 102},
        {TextKey("MAC"), 112},
        {TextKey("OperationMode"), 70},
        {TextKey("SSID"), 96},
        {TextKey("Channel"), 56},
        {TextKey("SecureMode"), 80},
        {TextKey("Status"), 104},
        {TextKey("Operate"), 62, GridCellKind::Picture},
    };
    spec.sortCodes = DeviceColumnSortCodes();
    // Status is the page's own column, so its sort code replaces the one the shared table gives
    // that index.
    spec.sortCodes[kBridgeColumnStatus] = 13;
    spec.otherSortCode = 1;
    spec.initialSortColumn = kBridgeColumnIp;
    return spec;
}

} // namespace

CBridgeDlg::CBridgeDlg(IDeviceLink& link, QWidget* parent)
    : CListPageDlg(kPageBridge, BridgePageSpec(), parent), m_link(link)
{
    // The Operate picture is the first 50 x 16 image of the skin strip for the current language.
    m_operatePicture = SkinStripImage(SkinFileForLanguage("bridge_chinese.bmp", "bridge_other.bmp"), 0,
                                      kOperatePictureWidth, kOperatePictureHeight);
    // One-shot: it fires only when started, after the wizard closes.
    m_refreshTimer = AddOneShotRefreshTimer(kRefreshTimer);
    TranslateWindow(this);
}

CBridgeDlg::~CBridgeDlg()
{
    // The wizard goes first, without telling a page that is half gone.
    if (m_wizard)
    {
        // m_wizard is a QPointer, so it is already null if the wizard deleted itself on close.
        m_wizard->disconnect(this);
        delete m_wizard;
    }
}

CBridgeConfigDlg* CBridgeDlg::Wizard() const
{
    return m_wizard;
}

GridRow CBridgeDlg::MakeRow(const ap_info_stu& record, int serial) const
{
    const device_display_texts texts = DeviceDisplayTexts(record);
    GridRow row = DeviceColumnsRow(texts, serial, kBridgeColumnOperate + 1);
    row.texts[kBridgeColumnStatus] = LocalToQString(texts.status);
    // Only a device whose ap_status is not zero gets a cell colour; other rows keep no colour list
    // at all.
    if (int32_t{record.ap_status} != 0)
    {
        row.cellColors.resize(kBridgeColumnOperate + 1);
        row.cellColors[kBridgeColumnStatus] = ToQColor(CApplicationApp::Instance().Settings().TextOnlineColor);
    }
    row.pictures.resize(kBridgeColumnOperate + 1);
    row.pictures[kBridgeColumnOperate] = m_operatePicture;
    return row;
}

void CBridgeDlg::OnCellClicked(int row, int column)
{
    // Clicks outside the Operate column, outside the rows, or while a wizard is open are ignored,
    // so only one wizard exists at a time.
    if (column == kBridgeColumnOperate && row >= 0 && row < Grid()->Model()->RowCount() && !m_wizard)
        OnOperate(row);
}

void CBridgeDlg::OnOperate(int row)
{
    const RowDevice device = DeviceOfRow(*Grid()->Model(), row);
    // Recorded first, because the survey and bridge senders read these members to address the
    // device.
    m_ip = device.ip;
    m_mac = device.mac;
    m_apType = device.apType;
    if (CPageHost* host = PageHost())
        host->SetAutoRefresh(false);

    const ap_info_stu& record = device.record;
    const int modeSwitch = record.config.mode_btn_status;
    // Only positions 0 (off) and 2 (station) let the wizard open; any other value, such as 1,
    // shows the warning instead.
    if (modeSwitch != kModeSwitchOff && modeSwitch != kModeSwitchAtStation)
    {
        CMessageBox::Warning(this, LookupQText("The Mode Switch is at AP position, please switch it to Off position "
                                               "to modify to other operating mode."));
        // No wizard was opened, but this still turns auto-refresh back on and starts the refresh
        // timer.
        OnWizardClosed();
        return;
    }
    // StoredDeviceIps lets the IP step check the new address against the addresses of the other
    // stored devices.
    m_wizard = new CBridgeConfigDlg(*this, m_link, record, &StoredDeviceIps, this);
    // The wizard deletes itself once closed; finished tells the page, which then only drops its
    // pointer.
    m_wizard->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_wizard, &QDialog::finished, this, &CBridgeDlg::OnWizardClosed);
    m_wizard->show();
}

void CBridgeDlg::OnWizardClosed()
{
    m_wizard = nullptr; // it deletes itself
    if (CPageHost* host = PageHost())
        host->SetAutoRefresh(true);
    // Two seconds after the wizard closes, the list is read again.
    m_refreshTimer->Start(kRefreshAfterWizard);
}

void CBridgeDlg::StartSurvey()
{
    // ip and mac are copied into the task, so a later Operate click cannot change a request that
    // is already queued.
    m_surveySender.Replace([&link = m_link, ip = m_ip, mac = m_mac](std::stop_token stop)
                           { SearchApThreadFunc(link, ip, mac, stop); });
}

void CBridgeDlg::StartBridge(const config_bridge& blocks)
{
    // blocks is copied too, since the wizard that owns the original is deleted right after Save.
    m_bridgeSender.Replace([&link = m_link, ip = m_ip, mac = m_mac, blocks](std::stop_token stop)
                           { CBridgeConfigDlg::SetBridgeThreadFunc(link, ip, mac, blocks, stop); });
}

void CBridgeDlg::SearchApThreadFunc(IRequestLink& link, const std::string& ip, const std::string& mac,
                                    std::stop_token stop)
{
    LOG_INFO("Start SearchApThreadFunc(ip, mac, msg_type:msg_type:KAVRO_APSearchApRequest)");
    // A task stopped before it runs sends nothing.
    if (stop.stop_requested())
        return;
    // The survey request carries no payload, only the message type, addressed by the device's IP
    // and MAC.
    link.SendPacketMutilcast(ip, kMsgSearchAp, nullptr, 0, mac, true);
    LOG_INFO("End SearchApThreadFunc(ip:%s, mac:%s) KAVRO_APSearchApRequest", ip.c_str(), mac.c_str());
}

void CBridgeDlg::WaitForSenders()
{
    m_surveySender.WaitIdle();
    m_bridgeSender.WaitIdle();
}

void CBridgeDlg::LogUpdateListData(bool start, int page, bool ascending, int sortColumn, const QString& search) const
{
    // Logs the search text in the local encoding and the sort direction as 1 for ascending, 0 for
    // descending.
    const std::string content = QStringToLocal(search);
    if (start)
        LOG_INFO("start UpdateListData(page:%d, sort:%d, col:%d, content:%s)", page, ascending ? 1 : 0, sortColumn,
                 content.c_str());
    else
        LOG_INFO("end UpdateListData(page:%d, sort:%d, col:%d, content:%s)", page, ascending ? 1 : 0, sortColumn,
                 content.c_str());
}

void CBridgeDlg::LogUpdateShowList(bool start) const
{
    if (start)
        LOG_INFO("start UpdateShowList");
    else
        LOG_INFO("end UpdateShowList");
}
