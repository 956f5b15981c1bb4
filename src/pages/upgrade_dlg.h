// The upgrade page: the device list of the reboot page with the firmware version instead of the
// channel and security, and at most ten ticked devices handed to the upgrade dialog. After the
// dialog it searches once more and refreshes its list a second later.
#pragma once

#include <cstddef>

#include <QPointer>

#include "app/upgrade_server.h"
#include "pages/action_page_dlg.h"
#include "support/language.h"

class CPageTimer;
class CUpgradeConfigDlg;
class IDeviceLink;

class CUpgradeDlg : public CActionPageDlg
{
    Q_OBJECT

public:
    static constexpr size_t kMaxSelection = 10;
    static constexpr const char* kTooManyText = TextKey("Maximum selection of 10 devices!");
    static constexpr int kRefreshTimer = 1000;
    static constexpr int kRefreshDelay = 1000;

    // link and server outlive the page.
    CUpgradeDlg(IDeviceLink& link, IUpgradeServer& server, QWidget* parent);
    ~CUpgradeDlg() override;

    // The upgrade dialog while it is open, else null.
    CUpgradeConfigDlg* ConfigDialog() const;
    // Test hook: handed to every upgrade dialog this page opens.
    void SetServerPauseForTest(ServerPauseFunc pause) { m_serverPause = std::move(pause); }

protected:
    void StartAction() override;

private:
    void OnDialogClosed();

    IDeviceLink& m_link;
    IUpgradeServer& m_server;
    CPageTimer* m_refreshTimer = nullptr;
    QPointer<CUpgradeConfigDlg> m_dialog;
    ServerPauseFunc m_serverPause;
};
