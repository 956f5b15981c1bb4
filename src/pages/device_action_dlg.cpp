/*
 * Runs a device action on the ticked rows. StartAction asks for confirmation, then starts the
 * sender thread, starts the status timer and opens a wait window. When the window closes,
 * OnWaitClosed stops the status timer, broadcasts one more search and starts the one-shot refresh.
 * The thread gets its own copies of the values it uses and does not read page members. The
 * destructor removes an open wait window before the page's members go.
 */
#include "pages/device_action_dlg.h"

#include <utility>

#include "app/application_app.h"
#include "app/device_link.h"
#include "pages/wait_dlg.h"
#include "store/sql_management.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

ActionPageSpec DeviceActionPageSpec(const char* buttonKey)
{
    ActionPageSpec spec;
    // Only the button key differs between the action pages; every action page gets these same
    // columns.
    spec.columns = {
        {ActionColumn::Tick, 30},
        {ActionColumn::Serial, 60},
        {ActionColumn::Location, 110, 2, true},
        {ActionColumn::Type, 80, 3, true},
        {ActionColumn::Ip, 132, 1, true},
        {ActionColumn::Mac, 132, 0, true},
        {ActionColumn::OperationMode, 106, 4, true},
        {ActionColumn::Ssid, 130, 5, true},
        {ActionColumn::Channel, 80, 6, true},
        {ActionColumn::SecureMode, 100, 7, true},
        {ActionColumn::Status, 80, 13, false},
    };
    spec.buttonKey = buttonKey;
    return spec;
}

} // namespace

CDeviceActionDlg::CDeviceActionDlg(int pageId, const DeviceActionSpec& action, IDeviceLink& link, QWidget* parent)
    : CActionPageDlg(pageId, DeviceActionPageSpec(action.buttonKey), parent), m_link(link), m_action(action)
{
    // The status timer calls ShowSelectionStatus on each tick; it is started only by StartAction.
    m_statusTimer = new CPageTimer(kStatusTimer, this);
    m_refreshTimer = AddOneShotRefreshTimer(kRefreshTimer);
    connect(m_statusTimer, &CPageTimer::Timeout, this, &CDeviceActionDlg::ShowSelectionStatus);
    TranslateWindow(this);
}

CDeviceActionDlg::~CDeviceActionDlg()
{
    // The wait window goes first, without telling a page that is half gone.
    if (m_wait)
    {
        // Disconnecting first means no signal from the window reaches OnWaitClosed while the page
        // is being torn down.
        m_wait->disconnect(this);
        delete m_wait;
    }
}

CWaitDlg* CDeviceActionDlg::WaitWindow() const
{
    return m_wait;
}

void CDeviceActionDlg::StartAction()
{
    // If the user declines, nothing is sent and no timer starts.
    if (!CMessageBox::Confirm(this, LookupQText(m_action.confirmKey)))
        return;

    // The thread's own copies; the store is the process-wide one and outlives every page. Each store
    // question is one short call: nothing is held across the pause between the passes.
    CSqlManagement* store = CApplicationApp::Instance().Store();
    // The link is captured by reference and everything else by value: message type, selection,
    // pause and store pointer.
    m_actionThread.Replace(
        [&link = m_link, type = m_action.msgType, selection = Selection(), pause = m_pause, store](std::stop_token stop)
        {
            // A null store counts as a device with no bridged stations.
            const auto bridged = [store](const std::string& mac)
            { return store != nullptr && store->HasBridgedStations(mac); };
            SendDeviceAction(link, type, selection, bridged, stop, pause);
        });

    // The status timer runs only while the wait window is open.
    m_statusTimer->Start(kStatusPeriod);
    m_wait = new CWaitDlg(m_link, kWaitSeconds, true, m_action.searchCount, this);
    // Qt deletes the window when it closes, and m_wait, being a QPointer, then reads null.
    m_wait->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_wait, &QDialog::finished, this, &CDeviceActionDlg::OnWaitClosed);
    m_wait->show();
}

void CDeviceActionDlg::OnWaitClosed()
{
    m_wait = nullptr; // it deletes itself
    m_statusTimer->Stop();
    // One more search after the wait, followed by a list refresh kRefreshDelay milliseconds later.
    m_link.SendPacketBroadcast();
    m_refreshTimer->Start(kRefreshDelay);
}
