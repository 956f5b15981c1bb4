// The upgrade page and its dialog over a fake device link, a fake file server and a store written
// as the engine writes it: the list, the limit of ten, the Type list, the file checks (the
// refusals of files no device could fetch among them), the order each device of the chosen model
// gets, the batch watch and the start, both timed phases with their searches, the status column,
// a file server that does not come up, and the server stopped however the dialog ends.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "app/gui/child_dlg.h"
#include "app/gui/menu_dlg.h"
#include "common/temp_dir.h"
#include "pages/page_dlg.h"
#include "pages/upgrade_config_dlg.h"
#include "pages/upgrade_dlg.h"
#include "protocol/device_status.h"
#include "protocol/message_types.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/fake_device_link.h"
#include "support/gui_test_support.h"
#include "support/status_page_fixture.h"
#include "ui/edit_field.h"
#include "ui/file_dialog.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"

namespace
{

// Column indexes of the upgrade grid in display order, from the tick box at 0 to Status at 9; the
// tests reach cells and headers through these, and the first test checks that the model has
// exactly ten columns.
enum
{
    kTick = 0,
    kSerial,
    kLocation,
    kType,
    kIp,
    kMac,
    kWorkMode,
    kSsid,
    kVersion,
    kStatus,
};

// A reason as a file server reports it when its port is in use; the data rows expect it shown word
// for word after the dialog's "did not start" prefix.
constexpr const char* kPortTaken = "cannot bind UDP port 69: Address already in use";

// A file server that writes down what it is asked, and comes up or not as the test says.
class CFakeUpgradeServer : public IUpgradeServer
{
public:
    // Records the folder it was handed, then fails only when configureFails holds text, writing
    // that text through reason; an empty configureFails means success.
    bool Configure(const std::string& folder, std::string* reason) override
    {
        Record("configure " + folder);
        if (!configureFails.empty())
            *reason = configureFails;
        return configureFails.empty();
    }
    // Follows the same rule as Configure, driven by startFails, so a test can let configuration
    // pass and make the start fail.
    bool Start(std::string* reason) override
    {
        Record("start");
        if (!startFails.empty())
            *reason = startFails;
        return startFails.empty();
    }
    // Each look is recorded so that tests can count how often the request thread polls; running is
    // atomic because that thread reads it while the test thread sets it.
    bool IsRunning() override
    {
        Record("look");
        return running;
    }
    bool IsAuthorizing() override { return false; }
    // Handed back as the test set it; with an empty reason and a server that never runs, the
    // dialog words the failure itself, as the "silent" row expects.
    std::string FailureReason() override { return reason; }
    // Only recorded: tests check that "stop" is the last call, however the dialog ended.
    void Stop() override { Record("stop"); }

    // Returns a copy taken under the lock, so the test can read while the request thread is still
    // recording.
    std::vector<std::string> Calls() const
    {
        std::lock_guard guard(m_lock);
        return m_calls;
    }
    // Counts exact matches of one call string, e.g. Count("look") after one poll gives 1.
    int Count(const std::string& call) const
    {
        const std::vector<std::string> calls = Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_calls.clear();
    }

    // Knobs that tests set before starting an upgrade; init resets them, so each test starts with
    // a server that configures, starts and runs.
    std::atomic<bool> running = true;
    std::string reason;
    std::string configureFails;
    std::string startFails;

private:
    void Record(const std::string& call)
    {
        std::lock_guard guard(m_lock);
        m_calls.push_back(call);
    }
    // Mutable so that the const Calls and Count can take it.
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// A pause of the request thread that the test lets go, or that a stop ends.
class CHeldPause
{
public:
    // The pause records its duration in milliseconds, then blocks until Release or until its
    // stop_token is requested. Because m_released is never set back to false, one Release lets
    // this pause and every later one return at once.
    ServerPauseFunc Func()
    {
        return [this](std::chrono::milliseconds duration, std::stop_token stop)
        {
            std::unique_lock guard(m_lock);
            m_waits.push_back(static_cast<int>(duration.count()));
            // The stop_token overload of condition_variable_any::wait also returns when a stop is
            // requested, which is how a closed dialog ends a held thread.
            m_wake.wait(guard, stop, [this] { return m_released; });
        };
    }
    void Release()
    {
        std::lock_guard guard(m_lock);
        m_released = true;
        m_wake.notify_all();
    }
    std::vector<int> Waits()
    {
        std::lock_guard guard(m_lock);
        return m_waits;
    }

private:
    std::mutex m_lock;
    // The any variant is needed because only condition_variable_any has the wait overload that
    // takes a stop_token.
    std::condition_variable_any m_wake;
    bool m_released = false;
    std::vector<int> m_waits;
};

// The application's single store, the same one the window reads its list from.
CSqlManagement& Store()
{
    return *CApplicationApp::Instance().Store();
}

// The colour the settings give for online text, which the Status column is expected to use.
QColor OnlineColour()
{
    return ToQColor(CApplicationApp::Instance().Settings().TextOnlineColor);
}

ap_info_stu ModelDevice(int number, int model)
{
    ap_info_stu device = TestDevice(number, "10.0.0." + std::to_string(number));
    device.ap_type = static_cast<uint16_t>(model);
    device.config.ap_type = static_cast<uint16_t>(model);
    return device;
}

// A status code turned into the text the grid shows for it.
QString Status(int code)
{
    return LocalToQString(StatusText(code));
}

} // namespace

class UpgradePageTest : public QObject
{
    Q_OBJECT

private:
    // The fake link the page sends through; tests read its sent requests and call counts.
    CFakeDeviceLink m_link;
    CFakeUpgradeServer m_server;
    // Destroyed in cleanup, which also takes down the page and any open dialog.
    std::unique_ptr<CApplicationDlg> m_window;
    // Created with the window's widget as parent and never deleted here; cleanup only forgets it.
    CUpgradeDlg* m_page = nullptr;
    // A fresh folder for each test, holding the firmware files picked through Scan.
    std::unique_ptr<CTempDir> m_files;

    CGridModel* Model() { return m_page->Grid()->Model(); }
    // Null until the action button opens the dialog, and again once the dialog has closed.
    CUpgradeConfigDlg* Dialog() { return m_page->ConfigDialog(); }

    // The window with the upgrade page chosen and the devices listed (highest address first).
    void ShowPage(const std::vector<ap_info_stu>& devices)
    {
        // Stored before the window is built, so that the first list read already sees them.
        for (const ap_info_stu& device : devices)
            QVERIFY(Store().SaveDeviceConfig(device));
        // The page factory builds only the upgrade page; any other page id gets null.
        m_window = std::make_unique<CApplicationDlg>(
            [this](int id, QWidget* parent) -> CPageDlg*
            {
                if (id != kPageUpgrade)
                    return nullptr;
                m_page = new CUpgradeDlg(m_link, m_server, parent);
                // The request thread looks for the server at once instead of after its seconds.
                m_page->SetServerPauseForTest([](std::chrono::milliseconds, std::stop_token) {});
                return m_page;
            });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::mouseClick(m_window->MenuDlg()->Button(kPageUpgrade), Qt::LeftButton);
        // Timers are held for the whole program, so the container's 2000 ms timer is fired by hand
        // to fill the list.
        QVERIFY(m_window->ChildDlg()->findChild<CPageTimer*>("timer2000", Qt::FindDirectChildrenOnly)->Fire());
        QCOMPARE(Model()->RowCount(), static_cast<int>(devices.size()));
    }
    // Devices 1 to 3, with device 2 of secondModel; rows run 3, 2, 1 because the list starts at
    // the highest address.
    void ShowThree(int secondModel = 1)
    {
        ShowPage({ModelDevice(1, 1), ModelDevice(2, secondModel), ModelDevice(3, 1)});
    }
    // A linear search over the rows by MAC text; gives -1 when no row matches.
    int RowOf(const std::string& mac)
    {
        for (int row = 0; row < Model()->RowCount(); ++row)
            if (Model()->CellText(row, kMac) == LocalToQString(mac))
                return row;
        return -1;
    }
    // Clicks the centre of the cell's on-screen rectangle, so the grid's own mouse handling does
    // the ticking.
    void ClickCell(int row, int column)
    {
        const QRect cell = m_page->Grid()->visualRect(m_page->Grid()->model()->index(row, column));
        QTest::mouseClick(m_page->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void ClickHeader(int column)
    {
        QHeaderView* header = m_page->Grid()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // A click on the tick column's header ticks every row, as the eleven-device test relies on.
    void TickAll() { ClickHeader(kTick); }
    void OpenDialog()
    {
        QTest::mouseClick(m_page->ActionButton(), Qt::LeftButton);
        QVERIFY(Dialog() != nullptr);
        QVERIFY(Dialog()->isVisible());
    }
    // A firmware file in the test's folder, picked through Scan.
    std::string Firmware(const std::string& name, size_t size)
    {
        // The file holds size copies of a single byte, so its size on disk is exactly size.
        const std::string path = m_files->Path() + name;
        WriteTextFile(path, std::string(size, '\x5a'));
        return path;
    }
    void Pick(const std::string& path)
    {
        // The file dialog is answered in advance, so Scan returns without showing anything.
        CFileDialog::SetNextAnswer(QString::fromStdString(path));
        QTest::mouseClick(Dialog()->ScanButton(), Qt::LeftButton);
        QCOMPARE(Dialog()->FileBox()->text(), QString::fromStdString(path));
    }
    void PressUpgrade() { QTest::mouseClick(Dialog()->UpgradeButton(), Qt::LeftButton); }
    // Picks the file, confirms, and lets the request thread look for the server and send.
    void StartUpgrade(const std::string& path)
    {
        Pick(path);
        PressUpgrade();
        // Waits for the request thread to finish, then handles pending events so that what it
        // handed to the window is shown before the test checks. The confirmation question is
        // answered by the program-wide message-box setup.
        Dialog()->WaitForRequestThread();
        QCoreApplication::processEvents();
    }
    // Requests of one message type, in the order the page sent them.
    std::vector<SentRequest> SentOf(uint16_t type)
    {
        std::vector<SentRequest> sent;
        for (const SentRequest& request : m_link.Sent())
            if (request.msgType == type)
                sent.push_back(request);
        return sent;
    }
    // Writes a device status into the store, where the dialog's timers read it.
    void SetStatus(int number, int status) { QVERIFY(Store().SetDeviceStatus(TestMacText(number), status)); }
    CPageTimer* Timer(int id) { return Dialog()->Timer(id); }

private slots:
    void initTestCase() { CStatusPageFixture::SetUpProgram(); }
    // Empties the store and resets every record and server knob, so no test sees devices, boxes or
    // calls left over from the one before.
    void init()
    {
        std::vector<std::string> macs;
        Store().ListDeviceMacs(macs);
        for (const std::string& mac : macs)
            Store().DeleteDevice(mac);
        m_files = std::make_unique<CTempDir>();
        CMessageBox::ClearShownBoxes();
        CFileDialog::ClearForTest();
        m_link.ClearRecords();
        m_server.Clear();
        m_server.running = true;
        m_server.reason.clear();
        m_server.configureFails.clear();
        m_server.startFails.clear();
    }
    // Destroying the window is also what the last test relies on to stop a running server.
    void cleanup()
    {
        m_window.reset();
        m_page = nullptr;
    }

    void theListItsColumnsItsSortingAndItsButton()
    {
        ShowPage({ModelDevice(5, 263), ModelDevice(6, 1)});
        QCOMPARE(Model()->columnCount(), 10);
        QStringList headers;
        for (int column = 0; column < Model()->columnCount(); ++column)
            headers << Model()->headerData(column, Qt::Horizontal).toString();
        QStringList expected;
        for (const char* key :
             {"", "Serial", "Location", "Type", "IP", "MAC", "OperationMode", "SSID", "Version", "Status"})
            expected << (QString(key).isEmpty() ? QString() : LookupQText(key));
        QCOMPARE(headers, expected);
        QCOMPARE(Model()->CellText(0, kVersion), QString("V2.1.6"));
        QCOMPARE(Model()->CellText(0, kType), LocalToQString(ModelLabel(1)));
        QCOMPARE(Model()->CellTextColor(0, kStatus), OnlineColour());
        // The declared widths share the grid: Location is four times the tick column, SSID and
        // Version are as wide as each other.
        QHeaderView* header = m_page->Grid()->horizontalHeader();
        // Allows a few pixels for rounding when the declared widths share the grid.
        QVERIFY(qAbs(header->sectionSize(kLocation) - 4 * header->sectionSize(kTick)) <= 4);
        QVERIFY(qAbs(header->sectionSize(kSsid) - header->sectionSize(kVersion)) <= 1);

        // The sort code each column maps to; Serial and the tick column share IP's code 1.
        const std::pair<int, int> codes[] = {{kLocation, 2}, {kType, 3},    {kIp, 1},      {kMac, 0},    {kWorkMode, 4},
                                             {kSsid, 5},     {kVersion, 9}, {kStatus, 13}, {kSerial, 1}, {kTick, 1}};
        for (auto [column, code] : codes)
            QCOMPARE(m_page->SortCodeOf(column), code);
        // Neither Serial nor Status sorts by itself: after a click the sort still stays on IP.
        for (int column : {kSerial, kStatus})
        {
            ClickHeader(column);
            QCOMPARE(m_page->SortColumn(), int(kIp));
        }
        ClickHeader(kVersion);
        QCOMPARE(m_page->SortColumn(), int(kVersion));

        QCOMPARE(m_page->ActionButton()->text(), LookupQText("Upgrade"));
        QVERIFY(m_page->ActionButton()->isVisible());
        // On this page the action button reads Upgrade and the search button is hidden.
        QVERIFY(!m_page->SearchButton()->isVisible());
    }

    void noneOrElevenTickedDevicesAreRefused()
    {
        std::vector<ap_info_stu> devices;
        for (int number = 1; number <= 11; ++number)
            devices.push_back(ModelDevice(number, 1));
        ShowPage(devices);
        // Nothing is ticked yet, so the button only asks for a selection.
        QTest::mouseClick(m_page->ActionButton(), Qt::LeftButton);
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, LookupQText("Please select the devices!"));

        CMessageBox::ClearShownBoxes();
        // All eleven rows ticked: a warning is shown and no dialog opens.
        TickAll();
        QTest::mouseClick(m_page->ActionButton(), Qt::LeftButton);
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].kind, CMessageBox::Kind::Warning);
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, LookupQText("Maximum selection of 10 devices!"));
        QVERIFY(Dialog() == nullptr);

        // Ten are taken.
        ClickCell(0, kTick);
        // Unticking row 0 leaves ten, which is accepted; opening the dialog neither touches the
        // server nor sends anything.
        OpenDialog();
        QVERIFY(m_server.Calls().empty());
        QVERIFY(m_link.Sent().empty());
    }

    void theTypeListOffersTheModelsOfTheSelectionAndScanFillsTheFileBox()
    {
        // Ticking devices 1 to 3 leaves out device 4, so its model 17 must not be offered.
        ShowPage({ModelDevice(1, 263), ModelDevice(2, 5), ModelDevice(3, 263), ModelDevice(4, 17)});
        ClickCell(RowOf(TestMacText(1)), kTick);
        ClickCell(RowOf(TestMacText(2)), kTick);
        ClickCell(RowOf(TestMacText(3)), kTick);
        OpenDialog();
        QCOMPARE(Dialog()->windowTitle(), LookupQText("Device upgrade"));
        // Rows run from the highest address: device 3 (263) first, then 2 (5).
        QComboBox* types = Dialog()->TypeList();
        // Two entries: device 1 and device 3 share model 263, which is listed once, and model 17
        // belongs to an unticked device.
        QCOMPARE(types->count(), 2);
        QCOMPARE(types->itemText(0), LocalToQString(ModelLabel(263)));
        QCOMPARE(types->itemData(0).toInt(), 263);
        QCOMPARE(types->itemText(1), LocalToQString(ModelLabel(5)));
        QCOMPARE(types->currentIndex(), 0);
        // Read-only, so only Scan can fill the file box.
        QVERIFY(Dialog()->FileBox()->isReadOnly());
        QVERIFY(!Dialog()->Progress()->isVisible());
        QVERIFY(!Dialog()->ProgressLabel()->isVisible());

        // Cancelling the file dialog keeps the box; a file fills it with its whole path.
        CFileDialog::SetNextAnswer(std::nullopt);
        QTest::mouseClick(Dialog()->ScanButton(), Qt::LeftButton);
        // Cancelling leaves the box as it was, here still empty.
        QVERIFY(Dialog()->FileBox()->text().isEmpty());
        Pick(Firmware("fw.bin", 10));
        QCOMPARE(CFileDialog::AskedFilters().back(), QString("Files (*.bin);;All files (*)"));
        SaveScreenshotWith(m_window.get(), Dialog(), "upgrade_dialog_choosing");
        QVERIFY(m_server.Calls().empty());
    }

    void theFileChecksRefuseBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message"); // empty: the question comes
        // An empty name skips Pick, leaving the file box empty.
        QTest::addRow("no file") << "" << 0 << kUpgradeNoFileText;
        // Only ".bin" and ".BIN" pass; a mixed-case extension is refused.
        QTest::addRow(".Bin") << "fw.Bin" << 10 << kUpgradeNotBinText;
        QTest::addRow(".bin") << "fw.bin" << 10 << "";
        QTest::addRow(".BIN") << "FW.BIN" << 10 << "";
        // A size of 0 writes an empty file; -1 writes no file at all.
        QTest::addRow("empty") << "zero.bin" << 0 << kUpgradeFileEmptyText;
        QTest::addRow("missing") << "missing.bin" << -1 << kUpgradeFileUnreadableText;
        // 252 characters plus ".bin" make 256 bytes, one over the 255 limit. No file is written,
        // yet the name message comes, so the length check is made before the file is read.
        QTest::addRow("name of 256 bytes")
            << QString(252, 'n') + ".bin" << -1 << "Upgrade file name is too long: at most 255 bytes!";
        QTest::addRow("name of 260 bytes")
            << QString(256, 'n') + ".bin" << -1 << "Upgrade file name is too long: at most 255 bytes!";
    }
    void theFileChecksRefuseBeforeAnythingIsSent()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, message);
        ShowThree();
        TickAll();
        OpenDialog();
        if (!name.isEmpty())
        {
            const std::string path = m_files->Path() + name.toStdString();
            if (size >= 0)
                WriteTextFile(path, std::string(static_cast<size_t>(size), 'x'));
            Pick(path);
        }
        // For accepted files the question is answered Cancel, so nothing starts.
        if (message.isEmpty())
            CMessageBox::SetNextAnswer(QMessageBox::Cancel);
        PressUpgrade();
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        const CMessageBox::Shown& box = CMessageBox::ShownBoxes()[0];
        if (message.isEmpty())
        {
            QCOMPARE(box.kind, CMessageBox::Kind::Confirmation);
            QCOMPARE(box.text, LookupQText("Are you sure you want to upgrade?"));
        }
        else
        {
            QCOMPARE(box.kind, CMessageBox::Kind::Warning);
            QCOMPARE(box.text, LookupQText(message));
        }
        // Both a refusal and a cancelled question leave the dialog choosing, with its Upgrade
        // button still shown.
        QCOMPARE(Dialog()->CurrentPhase(), CUpgradeConfigDlg::Phase::Choosing);
        QVERIFY(Dialog()->UpgradeButton()->isVisible());
        // Waiting lets any request thread finish first, so the empty records that follow are
        // final.
        Dialog()->WaitForRequestThread();
        QVERIFY(m_link.Sent().empty());
        QVERIFY(m_server.Calls().empty());
    }

    void twoModelsWithTheFirstChosenOrderOnlyItsDevicesWithTheRecordOfABin()
    {
        ShowThree(5);
        SetStatus(3, kStatusUpgradeFail); // an earlier upgrade failed
        SetStatus(1, kStatusUpgradeSuccess);
        TickAll();
        OpenDialog();
        // The first row is device 3 of model 1, so model 1 is preselected.
        QCOMPARE(Dialog()->TypeList()->currentData().toInt(), 1);
        const std::string path = Firmware("a.bin", 1000);
        StartUpgrade(path);

        QCOMPARE(Dialog()->CurrentPhase(), CUpgradeConfigDlg::Phase::Transfer);
        // The server is pointed at the canonical folder that holds the picked file.
        QCOMPARE(m_server.Calls().front(), "configure " + std::filesystem::canonical(m_files->Path()).string());
        QCOMPARE(m_server.Calls()[1], std::string("start"));
        // One look is enough: the pause returns at once and the server is already running.
        QCOMPARE(m_server.Count("look"), 1);
        const std::vector<SentRequest> orders = SentOf(kMsgUpgradeRequest);
        QCOMPARE(orders.size(), size_t(2));
        // Row order, highest address first: 3, then 1; device 2 is of the other model.
        QCOMPARE(orders[0].mac, TestMacText(3));
        QCOMPARE(orders[0].ip, std::string("10.0.0.3"));
        QCOMPARE(orders[1].mac, TestMacText(1));
        // The request record is 268 bytes: the name from offset 0, zero-padded; its length at 260;
        // the file size at 264, low byte first. For 1000 bytes that gives 1000 & 0xff = 232 at 264
        // and 1000 >> 8 = 3 at 265.
        std::vector<uint8_t> record(268, 0);
        std::memcpy(record.data(), "a.bin", 5);
        record[260] = 5;
        record[264] = 1000 & 0xff;
        record[265] = 1000 >> 8;
        for (const SentRequest& order : orders)
        {
            QCOMPARE(order.payload, record);
            QVERIFY(order.retransmit);
        }
        // Earlier outcomes were forgotten before the orders, so only answers to them count.
        QCOMPARE(Store().GetDeviceStatus(TestMacText(3)), kStatusOnline);
        QCOMPARE(Store().GetDeviceStatus(TestMacText(1)), kStatusOnline);

        QVERIFY(!Dialog()->ScanButton()->isEnabled());
        QVERIFY(!Dialog()->UpgradeButton()->isVisible());
        QVERIFY(Dialog()->Progress()->isVisible());
        QCOMPARE(Dialog()->ProgressLabel()->text(), LookupQText("Upgrade file transfer progress"));
        QCOMPARE(Dialog()->Progress()->maximum(), 120);
        // Timer 1000 drives transfer progress, 3000 watches the batch and 4000 refreshes the
        // status column, each at one second; 2000, the upgrade tick, waits for the next phase.
        for (int id : {1000, 3000, 4000})
        {
            QVERIFY2(Timer(id)->IsActive(), qPrintable(QString::number(id)));
            QCOMPARE(Timer(id)->Period(), 1000);
        }
        QVERIFY(!Timer(2000)->IsActive());

        // The status display writes the stored status of every ticked device, of either model.
        SetStatus(2, kStatusUpgradeWait);
        SetStatus(3, kStatusUpgradeWait);
        QVERIFY(Timer(4000)->Fire());
        QCOMPARE(Model()->CellText(RowOf(TestMacText(3)), kStatus), Status(kStatusUpgradeWait));
        QCOMPARE(Model()->CellText(RowOf(TestMacText(2)), kStatus), Status(kStatusUpgradeWait));
        QCOMPARE(Model()->CellText(RowOf(TestMacText(1)), kStatus), Status(kStatusOnline));
        QCOMPARE(Model()->CellTextColor(RowOf(TestMacText(3)), kStatus), OnlineColour());
    }

    void allWaitingAt20SecondsGetTheStartAtOnceAndTheNextTickChangesThePhase()
    {
        ShowThree();
        TickAll();
        OpenDialog();
        StartUpgrade(Firmware("fw-3.0.bin", 5000));
        // Nineteen seconds of transfer ticks and batch checks; the progress bar counts transfer
        // ticks, giving 19.
        for (int second = 1; second < 20; ++second)
        {
            QVERIFY(Timer(1000)->Fire());
            QVERIFY(Timer(3000)->Fire());
        }
        QCOMPARE(Dialog()->Progress()->value(), 19);
        SetStatus(3, kStatusUpgradeWait);
        SetStatus(2, kStatusUpgradeWait);
        // Only two of the three are waiting, so no start goes out.
        QVERIFY(Timer(3000)->Fire());
        QVERIFY(SentOf(kMsgUpgradeStart).empty());
        SaveScreenshotWith(m_window.get(), Dialog(), "upgrade_transfer_phase");

        // At 20 s the last one waits too: the batch has settled.
        SetStatus(1, kStatusUpgradeWait);
        QVERIFY(Timer(1000)->Fire());
        // At the twentieth second all three wait, so the check sends three starts together and the
        // batch timer stops.
        QVERIFY(Timer(3000)->Fire());
        const std::vector<SentRequest> starts = SentOf(kMsgUpgradeStart);
        QCOMPARE(starts.size(), size_t(3));
        for (const SentRequest& start : starts)
        {
            QVERIFY(start.payload.empty());
            QVERIFY(start.retransmit);
        }
        QVERIFY(!Timer(3000)->IsActive());
        QVERIFY(Dialog()->AllSent());
        QCOMPARE(Dialog()->CurrentPhase(), CUpgradeConfigDlg::Phase::Transfer);

        // The next tick of the transfer phase ends it.
        QVERIFY(Timer(1000)->Fire());
        QVERIFY(!Timer(1000)->IsActive());
        QCOMPARE(Dialog()->CurrentPhase(), CUpgradeConfigDlg::Phase::Upgrade);
        QCOMPARE(Dialog()->ProgressLabel()->text(), LookupQText("Firmware upgrading progress"));
        QCOMPARE(Dialog()->Progress()->maximum(), 130);
        QCOMPARE(Dialog()->Progress()->value(), 0);
        QVERIFY(Timer(2000)->IsActive());
        QVERIFY(Timer(4000)->IsActive());
        // Forty upgrade ticks give a value of 40; a status refresh between them leaves the bar
        // unchanged.
        for (int second = 1; second <= 40; ++second)
            QVERIFY(Timer(2000)->Fire());
        SetStatus(3, kStatusUpgrading);
        QVERIFY(Timer(4000)->Fire());
        SaveScreenshotWith(m_window.get(), Dialog(), "upgrade_upgrading_phase");
        QCOMPARE(Dialog()->Progress()->value(), 40);
        // During the upgrade phase the file server is still up.
        QCOMPARE(m_server.Count("stop"), 0);
    }

    void theUpgradePhaseSearchesAt124127And130ThenClosesAndThePageRefreshes()
    {
        ShowThree();
        TickAll();
        OpenDialog();
        StartUpgrade(Firmware("fw.bin", 100));
        for (int number : {1, 2, 3})
            SetStatus(number, kStatusUpgradeWait);
        QVERIFY(Timer(3000)->Fire());
        QVERIFY(Timer(1000)->Fire());
        QCOMPARE(Dialog()->CurrentPhase(), CUpgradeConfigDlg::Phase::Upgrade);
        QPointer<CUpgradeConfigDlg> dialog = Dialog();
        QList<int> searches;
        // Records the upgrade ticks on which a broadcast search went out.
        for (int tick = 1; tick <= 130; ++tick)
        {
            const int before = m_link.CallCount("SendPacketBroadcast");
            QVERIFY(dialog->Timer(2000)->Fire());
            if (m_link.CallCount("SendPacketBroadcast") != before)
                searches << tick;
            // The dialog stays open until the 130th tick.
            if (tick < 130)
                QVERIFY(dialog->isVisible());
        }
        // The three of the phase, then the page's own after the dialog.
        QCOMPARE(searches, (QList<int>{124, 127, 130}));
        // Four: the three searches of the phase plus the page's own refresh once the dialog is
        // gone.
        QCOMPARE(m_link.CallCount("SendPacketBroadcast"), 4);
        // The dialog is not gone at once, so QTRY polls until the guarded pointer turns null.
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(m_page->ConfigDialog() == nullptr);
        QVERIFY(m_server.Count("stop") >= 1);
        QCOMPARE(m_server.Calls().back(), std::string("stop"));

        // The list is read again a second later: the devices came back with their new version.
        ap_info_stu upgraded = ModelDevice(3, 1);
        upgraded.config.version.Assign("V3.0.0");
        QVERIFY(Store().SaveDeviceConfig(upgraded));
        // The page's one-second refresh is armed once the dialog closes; firing it rereads the
        // store and disarms it.
        CPageTimer* refresh = m_page->findChild<CPageTimer*>("timer1000", Qt::FindDirectChildrenOnly);
        QVERIFY(refresh->IsActive());
        QCOMPARE(refresh->Period(), 1000);
        QVERIFY(refresh->Fire());
        QVERIFY(!refresh->IsActive());
        QCOMPARE(Model()->CellText(RowOf(TestMacText(3)), kVersion), QString("V3.0.0"));
        // No further starts went out after the first three.
        QCOMPARE(SentOf(kMsgUpgradeStart).size(), size_t(3));
    }

    void everyDeviceFailingClosesAtThePhaseChangeAndStopsTheServer()
    {
        ShowThree();
        TickAll();
        OpenDialog();
        StartUpgrade(Firmware("fw.bin", 100));
        QPointer<CUpgradeConfigDlg> dialog = Dialog();
        for (int number : {1, 2, 3})
            SetStatus(number, kStatusUpgradeFail);
        // With every device failed, the check sends no start, and the server keeps running until
        // the phase changes.
        QVERIFY(dialog->Timer(3000)->Fire());
        QVERIFY(SentOf(kMsgUpgradeStart).empty());
        QCOMPARE(m_server.Count("stop"), 0);
        // That phase-change tick closes the dialog instead of starting the upgrade phase.
        QVERIFY(dialog->Timer(1000)->Fire());
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(m_server.Calls().back(), std::string("stop"));
        QCOMPARE(m_link.CallCount("SendPacketBroadcast"), 1); // the page's, after the dialog
    }

    void aDeviceThatNeverReportsKeepsTheBatchFor120Seconds()
    {
        ShowThree();
        TickAll();
        OpenDialog();
        StartUpgrade(Firmware("fw.bin", 100));
        SetStatus(3, kStatusUpgradeWait);
        // Device 1 never reports; device 2 fails and device 3 waits.
        SetStatus(2, kStatusUpgradeFail);
        // 119 seconds with a device still silent keep the batch open.
        for (int second = 1; second < 120; ++second)
        {
            QVERIFY(Timer(3000)->Fire());
            QVERIFY(Timer(1000)->Fire());
        }
        QVERIFY(Timer(3000)->IsActive());
        QVERIFY(SentOf(kMsgUpgradeStart).empty());
        QCOMPARE(Dialog()->CurrentPhase(), CUpgradeConfigDlg::Phase::Transfer);
        // The 120th check settles the batch whatever is still unreported.
        QVERIFY(Timer(3000)->Fire());
        // Only the device that fetched the file is told to flash it.
        QCOMPARE(SentOf(kMsgUpgradeStart).size(), size_t(1));
        QCOMPARE(SentOf(kMsgUpgradeStart)[0].mac, TestMacText(3));
        QVERIFY(Timer(1000)->Fire());
        QCOMPARE(Dialog()->CurrentPhase(), CUpgradeConfigDlg::Phase::Upgrade);
    }

    void aFileServerThatDoesNotComeUpIsNamedWithItsReasonAndNothingIsSent_data()
    {
        QTest::addColumn<QString>("configureFails");
        QTest::addColumn<QString>("startFails");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        QTest::addRow("port taken") << ""
                                    << "" << false << kPortTaken << kPortTaken;
        QTest::addRow("elevation refused") << ""
                                           << "" << false << "Error executing command as another user: Not authorized"
                                           << "Error executing command as another user: Not authorized";
        // Not running and no reason: the dialog's own text names six seconds, which is the 3000 +
        // 1000 + 1000 + 1000 ms of pauses between looks.
        QTest::addRow("silent") << ""
                                << "" << false << ""
                                << "it did not serve within 6 seconds of its start";
        // The server would run, but its start fails with this text.
        QTest::addRow("not started") << ""
                                     << "/p/service/FileServer is missing or not executable" << true << ""
                                     << "/p/service/FileServer is missing or not executable";
        QTest::addRow("not configured") << "cannot write /p/service/FileServer.ini"
                                        << "" << true << ""
                                        << "cannot write /p/service/FileServer.ini";
    }
    void aFileServerThatDoesNotComeUpIsNamedWithItsReasonAndNothingIsSent()
    {
        QFETCH(QString, configureFails);
        QFETCH(QString, startFails);
        QFETCH(bool, running);
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        // Set before the page exists, so the first attempt meets the failing server.
        m_server.configureFails = configureFails.toStdString();
        m_server.startFails = startFails.toStdString();
        m_server.running = running;
        m_server.reason = reason.toStdString();
        ShowThree();
        TickAll();
        OpenDialog();
        StartUpgrade(Firmware("fw.bin", 100));

        // The first box is the confirmation; the second is the warning.
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(2)); // the question, then this
        const CMessageBox::Shown& box = CMessageBox::ShownBoxes()[1];
        QCOMPARE(box.kind, CMessageBox::Kind::Warning);
        QCOMPARE(box.text, "The file server did not start: " + shown);
        QVERIFY(m_link.Sent().empty());
        // The server is stopped even though it never came up.
        QCOMPARE(m_server.Calls().back(), std::string("stop"));
        // The dialog stays, as before the start, for another try.
        QVERIFY(Dialog() != nullptr);
        QCOMPARE(Dialog()->CurrentPhase(), CUpgradeConfigDlg::Phase::Choosing);
        QVERIFY(Dialog()->UpgradeButton()->isVisible());
        QVERIFY(Dialog()->ScanButton()->isEnabled());
        QVERIFY(!Dialog()->Progress()->isVisible());
        for (int id : {1000, 2000, 3000, 4000})
            QVERIFY(!Timer(id)->IsActive());

        // Once the server comes up, the next try sends.
        m_server.configureFails.clear();
        m_server.startFails.clear();
        m_server.running = true;
        PressUpgrade();
        Dialog()->WaitForRequestThread();
        QCoreApplication::processEvents();
        // All three devices are of model 1, so each gets an order on the retry.
        QCOMPARE(SentOf(kMsgUpgradeRequest).size(), size_t(3));
    }

    void theRequestThreadLooksThreeTimesAfterThreeSecondsAndTheCloseButtonStopsEverything()
    {
        ShowThree();
        TickAll();
        OpenDialog();
        CHeldPause pause;
        Dialog()->SetServerPauseForTest(pause.Func());
        // A server that never runs makes the thread use every one of its looks.
        m_server.running = false;
        Pick(Firmware("fw.bin", 100));
        PressUpgrade();
        // The thread holds in its first pause, 3000 ms before the first look.
        QTRY_COMPARE(pause.Waits().size(), size_t(1));
        QCOMPARE(pause.Waits()[0], 3000);
        pause.Release();
        Dialog()->WaitForRequestThread();
        // After the release the remaining pauses return at once: 3000 ms, then three of 1000 ms.
        QCOMPARE(pause.Waits(), (std::vector<int>{3000, 1000, 1000, 1000}));
        QCOMPARE(m_server.Count("look"), 4); // three looks and the final one
        QCoreApplication::processEvents();
        QCOMPARE(CMessageBox::ShownBoxes().back().text,
                 QString("The file server did not start: it did not serve within 6 seconds of its start"));
        QVERIFY(m_link.Sent().empty());
        CMessageBox::ClearShownBoxes();

        // The close button while the thread waits: the server is stopped and nothing goes out.
        CHeldPause held;
        Dialog()->SetServerPauseForTest(held.Func());
        m_server.running = true;
        // Cleared so that the last call seen belongs to this second attempt.
        m_server.Clear();
        PressUpgrade();
        // The thread is now held in its first pause.
        QTRY_COMPARE(held.Waits().size(), size_t(1));
        QPointer<CUpgradeConfigDlg> dialog = Dialog();
        // Closing while the thread waits stops the server, and the stop request ends the held
        // pause.
        QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
        QCOMPARE(m_server.Calls().back(), std::string("stop"));
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(m_link.Sent().empty());
        // The single broadcast is the page's refresh after the dialog.
        QCOMPARE(m_link.CallCount("SendPacketBroadcast"), 1);
        // Only the question: an ended dialog says nothing of the server it stopped.
        QCoreApplication::processEvents();
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].kind, CMessageBox::Kind::Confirmation);
    }

    void leavingThePageWithTheDialogOpenStopsTheServer()
    {
        ShowThree();
        TickAll();
        OpenDialog();
        StartUpgrade(Firmware("fw.bin", 100));
        // Cleared so that the count comes only from taking the window down.
        m_server.Clear();
        m_window.reset();
        m_page = nullptr;
        // Destroying the window while the dialog is in the transfer phase stops the server exactly
        // once.
        QCOMPARE(m_server.Count("stop"), 1);
    }
};

// Builds the application object and runs each private slot of the test class as a test, with init
// and cleanup around each one.
QTEST_MAIN(UpgradePageTest)
#include "upgrade_page_test.moc"
