// The management page and its configuration dialog: the list and its edit icon, the VLAN tab of
// the models without one, tabs that keep their input, a save that fails its checks, the exact
// requests of a name and of an address change, the wait window and its searches, and the
// container's auto-refresh around the dialog.
#include <cstring>

#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "common/wireless_record.h"
#include "pages/ip_set_dlg.h"
#include "pages/management_config_dlg.h"
#include "pages/management_dlg.h"
#include "pages/page_host.h"
#include "pages/wait_dlg.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "store/display_values.h"
#include "support/gui_test_support.h"
#include "support/management_page_fixture.h"
#include "support/status_page_fixture.h"
#include "ui/edit_field.h"
#include "ui/grid_view.h"
#include "ui/ip_address_field.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/tab_pages.h"
#include "ui/text_bridge.h"

namespace
{

void SetAddress(uint8_t (&field)[4], const std::string& text)
{
    const Ipv4Bytes bytes = IpTextToBytes(text);
    std::copy(bytes.begin(), bytes.end(), field);
}

// A device with all five addresses set, as the IP tab shows them.
ap_info_stu AddressedDevice(int number, const std::string& ip, int apType = 1)
{
    // Starts from the support code's test device, whose name "device N" and MAC TestMacText(N) are
    // the texts the tests below compare against.
    ap_info_stu device = TestDevice(number, ip);
    // A wireless block as the wireless tab writes it back, so an untouched tab sends nothing.
    SetWirelessBlock(device, apType, false);
    // Shown in the list's SSID column, so device 6 reads "roof-6".
    device.config.ssid.Assign("roof-" + std::to_string(number));
    device.config.ip_mode = 0; // unchanged input must still send nothing
    // Mask, gateway and both DNS addresses are what the IP tab shows for every stored device, and
    // the same bytes appear unchanged in the address request of
    // anAddressChangeMovesTheDeviceAndWaitsWithSearches.
    SetAddress(device.config.ip_mask, "255.255.255.0");
    SetAddress(device.config.ip_gateway, "10.0.0.254");
    SetAddress(device.config.ip_dns1, "10.0.0.253");
    SetAddress(device.config.ip_dns2, "0.0.0.0");
    // Secure mode 3 is checked through SecurityText(3) in the security column, and the power 23 as
    // the text "23".
    device.config.secure_mode = 3;
    device.config.tx_power = 23;
    return device;
}

QByteArray Bytes(const std::vector<uint8_t>& bytes)
{
    // Wraps the payload so that QCOMPARE can compare it with a QByteArray and print both on a
    // mismatch.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray ByteList(std::initializer_list<int> bytes)
{
    // Each int is narrowed to a char, so 255 becomes the byte 0xFF; the expected payloads are
    // written as plain numbers this way.
    QByteArray result;
    for (int byte : bytes)
        result.append(static_cast<char>(byte));
    return result;
}

// Each box as typed, empty ones included ("10.0..9").
void TypeAddress(CIpAddressField* field, const QString& text)
{
    // Splitting "10.0..9" gives "10", "0", "", "9", so the third box is left empty; a text with
    // fewer than four parts clears the remaining boxes, and parts past the fourth are dropped.
    const QStringList parts = text.split('.');
    for (int i = 0; i < 4; ++i)
        field->Part(i)->setText(i < parts.size() ? parts[i] : QString());
}

} // namespace

// Every test slot gets a new fixture from init and loses it in cleanup, so stored devices,
// recorded requests and an open dialog never carry from one test to the next.
class ManagementPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CManagementPageFixture> f;

    CIPSetDlg* IpTab(CManagementConfigDlg* dialog) { return dialog->IpTab(); }
    CIpAddressField* Address(CManagementConfigDlg* dialog, CIPSetDlg::AddressField field)
    {
        return dialog->IpTab()->Address(field);
    }
    // Looks the button up by object name; a missing name yields null, and the Click that follows
    // would then get a null widget.
    CPictureButton* Button(QWidget* dialog, const char* name) { return dialog->findChild<CPictureButton*>(name); }
    // The dialog at the IP tab of the first row's device.
    CManagementConfigDlg* OpenIpTab()
    {
        // Row 0 is the top row in the current sort, which is the highest address unless a test has
        // clicked another header first.
        CManagementConfigDlg* dialog = f->OpenDialog(0);
        if (dialog != nullptr)
            Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabIp));
        return dialog;
    }
    std::vector<SentRequest> SentAfterSenders()
    {
        // The page's senders are waited for before the fake link's record is read, so the list
        // holds every request that a save queued and not just those already sent.
        f->Page().WaitForSenders();
        return f->Link().Sent();
    }

private slots:
    // The program is set up once for the whole class, while each test still gets its own fixture
    // from init.
    void initTestCase() { CStatusPageFixture::SetUpProgram(); }
    void init() { f = std::make_unique<CManagementPageFixture>(); }
    void cleanup() { f.reset(); }

    void theColumnsAndTheDialogOfADevice()
    {
        // Two devices, so that the sort order, the row a click reaches and the device the dialog
        // opens for can all be told apart.
        f->Store({AddressedDevice(5, "10.0.0.5"), AddressedDevice(6, "10.0.0.6")});
        f->ShowFirstTime();

        // Sorted by address, highest first.
        CGridModel* model = f->Grid().Model();
        // Eleven columns, one for each entry of the expected row below.
        QCOMPARE(model->columnCount(), 11);
        QCOMPARE(f->Cell(0, kManagementColumnIp), QString("10.0.0.6"));
        // The model, work mode and channel texts come from the same DeviceDisplayTexts the page
        // uses, so the test pins the column order rather than those texts.
        const device_display_texts texts = DeviceDisplayTexts(AddressedDevice(6, "10.0.0.6"));
        // Column by column: serial, name, model, address, MAC, work mode, SSID, channel, security,
        // power, and an empty Operate text whose icon is set as decoration instead.
        const QStringList expected{"1",
                                   "device 6",
                                   LocalToQString(texts.model),
                                   "10.0.0.6",
                                   QString::fromStdString(TestMacText(6)),
                                   LocalToQString(texts.work_mode),
                                   "roof-6",
                                   LocalToQString(texts.channel),
                                   LocalToQString(SecurityText(3)),
                                   "23",
                                   ""};
        for (int column = 0; column < expected.size(); ++column)
            QCOMPARE(f->Cell(0, column), expected[column]);
        // The second row has its edit icon too, checked through DecorationRole, not through text.
        QVERIFY(!model->data(model->index(1, kManagementColumnOperate), Qt::DecorationRole).isNull());

        // "Serial" and "Operate" do not sort; a click on the "Operate" header opens nothing.
        for (int column : {kManagementColumnSerial, kManagementColumnOperate})
        {
            f->ClickHeader(column);
            QCOMPARE(f->Page().SortColumn(), int(kManagementColumnIp));
            QVERIFY(f->Page().DirectionFlag());
            QCOMPARE(f->Cell(0, kManagementColumnIp), QString("10.0.0.6"));
        }
        QVERIFY(f->Page().ConfigDialog() == nullptr);
        // Sorting by location puts "device 5" first, which moves device 5 into row 0 for the
        // dialog opened below.
        f->ClickHeader(kManagementColumnLocation);
        QCOMPARE(f->Page().SortColumn(), int(kManagementColumnLocation));
        QCOMPARE(f->Cell(0, kManagementColumnLocation), QString("device 5"));

        // Only the edit icon opens the dialog, for its row's device.
        f->ClickCell(0, kManagementColumnMac);
        QVERIFY(f->Page().ConfigDialog() == nullptr);
        CManagementConfigDlg* dialog = f->OpenDialog(0);
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(f->Page().DeviceIp(), std::string("10.0.0.5"));
        QCOMPARE(f->Page().DeviceMac(), TestMacText(5));
        QCOMPARE(dialog->Tabs()->CurrentTab(), int(CManagementConfigDlg::kTabWireless));
        // Device type 1 is one of the types whose VLAN tab stays enabled, as the data of
        // theVlanTabOfModelsWithoutOne lists.
        QVERIFY(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabVlan)->isEnabled());
        const QStringList shown{
            Address(dialog, CIPSetDlg::kFieldIp)->Text(),      Address(dialog, CIPSetDlg::kFieldMask)->Text(),
            Address(dialog, CIPSetDlg::kFieldGateway)->Text(), Address(dialog, CIPSetDlg::kFieldDns1)->Text(),
            Address(dialog, CIPSetDlg::kFieldDns2)->Text(),    IpTab(dialog)->NameField()->text()};
        QCOMPARE(shown, QStringList({"10.0.0.5", "255.255.255.0", "10.0.0.254", "10.0.0.253", "0.0.0.0", "device 5"}));
        // The 32-character limit matches the 32 bytes that the name takes in the name request of
        // aNameChangeSendsOneNameRequest.
        QCOMPARE(IpTab(dialog)->NameField()->maxLength(), 32);

        // Enter and Escape do not close it; Cancel sends nothing.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
            QTest::keyClick(dialog, key);
        QVERIFY(dialog->isVisible());
        Click(Button(dialog, "cancelButton"));
        QVERIFY(f->Page().ConfigDialog() == nullptr);
        // Cancel closes the dialog and drops the page's pointer to it without queuing any request.
        QVERIFY(SentAfterSenders().empty());
    }

    void theVlanTabOfModelsWithoutOne_data()
    {
        QTest::addColumn<int>("apType");
        QTest::addColumn<bool>("vlan");
        // Types 12, 13 and 271 must show the VLAN tab button disabled; 1, 14 and 270 must show it
        // enabled.
        for (int type : {12, 13, 271})
            QTest::addRow("type %d", type) << type << false;
        for (int type : {1, 14, 270})
            QTest::addRow("type %d", type) << type << true;
    }

    void theVlanTabOfModelsWithoutOne()
    {
        QFETCH(int, apType);
        QFETCH(bool, vlan);
        f->Store({AddressedDevice(1, "10.0.0.1", apType)});
        f->ShowFirstTime();
        CManagementConfigDlg* dialog = f->OpenDialog(0);
        QVERIFY(dialog != nullptr);
        QCOMPARE(f->Page().DeviceType(), apType);
        CPictureButton* button = dialog->Tabs()->TabButton(CManagementConfigDlg::kTabVlan);
        QCOMPARE(button->isEnabled(), vlan);
        // Clicking a disabled tab button leaves the dialog on the wireless tab it opened on.
        Click(button);
        QCOMPARE(dialog->Tabs()->CurrentTab(),
                 int(vlan ? CManagementConfigDlg::kTabVlan : CManagementConfigDlg::kTabWireless));
    }

    void switchingTabsKeepsTheInput()
    {
        f->Store({AddressedDevice(1, "10.0.0.1")});
        f->ShowFirstTime();
        CManagementConfigDlg* dialog = OpenIpTab();
        QVERIFY(dialog != nullptr);
        Address(dialog, CIPSetDlg::kFieldGateway)->SetText("10.0.0.250");
        IpTab(dialog)->NameField()->setText("kept name");
        // Every other tab is visited and the IP tab comes last; at each step only the current
        // tab's button is selected, and the IP page is visible only while it is current.
        for (int tab : {CManagementConfigDlg::kTabVlan, CManagementConfigDlg::kTabReboot,
                        CManagementConfigDlg::kTabWireless, CManagementConfigDlg::kTabIp})
        {
            Click(dialog->Tabs()->TabButton(tab));
            QCOMPARE(dialog->Tabs()->CurrentTab(), tab);
            for (int other = 0; other < dialog->Tabs()->TabCount(); ++other)
                QCOMPARE(dialog->Tabs()->TabButton(other)->IsSelected(), other == tab);
            QCOMPARE(IpTab(dialog)->isVisible(), tab == CManagementConfigDlg::kTabIp);
        }
        // The typed gateway and name survive three tab switches, so switching tabs never rebuilds
        // or resets the IP page.
        QCOMPARE(Address(dialog, CIPSetDlg::kFieldGateway)->Text(), QString("10.0.0.250"));
        QCOMPARE(IpTab(dialog)->NameField()->text(), QString("kept name"));
    }

    void aSaveThatFailsItsChecksKeepsTheDialogAndSendsNothing_data()
    {
        // A field of -1 selects the name field, which the test clears instead of typing an
        // address.
        QTest::addColumn<int>("field"); // -1: the name field
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        const int plain = int(CMessageBox::Kind::Plain);
        const int warning = int(CMessageBox::Kind::Warning);
        // Each row puts one bad value into the IP tab and names the single message box the save
        // must raise and its kind; only the empty name is a Warning, the rest are Plain.
        QTest::addRow("network address") << int(CIPSetDlg::kFieldIp) << "10.0.0.0"
                                         << "The ip address is invalid!" << plain;
        QTest::addRow("half an address") << int(CIPSetDlg::kFieldIp) << "10.0..9"
                                         << "The ip address is invalid!" << plain;
        QTest::addRow("mask") << int(CIPSetDlg::kFieldMask) << "255.0.255.0"
                              << "The subnet mask is invalid!" << plain;
        QTest::addRow("in use") << int(CIPSetDlg::kFieldIp) << "10.0.0.2"
                                << "The ip address is already in use, please respecify!" << plain;
        QTest::addRow("empty name") << -1 << ""
                                    << "The device name can not be empty!" << warning;
    }

    void aSaveThatFailsItsChecksKeepsTheDialogAndSendsNothing()
    {
        QFETCH(int, field);
        QFETCH(QString, input);
        QFETCH(QString, message);
        QFETCH(int, kind);
        f->Store({AddressedDevice(1, "10.0.0.1"), AddressedDevice(2, "10.0.0.2")});
        f->ShowFirstTime();
        CManagementConfigDlg* dialog = f->OpenDialog(1);
        QVERIFY(dialog != nullptr);
        QCOMPARE(f->Page().DeviceIp(), std::string("10.0.0.1"));
        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabIp));
        if (field < 0)
            IpTab(dialog)->NameField()->clear();
        else
            TypeAddress(Address(dialog, CIPSetDlg::AddressField(field)), input);
        // The failing tab comes to the front.
        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabWireless));

        // Earlier tests also record boxes, so the record is emptied first and exactly one new box
        // can be counted.
        CMessageBox::ClearShownBoxes();
        Click(Button(dialog, "saveButton"));
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, message);
        QCOMPARE(int(CMessageBox::ShownBoxes()[0].kind), kind);
        QVERIFY(f->Page().ConfigDialog() == dialog);
        QVERIFY(dialog->isVisible());
        // A failed check opens no wait window, and the dialog stays open with its input as typed.
        QVERIFY(dialog->WaitWindow() == nullptr);
        QCOMPARE(dialog->Tabs()->CurrentTab(), int(CManagementConfigDlg::kTabIp));
        if (field < 0)
            QVERIFY(IpTab(dialog)->NameField()->text().isEmpty());
        else
            QCOMPARE(Address(dialog, CIPSetDlg::AddressField(field))->Text(), input);
        QVERIFY(SentAfterSenders().empty());
        QVERIFY(f->Link().IpUpdates().empty());
        // Auto-refresh stays off because the dialog is still open after the failed save.
        QVERIFY(!PageHost()->AutoRefresh());
    }

    void aNameChangeSendsOneNameRequest()
    {
        f->Store({AddressedDevice(1, "10.0.0.1")});
        f->ShowFirstTime();
        CManagementConfigDlg* dialog = OpenIpTab();
        QVERIFY(dialog != nullptr);
        IpTab(dialog)->NameField()->setText("roof-east");
        Click(Button(dialog, "saveButton"));

        QVERIFY(f->Page().ConfigDialog() == nullptr);
        QVERIFY(CMessageBox::ShownBoxes().empty());
        const std::vector<SentRequest> sent = SentAfterSenders();
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].msgType, kMsgDeviceName);
        QByteArray name("roof-east");
        // The expected payload is the name padded with zero bytes to 32, followed by one byte of
        // 9, 33 bytes in all.
        name.append(QByteArray(32 - name.size(), '\0')).append(char(9));
        QCOMPARE(Bytes(sent[0].payload), name);
        QCOMPARE(sent[0].ip, std::string("10.0.0.1"));
        QCOMPARE(sent[0].mac, TestMacText(1));
        // The name request is sent to the device's current address and MAC with retransmission on,
        // and it leads to no address update on the link.
        QVERIFY(sent[0].retransmit);
        QVERIFY(f->Link().IpUpdates().empty());
    }

    void aSaveWithoutAChangeClosesWithoutSendingOrWaiting()
    {
        f->Store({AddressedDevice(1, "10.0.0.1")});
        f->ShowFirstTime();
        CManagementConfigDlg* dialog = OpenIpTab();
        QVERIFY(dialog != nullptr);
        // The spy shows that the dialog finished exactly once, and with Accepted, even though
        // nothing changed.
        QSignalSpy closed(dialog, &QDialog::finished);
        Click(Button(dialog, "saveButton"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed[0][0].toInt(), int(QDialog::Accepted));
        QVERIFY(f->Page().ConfigDialog() == nullptr);
        QVERIFY(SentAfterSenders().empty());
        // Not only are no requests sent, the link gets no calls at all, so no wait window and no
        // search follow.
        QVERIFY(f->Link().Calls().empty());
    }

    void anAddressChangeMovesTheDeviceAndWaitsWithSearches()
    {
        f->Store({AddressedDevice(1, "10.0.0.1")});
        f->ShowFirstTime();
        CManagementConfigDlg* dialog = OpenIpTab();
        QVERIFY(dialog != nullptr);
        TypeAddress(Address(dialog, CIPSetDlg::kFieldIp), "10.0.0.77");
        Click(Button(dialog, "saveButton"));

        CWaitDlg* wait = dialog->WaitWindow();
        QVERIFY(wait != nullptr);
        QVERIFY(wait->isVisible());
        QVERIFY(wait->isModal());
        // An address change waits 15 seconds and searches 3 times, the first row of
        // theWaitWindowSearchesOnItsLastTicks.
        QCOMPARE(wait->Seconds(), 15);
        QVERIFY(wait->Searches());
        QCOMPARE(wait->SearchCount(), 3);
        QVERIFY(f->Page().ConfigDialog() == dialog); // closes after the wait

        const std::vector<SentRequest> sent = SentAfterSenders();
        // The link first records the device's move and only then sends the request, in that order.
        QCOMPARE(f->Link().Calls(), std::vector<std::string>({"UpdateManageApIp", "SendPacketMutilcast"}));
        // The recorded move holds the MAC, the old address and the new one.
        QCOMPARE(f->Link().IpUpdates(),
                 (std::vector<std::array<std::string, 3>>{{TestMacText(1), "10.0.0.1", "10.0.0.77"}}));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].msgType, kMsgIpSet);
        QCOMPARE(sent[0].ip, std::string("10.0.0.1"));
        QCOMPARE(Bytes(sent[0].payload),
                 ByteList({1, 10, 0, 0, 77, 255, 255, 255, 0, 10, 0, 0, 254, 10, 0, 0, 253, 0, 0, 0, 0, 1}));

        // Closing the wait window early also closes the configuration dialog and turns
        // auto-refresh back on.
        Click(Button(wait, "closeButton"));
        QVERIFY(f->Page().ConfigDialog() == nullptr);
        QVERIFY(PageHost()->AutoRefresh());
    }

    void theWaitWindowSearchesOnItsLastTicks_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("searches");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("searchTicks");
        // At 500 ms a tick the counter runs from 1 to twice the seconds, and the searches fall 6
        // ticks apart ending on the last tick: for 15 seconds that is 30, 24 and 18, and for 5
        // searches in 60 seconds it is 120 back to 96.
        QTest::addRow("address change") << 15 << true << 3 << QList<int>{18, 24, 30};
        QTest::addRow("reboot") << 60 << true << 3 << QList<int>{108, 114, 120};
        QTest::addRow("restore") << 60 << true << 5 << QList<int>{96, 102, 108, 114, 120};
        // With searches off, no tick broadcasts, even though a count is given.
        QTest::addRow("VLAN change") << 60 << false << 3 << QList<int>{};
    }

    void theWaitWindowSearchesOnItsLastTicks()
    {
        QFETCH(int, seconds);
        QFETCH(bool, searches);
        QFETCH(int, count);
        QFETCH(QList<int>, searchTicks);
        CFakeDeviceLink link;
        // Built straight on a fake link, without the page, so that every tick can be fired by
        // hand.
        CWaitDlg wait(link, seconds, searches, count, nullptr);
        wait.show();
        QCOMPARE(wait.TickTimer()->Period(), 500);
        // The counter already stands at 1 after show, so the first manual fire makes it 2 and the
        // loop starts at tick 2.
        QCOMPARE(wait.Counter(), 1);

        QList<int> broadcastTicks;
        int releases = 0;
        for (int tick = 2; tick <= 2 * seconds; ++tick)
        {
            QVERIFY2(wait.isVisible(), qPrintable(QString("closed before tick %1").arg(tick)));
            QVERIFY(wait.TickTimer()->Fire());
            QCOMPARE(wait.Counter(), tick);
            // A tick is logged whenever the broadcast count has grown since the previous one, so
            // each search is put on the tick that sent it.
            if (link.CallCount("SendPacketBroadcast") > broadcastTicks.size())
                broadcastTicks << tick;
            // The release goes once, just before the first search.
            if (link.CallCount("ReleasePendingManageAp") > releases)
            {
                ++releases;
                // On the release tick the link has seen only the release and then one broadcast,
                // so the release comes before the first search.
                QCOMPARE(link.Calls(), std::vector<std::string>({"ReleasePendingManageAp", "SendPacketBroadcast"}));
            }
        }
        QCOMPARE(broadcastTicks, searchTicks);
        QCOMPARE(releases, searchTicks.isEmpty() ? 0 : 1);
        QVERIFY(!wait.isVisible());
        QCOMPARE(wait.result(), int(QDialog::Accepted));
        // After its last tick the window has closed itself as Accepted, with the progress bar at
        // the final counter value and the timer stopped.
        QCOMPARE(wait.Progress()->value(), 2 * seconds);
        QVERIFY(!wait.TickTimer()->IsActive());
    }

    void theWaitWindowsCloseButtonEndsItAtOnce()
    {
        CFakeDeviceLink link;
        CWaitDlg wait(link, 15, true, 3, nullptr);
        wait.show();
        // Ten fires take the counter from 1 to 11, still short of the first search at tick 18.
        for (int tick = 0; tick < 10; ++tick)
            QVERIFY(wait.TickTimer()->Fire());
        // The progress bar follows the counter, so it reads 11 here.
        QCOMPARE(wait.Progress()->value(), 11);
        Click(Button(&wait, "closeButton"));
        QVERIFY(!wait.isVisible());
        QCOMPARE(wait.result(), int(QDialog::Accepted));
        QVERIFY(!wait.TickTimer()->IsActive());
        // Closed before tick 18, the window never released or searched.
        QVERIFY(link.Calls().empty());
    }

    void autoRefreshIsOffWhileTheDialogIsOpenAndOneRefreshFollows()
    {
        f->Store({AddressedDevice(1, "10.0.0.1")});
        f->ShowFirstTime();
        // Auto-refresh is on once the page has been shown, and opening the dialog turns it off.
        QVERIFY(PageHost()->AutoRefresh());
        CManagementConfigDlg* dialog = f->OpenDialog(0);
        QVERIFY(dialog != nullptr);
        QVERIFY(!PageHost()->AutoRefresh());

        // A second device is stored while the dialog is open, but the container's tick does not
        // reload the list, so it still shows one row.
        f->Store({AddressedDevice(2, "10.0.0.2")});
        QVERIFY(f->ContainerTimer(1000)->Fire());
        QCOMPARE(f->Grid().Model()->RowCount(), 1);

        Click(Button(dialog, "closeButton"));
        QVERIFY(f->Page().ConfigDialog() == nullptr);
        QVERIFY(PageHost()->AutoRefresh());
        // After the dialog closes, a page timer is running with a 2000 ms period; its single fire
        // reloads the list to two rows and then stops it, so exactly one refresh follows.
        CPageTimer* refresh = f->PageTimer(1000);
        QVERIFY(refresh->IsActive());
        QCOMPARE(refresh->Period(), 2000);
        QCOMPARE(f->Grid().Model()->RowCount(), 1);
        QVERIFY(refresh->Fire());
        QCOMPARE(f->Grid().Model()->RowCount(), 2);
        QVERIFY(!refresh->IsActive());
        QVERIFY(SentAfterSenders().empty());
    }

    void screenshots()
    {
        std::vector<ap_info_stu> devices;
        for (int i = 0; i < 8; ++i)
            devices.push_back(AddressedDevice(i, "10.0.0." + std::to_string(10 + i), i == 7 ? 12 : i % 2 ? 14 : 1));
        f->Store(devices);
        f->ShowFirstTime();
        SaveScreenshot(&f->Window(), "management_page");
        CManagementConfigDlg* dialog = OpenIpTab(); // a model without VLAN settings
        QVERIFY(dialog != nullptr);
        SaveScreenshot(dialog, "management_config_ip_tab");
        // A changed address makes the save open the wait window rather than close the dialog.
        Address(dialog, CIPSetDlg::kFieldIp)->SetText("10.0.0.99");
        Click(Button(dialog, "saveButton"));
        QVERIFY(dialog->WaitWindow() != nullptr);
        // Twelve fires move the counter to 13, partway through and before the first search at tick
        // 18.
        for (int tick = 0; tick < 12; ++tick)
            dialog->WaitWindow()->TickTimer()->Fire();
        SaveScreenshot(dialog->WaitWindow(), "wait_window");
    }
};

QTEST_MAIN(ManagementPageTest)
#include "management_page_test.moc"
