/*
 * Runs a device upgrade for the selected devices of one chosen model, in two timed phases.
 * OnUpgrade checks the chosen file and asks for confirmation. Start then configures and starts the
 * upgrade server, and a request thread waits for the server and sends the first batch of orders,
 * reporting back through queued calls tagged with a run counter. The batch timer watches each
 * batch's stored status, sends start commands and moves to the next batch. The transfer timer
 * advances the progress bar, and the upgrade timer runs a fixed phase with broadcasts before
 * accepting. done, the destructor and OnServerFailed stop the timers and the server.
 */
#include "pages/upgrade_config_dlg.h"

#include <algorithm>
#include <utility>

#include <QComboBox>
#include <QDir>
#include <QProgressBar>

#include "app/application_app.h"
#include "app/device_link.h"
#include "pages/dialog_frame.h"
#include "protocol/device_status.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/language.h"
#include "ui/edit_field.h"
#include "ui/file_dialog.h"
#include "ui/format_text.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kWidth = 260;
constexpr int kHeight = 140;
constexpr int kLabelX = 12;
constexpr int kLabelWidth = 52;
constexpr int kFieldX = 66;
constexpr int kTypeY = 30;
constexpr int kFileY = 52;
constexpr int kProgressLabelY = 76;
constexpr int kProgressY = 90;
constexpr int kSeparatorY = 112;
constexpr int kButtonY = 119;

int StoredStatus(const std::string& mac)
{
    CSqlManagement* store = CApplicationApp::Instance().Store();
    // Without a store, every device counts as offline.
    return store == nullptr ? kStatusOffline : store->GetDeviceStatus(mac);
}

bool StoredUpgradeWaiting(const std::string& mac)
{
    CSqlManagement* store = CApplicationApp::Instance().Store();
    // Without a store, no device counts as waiting.
    return store != nullptr && store->IsUpgradeWaiting(mac);
}

// Before each order: an earlier failure, or an earlier report that would settle the batch at once,
// is forgotten, so that only the answer to this order counts.
void ForgetEarlierUpgrade(const std::string& mac)
{
    CSqlManagement* store = CApplicationApp::Instance().Store();
    // Without a store there is nothing to forget.
    if (store == nullptr)
        return;
    store->ClearUpgradeFailure(mac);
    store->ClearUpgradeReport(mac);
}

} // namespace

CUpgradeConfigDlg::CUpgradeConfigDlg(IDeviceLink& link, IUpgradeServer& server, std::vector<selection_entry> selection,
                                     std::function<void()> showStatus, QWidget* parent)
    : CTDialog(parent, Kind::Window), m_link(link), m_server(server), m_selection(std::move(selection)),
      m_showStatus(std::move(showStatus))
{
    setObjectName("upgradeConfigDlg");
    SetUpDialogWindow(this, kWidth, kHeight);
    setWindowTitle(TextKey("Device upgrade"));

    m_title = AddDialogTitle(this, TextKey("Device upgrade"), 160);
    m_closeButton = AddDialogCloseButton(this, kWidth);

    auto* typeLabel = new CStaticText(TextKey("Type"), this);
    typeLabel->setObjectName("typeLabel");
    typeLabel->SetTransparent(true);
    typeLabel->setGeometry(UnitsRect(kLabelX, kTypeY, kLabelWidth, 13));
    m_typeList = new QComboBox(this);
    m_typeList->setObjectName("typeList");
    // Model texts are names, not language keys.
    m_typeList->setProperty(kNoTranslateProperty, true);
    m_typeList->setGeometry(UnitsRect(kFieldX, kTypeY - 1, 120, 14));
    for (const int model : UpgradeModels(m_selection))
        m_typeList->addItem(LocalToQString(ModelLabel(model)), model);
    // The first model in the list is preselected.
    m_typeList->setCurrentIndex(0);

    auto* fileLabel = new CStaticText(TextKey("ChooseFile"), this);
    fileLabel->setObjectName("fileLabel");
    fileLabel->SetTransparent(true);
    fileLabel->setGeometry(UnitsRect(kLabelX, kFileY, kLabelWidth, 13));
    m_fileBox = new CEditField(this);
    m_fileBox->setObjectName("fileBox");
    // The field is read-only, so the path can only come from the Scan dialog.
    m_fileBox->setReadOnly(true);
    m_fileBox->setGeometry(UnitsRect(kFieldX, kFileY - 1, 140, 14));
    m_scanButton = new CPictureButton(this);
    m_scanButton->setObjectName("scanButton");
    m_scanButton->setText(TextKey("Scan"));
    m_scanButton->setGeometry(UnitsRect(kFieldX + 144, kFileY - 2, 38, 16));

    m_progressLabel = new CStaticText(kTransferLabel, this);
    m_progressLabel->setObjectName("progressLabel");
    m_progressLabel->SetTransparent(true);
    m_progressLabel->setGeometry(UnitsRect(kLabelX, kProgressLabelY, kWidth - 2 * kLabelX, 12));
    // The progress label and bar stay hidden until Start shows them.
    m_progressLabel->hide();
    m_progress = AddDialogProgressBar(this, "progressBar");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setGeometry(UnitsRect(kLabelX, kProgressY, kWidth - 2 * kLabelX, 9));
    m_progress->hide();

    AddDialogSeparator(this, kWidth, kSeparatorY);

    m_upgradeButton = new CPictureButton(this);
    m_upgradeButton->setObjectName("upgradeButton");
    m_upgradeButton->setText(TextKey("Upgrade"));
    m_upgradeButton->setGeometry(UnitsRect(kWidth - 64, kButtonY, 52, 16));

    // Each timer is made with its id; Timer maps the id back to the timer.
    m_transferTimer = new CPageTimer(kTransferTimer, this);
    m_upgradeTimer = new CPageTimer(kUpgradeTimer, this);
    m_batchTimer = new CPageTimer(kBatchTimer, this);
    m_statusTimer = new CPageTimer(kStatusTimer, this);
    connect(m_transferTimer, &CPageTimer::Timeout, this, &CUpgradeConfigDlg::OnTransferTick);
    connect(m_upgradeTimer, &CPageTimer::Timeout, this, &CUpgradeConfigDlg::OnUpgradeTick);
    connect(m_batchTimer, &CPageTimer::Timeout, this, &CUpgradeConfigDlg::OnBatchTick);
    connect(m_statusTimer, &CPageTimer::Timeout, this,
            [this]
            {
                if (m_showStatus)
                    m_showStatus();
            });

    TranslateDialog(this, m_closeButton);

    connect(m_closeButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_scanButton, &CPictureButton::clicked, this, &CUpgradeConfigDlg::OnScan);
    connect(m_upgradeButton, &CPictureButton::clicked, this, &CUpgradeConfigDlg::OnUpgrade);
}

CUpgradeConfigDlg::~CUpgradeConfigDlg()
{
    // Repeats what done does, because the dialog can be destroyed without going through done.
    StopTimers();
    m_requestThread.RequestStop();
    m_server.Stop();
}

CPageTimer* CUpgradeConfigDlg::Timer(int id) const
{
    switch (id)
    {
    case kTransferTimer:
        return m_transferTimer;
    case kUpgradeTimer:
        return m_upgradeTimer;
    case kBatchTimer:
        return m_batchTimer;
    case kStatusTimer:
        return m_statusTimer;
    default:
        // An unknown id gives nullptr.
        return nullptr;
    }
}

void CUpgradeConfigDlg::done(int result)
{
    StopTimers();
    // Nothing more goes out once the dialog has ended; the thread sees it between two requests.
    m_requestThread.RequestStop();
    m_server.Stop();
    CTDialog::done(result);
}

void CUpgradeConfigDlg::OnScan()
{
    const std::optional<QString> file =
        CFileDialog::GetOpenFileName(this, LookupQText("ChooseFile"), LookupQText(kFileFilter));
    // A cancelled file dialog leaves the field unchanged; a chosen path is shown with native
    // separators.
    if (file)
        m_fileBox->setText(QDir::toNativeSeparators(*file));
}

void CUpgradeConfigDlg::OnUpgrade()
{
    upgrade_file file;
    // CheckUpgradeFile fills file on success. A non-empty result is a failure: its message is
    // shown and the dialog stays ready for another choice.
    if (const ValidationResult failure = CheckUpgradeFile(QStringToLocal(m_fileBox->text()), &file))
    {
        CMessageBox::Warning(this, LocalToQString(ValidationMessageText(*failure)));
        return;
    }
    if (!CMessageBox::Confirm(this, LookupQText(kUpgradeConfirmText)))
        return;
    // m_file and m_record are set only after confirmation, so declining leaves them as they were.
    m_file = file;
    m_record = UpgradeRequestRecord(file.name, file.size);
    Start();
}

void CUpgradeConfigDlg::Start()
{
    m_phase = Phase::Transfer;
    m_scanButton->setEnabled(false);
    m_upgradeButton->hide();
    m_progressLabel->setText(LookupQText(kTransferLabel));
    m_progressLabel->show();
    m_progress->show();

    // The model comes from the item data, not from the shown label.
    const int model = m_typeList->currentData().toInt();
    m_upgradeList = UpgradeList(m_selection, model);
    m_batches = std::make_unique<CUpgradeBatches>(m_upgradeList);
    m_transferTotal = m_batches->TransferTotal();
    m_transferTicks = 0;
    m_upgradeTicks = 0;
    // Every counter is reset on each start, so a retry after a server failure begins fresh.
    m_searchesLeft = kUpgradePhaseSearches;
    m_allSent = false;
    // The range becomes the transfer total, replacing the constructor's 0 to 100.
    m_progress->setRange(0, m_transferTotal);
    m_progress->setValue(0);

    std::string reason;
    // Start is not called when Configure fails; reason holds the message of whichever call failed.
    if (!m_server.Configure(m_file.folder, &reason) || !m_server.Start(&reason))
    {
        OnServerFailed(LocalToQString(reason));
        return;
    }

    // The thread works on copies; what it learns comes back through the window thread's queue, and
    // only to the start that made it.
    const std::vector<selection_entry> batch = m_batches->NextBatch();
    // Raising m_run makes every queued callback from an earlier start see a different run and do
    // nothing.
    const uint64_t run = ++m_run;
    m_requestThread.Replace(
        [this, run, &link = m_link, &server = m_server, pause = m_serverPause, batch,
         record = m_record](std::stop_token stop)
        {
            // A wait that ended because a stop was requested returns quietly, since the dialog has
            // already ended.
            if (!WaitForUpgradeServer(server, stop, pause))
            {
                if (stop.stop_requested())
                    return;
                const QString why = LocalToQString(UpgradeServerFailureReason(server));
                QMetaObject::invokeMethod(
                    this,
                    [this, run, why]
                    {
                        if (run == m_run && m_phase == Phase::Transfer)
                            OnServerFailed(why);
                    },
                    Qt::QueuedConnection);
                return;
            }
            // The thread sends only the first batch; later batches go out from StartBatch on the
            // window thread.
            SendUpgradeOrders(link, batch, record, ForgetEarlierUpgrade, stop);
            if (stop.stop_requested())
                return;
            QMetaObject::invokeMethod(
                this,
                [this, run]
                {
                    if (run == m_run && m_phase == Phase::Transfer)
                        OnFirstBatchSent();
                },
                Qt::QueuedConnection);
        });

    // The transfer and status timers start at once; the batch timer waits for OnFirstBatchSent.
    m_transferTimer->Start(kTimerPeriod);
    m_statusTimer->Start(kTimerPeriod);
}

void CUpgradeConfigDlg::OnFirstBatchSent()
{
    // Watching begins only after the first batch's orders have gone out.
    m_batchTimer->Start(kTimerPeriod);
}

void CUpgradeConfigDlg::OnServerFailed(const QString& reason)
{
    // ShowChoosing brings back the Scan and Upgrade controls, so the user can try again.
    StopTimers();
    m_server.Stop();
    ShowChoosing();
    CMessageBox::Warning(this, FormatLookup(kUpgradeServerFailedText, {reason}));
}

void CUpgradeConfigDlg::StartBatch()
{
    // The timer is stopped while orders are sent and then restarted, so watching the new batch
    // starts from a fresh period.
    m_batchTimer->Stop();
    const std::vector<selection_entry>& batch = m_batches->NextBatch();
    // Sent on the window thread with no stop token, unlike the first batch.
    SendUpgradeOrders(m_link, batch, m_record, ForgetEarlierUpgrade);
    m_batchTimer->Start(kTimerPeriod);
}

void CUpgradeConfigDlg::OnBatchTick()
{
    // Each tick only watches until WatchTick reports that the current batch is settled.
    if (!m_batches->WatchTick(StoredStatus))
        return;
    m_batchTimer->Stop();
    SendUpgradeStarts(m_link, m_batches->Batch(), StoredUpgradeWaiting);
    if (m_batches->HasPending())
        StartBatch();
    else
        m_allSent = true;
}

void CUpgradeConfigDlg::OnTransferTick()
{
    ++m_transferTicks;
    // The phase ends when the ticks reach the total or every batch has been sent. With a total of
    // 60, the bar advances one step per tick and closes at 60, or earlier once m_allSent is set.
    if (m_transferTicks < m_transferTotal && !m_allSent)
    {
        m_progress->setValue(m_transferTicks);
        return;
    }
    m_transferTimer->Stop();
    // all_of is true on an empty list, so an empty upgrade list also takes the accept path.
    const bool allFailed =
        std::all_of(m_upgradeList.begin(), m_upgradeList.end(),
                    [](const selection_entry& entry) { return StoredStatus(entry.mac) == kStatusUpgradeFail; });
    if (allFailed)
    {
        // When every device failed, the upgrade phase is skipped and the dialog accepts.
        accept();
        return;
    }
    m_phase = Phase::Upgrade;
    m_progress->setRange(0, kUpgradePhaseTotal);
    m_progress->setValue(0);
    m_upgradeTicks = 0;
    m_searchesLeft = kUpgradePhaseSearches;
    m_progressLabel->setText(LookupQText(kUpgradeLabel));
    m_upgradeTimer->Start(kTimerPeriod);
}

void CUpgradeConfigDlg::OnUpgradeTick()
{
    ++m_upgradeTicks;
    // IsUpgradeSearchTick picks which ticks send a search broadcast; m_searchesLeft counts the
    // broadcasts still due.
    if (IsUpgradeSearchTick(m_upgradeTicks, m_searchesLeft))
    {
        m_link.SendPacketBroadcast();
        --m_searchesLeft;
    }
    if (m_upgradeTicks < kUpgradePhaseTotal)
    {
        m_progress->setValue(m_upgradeTicks);
        return;
    }
    // The status timer, started in Start, runs until the very end of the upgrade phase.
    m_statusTimer->Stop();
    m_upgradeTimer->Stop();
    m_progress->setValue(kUpgradePhaseTotal);
    // The controls are restored before accept.
    m_scanButton->setEnabled(true);
    m_upgradeButton->show();
    accept();
}

void CUpgradeConfigDlg::StopTimers()
{
    for (CPageTimer* timer : {m_transferTimer, m_upgradeTimer, m_batchTimer, m_statusTimer})
        timer->Stop();
}

void CUpgradeConfigDlg::ShowChoosing()
{
    // Returns to the state where a file and model can be chosen again.
    m_phase = Phase::Choosing;
    m_scanButton->setEnabled(true);
    m_upgradeButton->show();
    m_progressLabel->hide();
    m_progress->hide();
}
