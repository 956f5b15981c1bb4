// The upgrade dialog: the installer picks the model and the firmware file; after the checks and the
// confirmation the dialog serves the file's folder through the file server, orders the devices of
// that model to fetch the file in batches of ten, tells those that fetched it to flash it, and shows
// the two timed phases, file transfer and upgrading, before it searches for the devices, stops the
// server and closes. The server is stopped however the dialog ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/upgrade_server.h"
#include "pages/sender_slot.h"
#include "requests/selection_entry.h"
#include "requests/upgrade_batches.h"
#include "requests/upgrade_file.h"
#include "support/language.h"
#include "ui/t_dialog.h"

class CEditField;
class CPageTimer;
class CPictureButton;
class CStaticText;
class IDeviceLink;
class QComboBox;
class QProgressBar;

class CUpgradeConfigDlg : public CTDialog
{
    Q_OBJECT

public:
    static constexpr int kTransferTimer = 1000;
    static constexpr int kUpgradeTimer = 2000;
    static constexpr int kBatchTimer = 3000;
    static constexpr int kStatusTimer = 4000;
    static constexpr int kTimerPeriod = 1000;
    static constexpr const char* kTransferLabel = TextKey("Upgrade file transfer progress");
    static constexpr const char* kUpgradeLabel = TextKey("Firmware upgrading progress");
    // The file dialog's filter: firmware images, or anything.
    static constexpr const char* kFileFilter = TextKey("Files (*.bin);;All files (*)");

    enum class Phase
    {
        Choosing,
        Transfer,
        Upgrade,
    };

    // showStatus writes each selected device's status into the page's list (timer 4000). link and
    // server outlive the dialog.
    CUpgradeConfigDlg(IDeviceLink& link, IUpgradeServer& server, std::vector<selection_entry> selection,
                      std::function<void()> showStatus, QWidget* parent);
    // Stops the server and lets the request thread end first.
    ~CUpgradeConfigDlg() override;

    QComboBox* TypeList() const { return m_typeList; }
    CEditField* FileBox() const { return m_fileBox; }
    CPictureButton* ScanButton() const { return m_scanButton; }
    CPictureButton* UpgradeButton() const { return m_upgradeButton; }
    CPictureButton* CloseButton() const { return m_closeButton; }
    CStaticText* ProgressLabel() const { return m_progressLabel; }
    QProgressBar* Progress() const { return m_progress; }
    CPageTimer* Timer(int id) const;

    Phase CurrentPhase() const { return m_phase; }
    const upgrade_record& Record() const { return m_record; }
    const upgrade_file& File() const { return m_file; }
    // The devices of the chosen model, in selection order.
    const std::vector<selection_entry>& UpgradeDevices() const { return m_upgradeList; }
    int TransferTicks() const { return m_transferTicks; }
    int TransferTotal() const { return m_transferTotal; }
    int UpgradeTicks() const { return m_upgradeTicks; }
    int SearchesLeft() const { return m_searchesLeft; }
    bool AllSent() const { return m_allSent; }
    int BatchTicks() const { return m_batches ? m_batches->BatchTicks() : 0; }

    // Test hook: how the request thread waits for the server (null: in real time).
    void SetServerPauseForTest(ServerPauseFunc pause) { m_serverPause = std::move(pause); }
    // Test hook: waits until the request thread has returned.
    void WaitForRequestThread() { m_requestThread.WaitIdle(); }

    // Every end stops the timers and the server.
    void done(int result) override;

private:
    void OnScan();
    void OnUpgrade();
    void Start();
    // On the window thread, after the request thread's check.
    void OnFirstBatchSent();
    void OnServerFailed(const QString& reason);
    void StartBatch();
    void OnTransferTick();
    void OnUpgradeTick();
    void OnBatchTick();
    void StopTimers();
    void ShowChoosing();

    IDeviceLink& m_link;
    IUpgradeServer& m_server;
    std::vector<selection_entry> m_selection;
    std::function<void()> m_showStatus;
    ServerPauseFunc m_serverPause;

    upgrade_file m_file;
    upgrade_record m_record{};
    Phase m_phase = Phase::Choosing;
    std::vector<selection_entry> m_upgradeList;
    std::unique_ptr<CUpgradeBatches> m_batches;
    int m_transferTicks = 0;
    int m_transferTotal = 0;
    int m_upgradeTicks = 0;
    int m_searchesLeft = kUpgradePhaseSearches;
    bool m_allSent = false;
    uint64_t m_run = 0; // which start the request thread's word belongs to

    CStaticText* m_title = nullptr;
    CPictureButton* m_closeButton = nullptr;
    QComboBox* m_typeList = nullptr;
    CEditField* m_fileBox = nullptr;
    CPictureButton* m_scanButton = nullptr;
    CPictureButton* m_upgradeButton = nullptr;
    CStaticText* m_progressLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    CPageTimer* m_transferTimer = nullptr;
    CPageTimer* m_upgradeTimer = nullptr;
    CPageTimer* m_batchTimer = nullptr;
    CPageTimer* m_statusTimer = nullptr;
    // Last member: its thread is stopped and joined before anything it could reach goes.
    CSenderSlot m_requestThread;
};
