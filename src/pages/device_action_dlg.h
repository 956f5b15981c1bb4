// What the reboot and restore pages share: the ticked devices are asked to confirm, an action thread
// sends one request to each (access points of bridged stations first), the wait window runs for a
// minute with its searches while each device's row shows its status every second, and after it one
// more search and a refresh of the list. The two pages differ only in what DeviceActionSpec holds.
#pragma once

#include <cstdint>
#include <utility>

#include <QPointer>

#include "pages/action_page_dlg.h"
#include "pages/sender_slot.h"
#include "requests/device_action.h"

class CPageTimer;
class CWaitDlg;
class IDeviceLink;

struct DeviceActionSpec
{
    uint16_t msgType = 0;
    const char* buttonKey = "";  // language key of the action button
    const char* confirmKey = ""; // language key of the question before anything is sent
    int searchCount = 0;         // searches at the end of the wait window
};

class CDeviceActionDlg : public CActionPageDlg
{
    Q_OBJECT

public:
    static constexpr int kWaitSeconds = 60;
    static constexpr int kStatusTimer = 1000;
    static constexpr int kStatusPeriod = 1000;
    static constexpr int kRefreshTimer = 2000;
    static constexpr int kRefreshDelay = 1000;

    // link outlives the page.
    CDeviceActionDlg(int pageId, const DeviceActionSpec& action, IDeviceLink& link, QWidget* parent);
    ~CDeviceActionDlg() override;

    const DeviceActionSpec& Action() const { return m_action; }
    // The wait window while it is open, else null.
    CWaitDlg* WaitWindow() const;

    // Test hook: waits until the action thread has sent.
    void WaitForActionThread() { m_actionThread.WaitIdle(); }
    // Test hook: what the action thread waits between its two passes (null: the lead of 200 ms).
    void SetPauseForTest(PauseFunc pause) { m_pause = std::move(pause); }

protected:
    void StartAction() override;

private:
    void OnWaitClosed();

    IDeviceLink& m_link;
    DeviceActionSpec m_action;
    CPageTimer* m_statusTimer = nullptr;
    CPageTimer* m_refreshTimer = nullptr;
    QPointer<CWaitDlg> m_wait;
    PauseFunc m_pause;
    // Last member: its thread is stopped and joined before anything it could reach goes.
    CSenderSlot m_actionThread;
};
