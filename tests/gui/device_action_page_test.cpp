// The reboot and restore pages: their list with the tick column and the Status column, the
// confirmation, the requests of the action thread (the access point of a bridged station first,
// ahead of the others), the status of each device shown every second during the wait, the wait
// window's searches, and the search and refresh after it.
#include <future>

#include <QComboBox>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "app/gui/menu_dlg.h"
#include "pages/device_action_dlg.h"
#include "pages/wait_dlg.h"
#include "protocol/message_types.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/action_page_fixture.h"
#include "support/gui_test_support.h"
#include "support/status_page_fixture.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/skin_look.h"
#include "ui/text_bridge.h"

namespace
{

using namespace std::chrono_literals;

// Grid columns of both pages.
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
    kChannel,
    kSecurity,
    kStatus,
};

constexpr const char* kWirelessMac = "02:aa:00:00:00:07";

void SetMac(uint8_t (&field)[6], const std::string& text)
{
    const MacBytes bytes = MacTextToBytes(text);
    std::copy(bytes.begin(), bytes.end(), field);
}

// An access point whose wireless MAC a station is bridged to.
ap_info_stu BridgeAccessPoint(int number, const std::string& ip)
{
    ap_info_stu device = TestDevice(number, ip);
    SetMac(device.config.ssid_mac, kWirelessMac);
    return device;
}

ap_info_stu BridgedStation(int number, const std::string& ip)
{
    ap_info_stu device = TestDevice(number, ip);
    device.config.work_mode = 2;
    SetMac(device.config.bridge_mac, kWirelessMac);
    return device;
}

QColor OnlineColour()
{
    return ToQColor(CApplicationApp::Instance().Settings().TextOnlineColor);
}

QColor GridColour()
{
    return ToQColor(CApplicationApp::Instance().Settings().GridTextColor);
}

CSqlManagement& Store()
{
    return *CApplicationApp::Instance().Store();
}

// Both pages as test data: the page, its request type, its question, the status its devices'
// answer sets and the ticks of its wait window's searches.
void AddPages()
{
    QTest::addColumn<int>("pageId");
    QTest::addColumn<int>("msgType");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QList<int>>("searchTicks");
    QTest::addRow("reboot") << kPageReboot << int(kMsgReboot) << "Are you sure you want to restart?"
                            << kStatusRestarting << QList<int>{108, 114, 120};
    QTest::addRow("restore") << kPageRestore << int(kMsgRestore) << "Are you sure you want to reset?"
                             << kStatusResetting << QList<int>{96, 102, 108, 114, 120};
}

} // namespace

class DeviceActionPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CActionPageFixture> f;

    // The page with devices 1 to 3 at 10.0.0.1 to 10.0.0.3 (listed highest address first), of
    // which 2 is the access point of the station 4, and the station itself.
    void ShowBridgedDevices(int pageId)
    {
        f = std::make_unique<CActionPageFixture>(pageId);
        f->Store({TestDevice(1, "10.0.0.1"), BridgeAccessPoint(2, "10.0.0.2"), TestDevice(3, "10.0.0.3"),
                  BridgedStation(4, "10.0.0.4")});
        f->ShowFirstTime();
        QCOMPARE(f->Grid().Model()->RowCount(), 4);
    }
    void Tick(const std::string& mac)
    {
        const int row = f->RowOf(mac);
        QVERIFY(row >= 0);
        f->ClickCell(row, kTick);
        QVERIFY(f->Grid().Model()->IsTicked(row));
    }
    // Ticks devices 1 to 3 and confirms.
    void RunAction()
    {
        for (int number : {1, 2, 3})
            Tick(TestMacText(number));
        f->ClickActionButton();
        QVERIFY(f->Page().WaitWindow() != nullptr);
    }
    CPageTimer* StatusTimer() { return f->PageTimer(CDeviceActionDlg::kStatusTimer); }
    CPageTimer* RefreshTimer() { return f->PageTimer(CDeviceActionDlg::kRefreshTimer); }

private slots:
    void initTestCase() { CStatusPageFixture::SetUpProgram(); }
    void cleanup()
    {
        f.reset();
        CMessageBox::ClearShownBoxes();
    }

    void theListItsColumnsAndItsSorting_data() { AddPages(); }
    void theListItsColumnsAndItsSorting()
    {
        QFETCH(int, pageId);
        f = std::make_unique<CActionPageFixture>(pageId);
        ap_info_stu offline = TestDevice(6, "10.0.0.6");
        offline.config.secure_mode = 3;
        f->Store({TestDevice(5, "10.0.0.5"), offline});
        QVERIFY(Store().SetDeviceStatus(TestMacText(6), kStatusOffline));
        f->ShowFirstTime();

        CGridModel* model = f->Grid().Model();
        QCOMPARE(model->columnCount(), 11);
        QStringList shownHeaders;
        for (int column = 0; column < model->columnCount(); ++column)
            shownHeaders << model->headerData(column, Qt::Horizontal).toString();
        QStringList expectedHeaders;
        for (const char* key : {"", "Serial", "Location", "Type", "IP", "MAC", "OperationMode", "SSID", "Channel",
                                "SecureMode", "Status"})
            expectedHeaders << (QString(key).isEmpty() ? QString() : LookupQText(key));
        QCOMPARE(shownHeaders, expectedHeaders);

        // Highest address first; every cell from the display tables; the Status text in the online
        // colour unless the device is offline.
        const device_display_texts texts = DeviceDisplayTexts(offline);
        const QStringList first{"",
                                "1",
                                "device 6",
                                LocalToQString(texts.model),
                                "10.0.0.6",
                                QString::fromStdString(TestMacText(6)),
                                LocalToQString(texts.work_mode),
                                "roof-6",
                                LocalToQString(ChannelText(7)),
                                LocalToQString(SecurityText(3)),
                                LocalToQString(StatusText(kStatusOffline))};
        for (int column = 0; column < first.size(); ++column)
            QCOMPARE(f->Cell(0, column), first[column]);
        QCOMPARE(f->Cell(1, kStatus), LocalToQString(StatusText(kStatusOnline)));
        QCOMPARE(model->CellTextColor(1, kStatus), OnlineColour());
        QCOMPARE(model->CellTextColor(1, kLocation), GridColour());
        QCOMPARE(model->CellTextColor(0, kStatus), GridColour());
        QVERIFY(OnlineColour() != GridColour());

        // The button at the top left; the Search button is there but hidden.
        CPictureButton* action = f->Page().ActionButton();
        QCOMPARE(action->text(), LookupQText(pageId == kPageReboot ? "Reboot" : "Restore"));
        QVERIFY(action->isVisible());
        QVERIFY(action->geometry().left() < 20 && action->geometry().top() < 20);
        QVERIFY(f->Page().SearchButton() != nullptr);
        QVERIFY(!f->Page().SearchButton()->isVisible());

        // Columns 0, 1 and 10 do not sort from the header; the others sort by their own code, each
        // click reversing the direction.
        for (int column : {kTick, kSerial, kStatus})
        {
            f->ClickHeader(column);
            QCOMPARE(f->Page().SortColumn(), int(kIp));
            QVERIFY(f->Page().DirectionFlag());
            QCOMPARE(f->Cell(0, kIp), QString("10.0.0.6"));
        }
        const std::pair<int, int> codes[] = {{kLocation, 2}, {kType, 3},   {kIp, 1},      {kMac, 0},
                                             {kWorkMode, 4}, {kSsid, 5},   {kChannel, 6}, {kSecurity, 7},
                                             {kStatus, 13},  {kSerial, 1}, {kTick, 1}};
        for (auto [column, code] : codes)
            QCOMPARE(f->Page().SortCodeOf(column), code);
        f->ClickHeader(kSecurity);
        QCOMPARE(f->Page().SortColumn(), int(kSecurity));
        QCOMPARE(f->Cell(0, kLocation), QString("device 5")); // security 0 before 3
        f->ClickHeader(kSecurity);
        QCOMPARE(f->Cell(0, kLocation), QString("device 6"));
    }

    void theHeaderTickTicksOrClearsEveryRowOfThePage()
    {
        f = std::make_unique<CActionPageFixture>(kPageReboot);
        std::vector<ap_info_stu> devices;
        for (int number = 1; number <= 20; ++number)
            devices.push_back(TestDevice(number, "10.0.0." + std::to_string(number)));
        f->Store(devices);
        f->ShowFirstTime();
        CGridModel* model = f->Grid().Model();
        QCOMPARE(model->RowCount(), 20);
        f->Page().PageSizeCombo()->setCurrentIndex(0); // 15 a page
        QCOMPARE(model->RowCount(), 15);

        f->ClickHeader(kTick);
        QVERIFY(model->AllTicked());
        QCOMPARE(model->TickedRows().size(), size_t(15));
        QCOMPARE(model->headerData(kTick, Qt::Horizontal, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        f->ClickCell(3, kTick);
        QCOMPARE(model->TickedRows().size(), size_t(14));
        f->ClickHeader(kTick);
        QVERIFY(!model->AllTicked());
        QVERIFY(model->TickedRows().empty());
        QCOMPARE(model->headerData(kTick, Qt::Horizontal, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // A row's own box toggles it; its other cells do nothing.
        f->ClickCell(2, kTick);
        f->ClickCell(2, kLocation);
        f->ClickCell(4, kStatus);
        QCOMPARE(model->TickedRows(), std::vector<int>{2});
        f->ClickCell(2, kTick);
        QVERIFY(model->TickedRows().empty());

        // The container's 30-second timer leaves these pages and their ticks alone; choosing the page
        // again reads it anew, with no tick and the header's box clear.
        f->ClickHeader(kTick);
        QVERIFY(f->ContainerTimer(1000)->Fire());
        QCOMPARE(model->TickedRows().size(), size_t(15));
        QTest::mouseClick(f->Window().MenuDlg()->Button(kPageReboot), Qt::LeftButton);
        f->ShowFirstTime();
        QVERIFY(model->TickedRows().empty());
        QVERIFY(!model->AllTicked());
        QVERIFY(f->Link().Sent().empty());
    }

    void nothingTickedOrCancelSendsNothing_data() { AddPages(); }
    void nothingTickedOrCancelSendsNothing()
    {
        QFETCH(int, pageId);
        QFETCH(QString, question);
        ShowBridgedDevices(pageId);

        f->ClickActionButton();
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].kind, CMessageBox::Kind::Warning);
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, LookupQText("Please select the devices!"));
        QVERIFY(f->Page().Selection().empty());

        CMessageBox::ClearShownBoxes();
        Tick(TestMacText(1));
        Tick(TestMacText(3));
        CMessageBox::SetNextAnswer(QMessageBox::Cancel);
        f->ClickActionButton();
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].kind, CMessageBox::Kind::Confirmation);
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, LookupQText(question));
        // The selection in row order: the highest address first.
        QCOMPARE(f->Page().Selection(),
                 (std::vector<selection_entry>{{"10.0.0.3", TestMacText(3), 1}, {"10.0.0.1", TestMacText(1), 1}}));

        QVERIFY(f->Page().WaitWindow() == nullptr);
        QVERIFY(!StatusTimer()->IsActive());
        f->Page().WaitForActionThread();
        QVERIFY(f->Link().Sent().empty());
        QVERIFY(f->Link().Calls().empty());
    }

    void threeTickedDevicesGetOneRequestEachTheBridgedAccessPointFirst_data() { AddPages(); }
    void threeTickedDevicesGetOneRequestEachTheBridgedAccessPointFirst()
    {
        QFETCH(int, pageId);
        QFETCH(int, msgType);
        QFETCH(QList<int>, searchTicks);
        ShowBridgedDevices(pageId);
        RunAction();

        CWaitDlg* wait = f->Page().WaitWindow();
        QVERIFY(wait->isVisible());
        QVERIFY(wait->isModal());
        QCOMPARE(wait->Seconds(), 60);
        QVERIFY(wait->Searches());
        QCOMPARE(wait->SearchCount(), searchTicks.size());
        QVERIFY(StatusTimer()->IsActive());
        QCOMPARE(StatusTimer()->Period(), 1000);

        f->Page().WaitForActionThread();
        const std::vector<SentRequest> sent = f->Link().Sent();
        QCOMPARE(sent.size(), size_t(3));
        // Device 2 serves the (unticked) station 4: it goes first, then the others in row order.
        const std::string order[] = {TestMacText(2), TestMacText(3), TestMacText(1)};
        for (size_t i = 0; i < sent.size(); ++i)
        {
            QCOMPARE(sent[i].mac, order[i]);
            QCOMPARE(sent[i].ip, "10.0.0." + order[i].substr(16));
            QCOMPARE(int(sent[i].msgType), msgType);
            QVERIFY(sent[i].payload.empty());
            QVERIFY(sent[i].retransmit);
        }
        QVERIFY(sent[1].at - sent[0].at >= 200ms);
        QCOMPARE(f->Link().CallCount("SendPacketBroadcast"), 0);
    }

    void theStoreIsFreeWhileTheThreadPauses()
    {
        ShowBridgedDevices(kPageReboot);
        // A store call from another thread must get through while the action thread waits between
        // its passes; a lock held across the pause would keep it out until the pause ends.
        std::atomic<int> pauses = 0;
        std::atomic<bool> storeFree = false;
        f->Page().SetPauseForTest(
            [&](std::stop_token)
            {
                ++pauses;
                auto call = std::async(std::launch::async,
                                       [] { return Store().SetDeviceStatus(TestMacText(3), kStatusOnline); });
                storeFree = call.wait_for(10s) == std::future_status::ready && call.get();
            });
        RunAction();
        f->Page().WaitForActionThread();
        QCOMPARE(pauses.load(), 1);
        QVERIFY(storeFree.load());
        QCOMPARE(f->Link().Sent().size(), size_t(3));
        QCOMPARE(f->Link().Sent()[0].mac, TestMacText(2));
    }

    void aNewPressReplacesTheActionThreadWhichSendsNothingMore()
    {
        ShowBridgedDevices(kPageReboot);
        f->Link().HoldSends(true);
        RunAction();
        QVERIFY(f->Link().WaitForSendsEntered(1)); // the first thread is inside its first send
        QTest::mouseClick(f->Page().WaitWindow()->findChild<CPictureButton*>("closeButton"), Qt::LeftButton);
        QVERIFY(f->Page().WaitWindow() == nullptr);

        f->ClickActionButton(); // the same three are still ticked
        QVERIFY(f->Page().WaitWindow() != nullptr);
        f->Link().HoldSends(false);
        f->Page().WaitForActionThread();
        // The first thread ends after the send it was in; the second sends all three.
        const std::vector<SentRequest> sent = f->Link().Sent();
        QCOMPARE(sent.size(), size_t(4));
        int toFirst = 0;
        for (const SentRequest& request : sent)
            toFirst += request.mac == TestMacText(2) ? 1 : 0;
        QCOMPARE(toFirst, 2);
    }

    void anAnswerShowsInTheRowWithinASecond_data() { AddPages(); }
    void anAnswerShowsInTheRowWithinASecond()
    {
        QFETCH(int, answered);
        QFETCH(int, pageId);
        ShowBridgedDevices(pageId);
        RunAction();
        f->Page().WaitForActionThread();
        CGridModel* model = f->Grid().Model();
        const QString online = LocalToQString(StatusText(kStatusOnline));

        // Device 2 answers: the engine stores its new status; the next tick shows it.
        QVERIFY(Store().SetDeviceStatus(TestMacText(2), answered));
        QCOMPARE(f->Cell(f->RowOf(TestMacText(2)), kStatus), online);
        QVERIFY(StatusTimer()->Fire());
        const int row = f->RowOf(TestMacText(2));
        QCOMPARE(f->Cell(row, kStatus), LocalToQString(StatusText(answered)));
        QCOMPARE(model->CellTextColor(row, kStatus), OnlineColour());
        QVERIFY(LookupQText(answered == kStatusRestarting ? "Restarting" : "Reseting") == f->Cell(row, kStatus));
        // The others keep theirs; so does the unticked station, whatever its stored status.
        QVERIFY(Store().SetDeviceStatus(TestMacText(4), answered));
        QVERIFY(StatusTimer()->Fire());
        for (int number : {1, 3, 4})
            QCOMPARE(f->Cell(f->RowOf(TestMacText(number)), kStatus), online);

        // A device that left the store reads as offline; the row stays until the list is read again.
        QVERIFY(Store().DeleteDevice(TestMacText(3)));
        QVERIFY(StatusTimer()->Fire());
        QCOMPARE(f->Cell(f->RowOf(TestMacText(3)), kStatus), LocalToQString(StatusText(kStatusOffline)));
        QCOMPARE(model->RowCount(), 4);
    }

    void closingTheWaitAfterFiveSecondsSearchesOnceAndRefreshesASecondLater_data() { AddPages(); }
    void closingTheWaitAfterFiveSecondsSearchesOnceAndRefreshesASecondLater()
    {
        QFETCH(int, pageId);
        QFETCH(int, answered);
        ShowBridgedDevices(pageId);
        RunAction();
        f->Page().WaitForActionThread();
        CWaitDlg* wait = f->Page().WaitWindow();
        for (int tick = 0; tick < 10; ++tick)
            QVERIFY(wait->TickTimer()->Fire());
        QTest::mouseClick(wait->findChild<CPictureButton*>("closeButton"), Qt::LeftButton);

        QVERIFY(f->Page().WaitWindow() == nullptr);
        QVERIFY(!StatusTimer()->IsActive());
        QVERIFY(!StatusTimer()->Fire());
        QCOMPARE(f->Link().CallCount("SendPacketBroadcast"), 1);
        QCOMPARE(f->Link().CallCount("ReleasePendingManageAp"), 0);
        QVERIFY(RefreshTimer()->IsActive());
        QCOMPARE(RefreshTimer()->Period(), 1000);

        // No status update after the close; the refresh a second later reads the list anew.
        QVERIFY(Store().SetDeviceStatus(TestMacText(1), answered));
        QVERIFY(Store().DeleteDevice(TestMacText(3)));
        QCOMPARE(f->Grid().Model()->RowCount(), 4);
        QCOMPARE(f->Cell(f->RowOf(TestMacText(1)), kStatus), LocalToQString(StatusText(kStatusOnline)));
        QVERIFY(f->Grid().Model()->IsTicked(f->RowOf(TestMacText(1))));
        QVERIFY(RefreshTimer()->Fire());
        QVERIFY(!RefreshTimer()->IsActive());
        QCOMPARE(f->Grid().Model()->RowCount(), 3);
        QCOMPARE(f->Cell(f->RowOf(TestMacText(1)), kStatus), LocalToQString(StatusText(answered)));
        QVERIFY(f->Grid().Model()->TickedRows().empty());
        QCOMPARE(f->Link().CallCount("SendPacketBroadcast"), 1);
    }

    void theWaitSearchesAtItsTicksAndClosesItself_data() { AddPages(); }
    void theWaitSearchesAtItsTicksAndClosesItself()
    {
        QFETCH(int, pageId);
        QFETCH(QList<int>, searchTicks);
        ShowBridgedDevices(pageId);
        RunAction();
        f->Page().WaitForActionThread();
        CWaitDlg* wait = f->Page().WaitWindow();
        QCOMPARE(wait->TickTimer()->Period(), 500);
        QList<int> broadcastTicks;
        for (int tick = 2; tick <= 120; ++tick)
        {
            QVERIFY(f->Page().WaitWindow() != nullptr);
            QVERIFY(wait->TickTimer()->Fire());
            if (f->Link().CallCount("SendPacketBroadcast") > broadcastTicks.size())
                broadcastTicks << tick;
            // The status updates run all through the wait.
            QVERIFY(tick == 120 || StatusTimer()->IsActive());
        }
        // The last search and the search after the wait fall on the final tick.
        QCOMPARE(broadcastTicks.mid(0, searchTicks.size()), searchTicks);
        QCOMPARE(f->Link().CallCount("SendPacketBroadcast"), searchTicks.size() + 1);
        QCOMPARE(f->Link().CallCount("ReleasePendingManageAp"), 1);
        QVERIFY(f->Page().WaitWindow() == nullptr);
        QVERIFY(!StatusTimer()->IsActive());
        QVERIFY(RefreshTimer()->IsActive());
    }

    void screenshotsDuringTheWait_data() { AddPages(); }
    void screenshotsDuringTheWait()
    {
        QFETCH(int, pageId);
        QFETCH(int, answered);
        ShowBridgedDevices(pageId);
        RunAction();
        f->Page().WaitForActionThread();
        for (int number : {2, 3})
            QVERIFY(Store().SetDeviceStatus(TestMacText(number), answered));
        QVERIFY(StatusTimer()->Fire());
        CWaitDlg* wait = f->Page().WaitWindow();
        for (int tick = 0; tick < 40; ++tick)
            QVERIFY(wait->TickTimer()->Fire());
        const QString path = SaveScreenshotWith(&f->Window(), wait,
                                                pageId == kPageReboot ? "reboot_page_waiting" : "restore_page_waiting");
        QVERIFY(path.isEmpty() || QFile::exists(path));
    }
};

QTEST_MAIN(DeviceActionPageTest)
#include "device_action_page_test.moc"
