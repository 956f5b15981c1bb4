/*
 * Builds the status list page. Each stored device gets a row with a web-page icon; pending devices
 * that the link reports follow, in the unlinked text colour and without an icon. The Search button
 * starts a search of kSearchTicks ticks. The search refreshes the link's captured devices, resyncs
 * the pending list and broadcasts, then broadcasts again and reloads the grid every third tick,
 * with the page's controls locked until Stop or the last tick. Editing a Location cell checks the
 * new name and sends it on the rename sender. The three batch buttons collect the ticked rows and
 * open a dialog whose save starts the matching sender slot on copies of the selection.
 */
#include "pages/status_dlg.h"

#include <cstring>
#include <optional>
#include <utility>

#include <QComboBox>
#include <QTimer>

#include "app/application_app.h"
#include "app/device_link.h"
#include "pages/bridge_set_multi_dlg.h"
#include "pages/ipset_mutil_dlg.h"
#include "pages/page_host.h"
#include "pages/slotraen_set_multi_dlg.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "requests/ip_settings.h"
#include "requests/validation_checks.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/language.h"
#include "support/validation_rules.h"
#include "ui/edit_field.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"
#include "ui/url_opener.h"

namespace
{

// Period the search timer is created with. StartSearch starts it with kSearchTickPeriod, one tick
// a second, so a search of 30 ticks ends after about 30 seconds.
constexpr int kSearchTimer = 1000;
constexpr int kSearchTickPeriod = 1000;
constexpr int kRefreshTimer = 2000;
// Size of the piece cut from the skin strip for the web icon of the Operate column.
constexpr int kWebPictureWidth = 50;
constexpr int kWebPictureHeight = 16;
// OnBatchButton compares cells with this key: a Bridge or Slotra cell equal to it keeps that row
// out of that batch.
constexpr const char* kNotApplicable = TextKey("N/A");

// Fourteen columns: a tick column first and a picture column last. Eleven columns have sort codes;
// the tick, Serial and Operate columns fall back to otherSortCode, and the list opens sorted on
// IP.
ListPageSpec StatusPageSpec()
{
    ListPageSpec spec;
    // Widths share the grid's width with a vertical scroll bar, each as wide as what it shows: a MAC,
    // an address, a firmware version and an up time of many days always show whole.
    spec.columns = {
        {"", 20, GridCellKind::Tick},
        {TextKey("Serial"), 46},
        {TextKey("Location"), 92, GridCellKind::Text, true},
        {TextKey("Type"), 72},
        {TextKey("IP"), 102},
        {TextKey("MAC"), 136},
        {TextKey("OperationMode"), 62},
        {TextKey("SSID"), 80},
        {TextKey("Channel"), 64},
        {TextKey("Version"), 92},
        {TextKey("Transparent bridge"), 58},
        {TextKey("Slotra"), 54},
        {TextKey("Time"), 82},
        {TextKey("Operate"), 62, GridCellKind::Picture},
    };
    spec.sortCodes = {
        {kStatusColumnLocation, 2}, {kStatusColumnType, 3},  {kStatusColumnIp, 1},      {kStatusColumnMac, 0},
        {kStatusColumnWorkMode, 4}, {kStatusColumnSsid, 5},  {kStatusColumnChannel, 6}, {kStatusColumnVersion, 9},
        {kStatusColumnBridge, 10},  {kStatusColumnTdma, 11}, {kStatusColumnTime, 12},
    };
    spec.otherSortCode = 1;
    spec.initialSortColumn = kStatusColumnIp;
    return spec;
}

QString Local(const std::string& text)
{
    return LocalToQString(text);
}

// Reads the QString's UTF-16 units as char16_t without converting them. The size counts units, so
// a character outside the basic plane counts as two.
std::u16string Wide(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

} // namespace

CStatusDlg::CStatusDlg(IDeviceLink& link, QWidget* parent)
    : CListPageDlg(kPageStatus, StatusPageSpec(), parent), m_link(link)
{
    // Makes one labelled picture button in the top strip at x, 4 units down and 18 units high, in
    // layout units.
    const auto button = [this](const char* name, const char* label, int x, int width)
    {
        auto* made = new CPictureButton(this);
        made->setObjectName(name);
        made->setText(label);
        made->setGeometry(UnitsRect(x, 4, width, 18));
        return made;
    };
    m_searchButton = button("searchButton", TextKey("Search"), 7, 40);
    m_setIpButton = button("setIpButton", TextKey("Set IP"), 49, 40);
    // Wide enough for its whole label in the button font.
    m_setBridgeButton = button("setBridgeButton", TextKey("Set Bridge"), 91, 50);
    m_tdmaButton = button("slotraButton", TextKey("Slotra"), 143, 40);

    // Hidden except between StartSearch and EndSearch.
    m_searchAnimation = new CPictureView(this);
    m_searchAnimation->setObjectName("searchAnimation");
    m_searchAnimation->LoadSkinPicture("wait_search.gif");
    m_searchAnimation->setGeometry(UnitsRect(305, 170, 16, 15));
    m_searchAnimation->hide();

    m_searchTimer = new CPageTimer(kSearchTimer, this);
    m_refreshTimer = AddOneShotRefreshTimer(kRefreshTimer);
    // Each timeout advances the search by one tick. The one-shot refresh timer is separate and
    // serves renames and switches.
    connect(m_searchTimer, &CPageTimer::Timeout, this, &CStatusDlg::OnSearchTick);

    m_webPicture =
        SkinStripImage(SkinFileForLanguage("web_chinese.bmp", "web_other.bmp"), 0, kWebPictureWidth, kWebPictureHeight);

    // Pending rows (hidden value 10) cannot be renamed.
    Grid()->Model()->SetEditFilter(
        [this](int row, int column)
        { return column == kStatusColumnLocation && Grid()->Model()->RowValue(row) != kStatusPending; });
    // CellEdited carries the old and new text, so OnCellEdited can put the old name back when it
    // rejects the new one.
    connect(Grid()->Model(), &CGridModel::CellEdited, this, &CStatusDlg::OnCellEdited);
    connect(m_searchButton, &QAbstractButton::clicked, this, &CStatusDlg::OnSearchButton);
    // The three batch buttons share OnBatchButton; the kind decides which rows count and which
    // dialog opens.
    connect(m_setIpButton, &QAbstractButton::clicked, this, [this] { OnBatchButton(BatchKind::SetIp); });
    connect(m_setBridgeButton, &QAbstractButton::clicked, this, [this] { OnBatchButton(BatchKind::SetBridge); });
    connect(m_tdmaButton, &QAbstractButton::clicked, this, [this] { OnBatchButton(BatchKind::Tdma); });

    TranslateWindow(this);
}

CStatusDlg::~CStatusDlg()
{
    // The dialog goes first, without telling a page that is half gone.
    if (m_batchDialog)
    {
        // The dialog's finished handler captures this, so it is disconnected before the delete.
        // The sender slots are the last members and are joined after this body.
        m_batchDialog->disconnect(this);
        delete m_batchDialog;
    }
}

CTDialog* CStatusDlg::BatchDialog() const
{
    return m_batchDialog;
}

// Waits on the four slots one after another. Each WaitIdle takes its threads out under the lock
// first, so a sender started during the wait is not waited for.
void CStatusDlg::WaitForSenders()
{
    for (CSenderSlot* slot : {&m_renameSender, &m_ipSender, &m_bridgeSender, &m_tdmaSender})
        slot->WaitIdle();
}

// Every column gets its text. A pending record gets the unlinked text colour and no pictures, so
// its Operate cell stays empty; any other record gets the web icon there.
GridRow CStatusDlg::MakeRow(const ap_info_stu& record, int serial) const
{
    const device_display_texts texts = DeviceDisplayTexts(record);
    GridRow row;
    row.texts.resize(kStatusColumnOperate + 1);
    row.texts[kStatusColumnSerial] = QString::number(serial);
    row.texts[kStatusColumnLocation] = Local(texts.name);
    row.texts[kStatusColumnType] = Local(texts.model);
    row.texts[kStatusColumnIp] = Local(texts.ip);
    row.texts[kStatusColumnMac] = Local(texts.mac);
    row.texts[kStatusColumnWorkMode] = Local(texts.work_mode);
    row.texts[kStatusColumnSsid] = Local(texts.ssid);
    row.texts[kStatusColumnChannel] = Local(texts.channel);
    row.texts[kStatusColumnVersion] = Local(texts.version);
    row.texts[kStatusColumnBridge] = Local(texts.bridge);
    row.texts[kStatusColumnTdma] = Local(texts.tdma);
    row.texts[kStatusColumnTime] = Local(texts.up_time);
    if (int32_t{record.ap_status} == kStatusPending)
        row.textColor = ToQColor(CApplicationApp::Instance().Settings().TextUnlineColor);
    else
    {
        row.pictures.resize(kStatusColumnOperate + 1);
        row.pictures[kStatusColumnOperate] = m_webPicture;
    }
    return row;
}

std::vector<ap_info_stu> CStatusDlg::TrailingRecords(int missing, const QString& search)
{
    std::vector<ap_info_stu> pending;
    const std::string filter = QStringToLocal(search);
    // An empty search text is passed as no filter at all rather than as an empty filter.
    m_link.GetPendingApList(pending, missing, filter.empty() ? std::nullopt : std::optional<std::string_view>(filter));
    return pending;
}

void CStatusDlg::OnCellClicked(int row, int column)
{
    if (column != kStatusColumnOperate || Grid()->Model()->RowValue(row) == kStatusPending)
        return;
    OpenUrl("http://" + Grid()->Model()->CellText(row, kStatusColumnIp));
}

// m_idle chooses between starting and stopping, so the one button serves as both Search and Stop.
void CStatusDlg::OnSearchButton()
{
    if (m_idle)
        StartSearch();
    else
        EndSearch();
}

// The link calls run in this order before the first broadcast. The tick count then resets, the
// search box is cleared without a signal, and the grid is reloaded with an empty search text.
// Auto-refresh and the controls stay off until EndSearch.
void CStatusDlg::StartSearch()
{
    m_idle = false;
    m_link.RefreshCaptureDevices();
    m_link.ReleasePendingManageAp();
    m_link.DeletePendingManageAp();
    m_link.SyncStoreWithManageAp();
    m_link.SendPacketBroadcast();
    m_searchTicks = 0;
    SetSearchTextQuietly(QString());
    UpdateListData(1, !DirectionFlag(), SortColumn(), QString());
    m_searchAnimation->show();
    m_searchButton->setText(LookupQText("Stop"));
    SetSearchControlsEnabled(false);
    if (CPageHost* host = PageHost())
        host->SetAutoRefresh(false);
    m_searchTimer->Start(kSearchTickPeriod);
}

// Reverses every change StartSearch made to the page, then reads the list again. It runs on a Stop
// press and on the last tick.
void CStatusDlg::EndSearch()
{
    m_idle = true;
    m_searchTimer->Stop();
    m_searchAnimation->hide();
    m_searchButton->setText(LookupQText("Search"));
    SetSearchControlsEnabled(true);
    if (CPageHost* host = PageHost())
        host->SetAutoRefresh(true);
    Refresh();
}

// With kSearchTicks 30 and kBroadcastEveryTicks 3, ticks 3, 6, up to 27 broadcast and reload the
// list with the current search text. Tick 30 ends the search without a broadcast.
void CStatusDlg::OnSearchTick()
{
    ++m_searchTicks;
    if (m_searchTicks >= kSearchTicks)
    {
        EndSearch();
        return;
    }
    if (m_searchTicks % kBroadcastEveryTicks == 0)
    {
        m_link.SendPacketBroadcast();
        UpdateListData(1, !DirectionFlag(), SortColumn(), SearchText());
    }
}

void CStatusDlg::SetSearchControlsEnabled(bool enabled)
{
    // The focus stays on the button that stops the search rather than jumping to whatever comes next.
    if (!enabled && (SearchBox()->hasFocus() || Grid()->hasFocus() || PageSizeCombo()->hasFocus()))
        m_searchButton->setFocus(Qt::OtherFocusReason);
    // The search button is not disabled here, so it can still stop the search; the container's
    // menu follows the same flag.
    SearchBox()->setEnabled(enabled);
    Grid()->setEnabled(enabled);
    PageSizeCombo()->setEnabled(enabled);
    if (CPageHost* host = PageHost())
        host->EnableMenu(enabled);
}

// Other columns and unchanged text are ignored. An empty name puts the old text back. An invalid
// name also restores it and warns later. A valid name is cut to kNameByteLimit UTF-8 bytes,
// written to the cell and sent, and the list is read again kRefreshDelay (2000 ms) later.
void CStatusDlg::OnCellEdited(int row, int column, const QString& oldText, const QString& newText)
{
    if (column != kStatusColumnLocation || newText == oldText)
        return;
    CGridModel* model = Grid()->Model();
    if (newText.isEmpty())
    {
        model->SetCellText(row, column, oldText);
        return;
    }
    RenameTarget target;
    target.ip = QStringToLocal(model->CellText(row, kStatusColumnIp));
    target.mac = QStringToLocal(model->CellText(row, kStatusColumnMac));
    // The name check needs the model code, so the Type cell text is turned back into one.
    target.apType = ModelCode(QStringToLocal(model->CellText(row, kStatusColumnType)));
    target.oldName = oldText;

    if (const ValidationResult failure = CheckDeviceName(Wide(newText), target.apType))
    {
        model->SetCellText(row, column, oldText);
        // Shown once the grid has closed its editor, not from inside the edit's commit.
        const QString message = Local(ValidationMessageText(*failure));
        // A zero-delay timer with this as context runs the warning on the next turn of the event
        // loop, and not at all if the page is gone by then.
        QTimer::singleShot(0, this, [this, message] { CMessageBox::Warning(this, message); });
        return;
    }
    // The name is cut after the check, so the cell shows the cut name, which the sender then
    // converts and sends.
    target.newName = QString::fromStdU16String(CutToUtf8Bytes(Wide(newText), kNameByteLimit));
    model->SetCellText(row, column, target.newName);
    // Kept as the page's last rename; the sender below takes its own copies of the name, IP and
    // MAC.
    m_renameTarget = target;
    StartRenameSender(m_renameTarget);
    m_refreshTimer->Start(kRefreshDelay);
}

void CStatusDlg::StartRenameSender(const RenameTarget& target)
{
    // The sender's own copies: a later rename cannot change what this one sends.
    const std::string name = QStringToLocal(target.newName);
    m_renameSender.Replace(
        [&link = m_link, ip = target.ip, mac = target.mac, name](std::stop_token stop)
        {
            // The sender makes a single request. Checking for a stop before it means a rename that
            // is replaced before its thread runs sends nothing.
            if (stop.stop_requested())
                return;
            // The whole name block is sent to ip by multicast, with the MAC and the final flag
            // passed along.
            const ap_text_field<32> block = DeviceNameRequest(name);
            link.SendPacketMutilcast(ip, kMsgDeviceName, &block, sizeof(block), mac, true);
        });
}

// Rebuilds m_selection from the ticked rows in grid order, taking IP, MAC and model code from the
// cell texts. For the bridge and Slotra batches, rows showing N/A are skipped. If only such rows
// are ticked, the selection is empty and the configurable-devices warning shows.
void CStatusDlg::OnBatchButton(BatchKind kind)
{
    m_selection.clear();
    CGridModel* model = Grid()->Model();
    for (int row = 0; row < model->RowCount(); ++row)
    {
        if (!model->IsTicked(row))
            continue;
        if (kind == BatchKind::SetBridge && model->CellText(row, kStatusColumnBridge) == kNotApplicable)
            continue;
        if (kind == BatchKind::Tdma && model->CellText(row, kStatusColumnTdma) == kNotApplicable)
            continue;
        m_selection.push_back({QStringToLocal(model->CellText(row, kStatusColumnIp)),
                               QStringToLocal(model->CellText(row, kStatusColumnMac)),
                               ModelCode(QStringToLocal(model->CellText(row, kStatusColumnType)))});
    }
    if (m_selection.empty())
    {
        CMessageBox::Warning(this, LookupQText(kind == BatchKind::SetIp ? "Please select the devices!"
                                                                        : "Please select configurable devices!"));
        return;
    }
    // A pending device has no stored row: the dialog then opens with zero values.
    ap_info_stu first;
    CSqlManagement* store = CApplicationApp::Instance().Store();
    // The dialog's starting values come from the first selected device only. With no store, or no
    // stored row for that MAC, every field is zero.
    if (store == nullptr || !store->GetDeviceByMac(m_selection.front().mac, first))
        std::memset(&first, 0, sizeof(first));
    OpenBatchDialog(kind, first);
}

void CStatusDlg::OpenBatchDialog(BatchKind kind, const ap_info_stu& first)
{
    // The dialog and its sender work on copies: a later press cannot change what they send.
    const std::vector<selection_entry> selection = m_selection;
    switch (kind)
    {
    case BatchKind::SetIp:
    {
        m_batchInput = {};
        // The 22 bytes of the first device's record that start at config.ip_mode become the
        // dialog's starting IP block.
        std::memcpy(m_ipBlock.data(), &first.config.ip_mode, m_ipBlock.size());
        // The save callback stores the entered values and replaces the IP sender with one that
        // captures the selection and the input by value; a second save asks the first sender to
        // stop.
        auto* dialog = new CIpsetMutilDlg(
            m_link, m_ipBlock, selection,
            [this, selection](const batch_ip_input& input)
            {
                m_batchInput = input;
                m_ipSender.Replace([this, selection, input](std::stop_token stop)
                                   { SetIpThreadFunc(stop, selection, input); });
            },
            this);
        // The devices have been found at their new addresses by the time it closes: show them.
        connect(dialog, &QDialog::finished, this,
                [this, dialog]
                {
                    if (dialog->Saved())
                        Refresh();
                });
        m_batchDialog = dialog;
        break;
    }
    case BatchKind::SetBridge:
    case BatchKind::Tdma:
    {
        // Bridge uses byte 0 of the switch block and Slotra byte 1. The starting flag is the first
        // device's stored value, which is 0 for a zeroed record.
        const bool bridge = kind == BatchKind::SetBridge;
        m_switchBlock.fill(0);
        m_switchBlock[bridge ? 0 : 1] = bridge ? first.config.bridge_transparent : first.config.tdmaEn;
        const int initialFlag = m_switchBlock[bridge ? 0 : 1];
        const auto start = [this, selection, bridge](bool on)
        {
            // Runs on the interface thread when the dialog saves. The block is rebuilt for the
            // chosen switch before the sender starts.
            m_switchBlock = SwitchBlock(bridge ? DeviceSwitch::TransparentBridge : DeviceSwitch::Tdma, on);
            if (bridge)
                m_bridgeSender.Replace([this, selection, on](std::stop_token stop)
                                       { SetBridgeThreadFunc(stop, selection, on); });
            else
                m_tdmaSender.Replace([this, selection, on](std::stop_token stop)
                                     { SetSlotraenThreadFunc(stop, selection, on); });
        };
        if (bridge)
            m_batchDialog = new CBridgeSetMultiDlg(initialFlag, start, this);
        else
            m_batchDialog = new CSlotraenSetMultiDlg(initialFlag, start, this);
        break;
    }
    }
    // m_batchDialog is a guarded pointer, so it turns null when the dialog deletes itself on
    // close.
    m_batchDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_batchDialog->show();
}

// Runs on the sender's thread; the token and the copies of the selection and input go to
// SendBatchIp.
void CStatusDlg::SetIpThreadFunc(std::stop_token stop, const std::vector<selection_entry>& selection,
                                 const batch_ip_input& input)
{
    SendBatchIp(m_link, selection, input, stop);
}

// Sends the switch to the selected devices, then asks for the delayed refresh unless this sender
// has been replaced.
void CStatusDlg::SetBridgeThreadFunc(std::stop_token stop, const std::vector<selection_entry>& selection, bool on)
{
    SendSwitch(m_link, selection, DeviceSwitch::TransparentBridge, on, stop);
    RefreshAfterSwitch(stop);
}

void CStatusDlg::SetSlotraenThreadFunc(std::stop_token stop, const std::vector<selection_entry>& selection, bool on)
{
    SendSwitch(m_link, selection, DeviceSwitch::Tdma, on, stop);
    RefreshAfterSwitch(stop);
}

void CStatusDlg::RefreshAfterSwitch(std::stop_token stop)
{
    // A replaced sender leaves the refresh to the one that replaced it. The timer belongs to the
    // interface thread, so the start is posted there; it is dropped if the page goes first.
    if (stop.stop_requested())
        return;
    // A queued call with this as its context runs on the page's thread.
    QMetaObject::invokeMethod(
        this, [this] { m_refreshTimer->Start(kRefreshDelay); }, Qt::QueuedConnection);
}
