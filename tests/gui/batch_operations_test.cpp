// The batch operations of the status page: the batch IP dialog with its one-device form, its
// prefill, its checks, the questions before a range too short or an address in use, the requests
// and log lines of its sender, and the countdown with the release and the searches; the bridge and
// "Slotra" dialogs with their initial choice, their requests and the refresh after them.
#include <cstring>

#include <QProgressBar>
#include <QRadioButton>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "common/temp_dir.h"
#include "pages/bridge_set_multi_dlg.h"
#include "pages/ipset_mutil_dlg.h"
#include "pages/slotraen_set_multi_dlg.h"
#include "pages/status_dlg.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "store/sql_management.h"
#include "support/gui_test_support.h"
#include "support/log.h"
#include "support/management_page_fixture.h"
#include "support/status_page_fixture.h"
#include "ui/grid_view.h"
#include "ui/ip_address_field.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"

namespace
{

// Copies the four bytes of a dotted address into a config field.
void SetAddress(uint8_t (&field)[4], const std::string& text)
{
    const Ipv4Bytes bytes = IpTextToBytes(text);
    std::copy(bytes.begin(), bytes.end(), field);
}

// A device with its whole IP block set, as the batch IP dialog opens with it.
ap_info_stu AddressedDevice(int number, const std::string& ip)
{
    ap_info_stu device = TestDevice(number, ip);
    SetAddress(device.config.ip_mask, "255.255.0.0");
    SetAddress(device.config.ip_gateway, "10.0.0.254");
    SetAddress(device.config.ip_dns1, "10.0.0.253");
    return device;
}

std::vector<ap_info_stu> Devices(int count)
{
    std::vector<ap_info_stu> devices;
    for (int i = 1; i <= count; ++i)
        devices.push_back(AddressedDevice(i, "10.0.0." + std::to_string(i)));
    return devices;
}

// The IP request: ip_mode 1, the five addresses, apply byte 1.
std::vector<uint8_t> IpPayload(const std::string& ip, const std::string& mask, const std::string& gateway = "0.0.0.0",
                               const std::string& dns1 = "0.0.0.0", const std::string& dns2 = "0.0.0.0")
{
    // 1 + 5 × 4 + 1 = 22 bytes; bytes 1 to 4 hold the device's new address, so byte 4 is its last
    // octet and byte 3 the one before.
    std::vector<uint8_t> payload = {1};
    for (const std::string& address : {ip, mask, gateway, dns1, dns2})
    {
        const Ipv4Bytes bytes = IpTextToBytes(address);
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    payload.push_back(1);
    return payload;
}

// What the log gained since the mark.
// What the run logged from now on. Earlier lines are forgotten first, so that a line the case before
// logged a moment ago is written again rather than counted as its repeat.
class CLogMark
{
public:
    // The comma operator runs FlushLogRepeats before the size is taken, so the mark counts from
    // after any line it writes.
    CLogMark() : m_size((FlushLogRepeats(), ReadTextFile(CurrentLogPath()).size())) {}
    // Relies on the log only growing between the mark and this call.
    std::string Since() const { return ReadTextFile(CurrentLogPath()).substr(m_size); }

private:
    size_t m_size;
};

} // namespace

class BatchOperationsTest : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init and dropped in cleanup, so each case starts with its own store, link and
    // page.
    std::unique_ptr<CStatusPageFixture> f;

    // Stores the devices, shows the page and ticks the rows of the listed MACs' devices; the rows
    // are sorted by address, highest first.
    void ShowAndTick(const std::vector<ap_info_stu>& devices, const std::vector<int>& tickedNumbers)
    {
        f->Store(devices);
        f->ShowFirstTime();
        for (int number : tickedNumbers)
        {
            // The row is found by MAC text, so ticking does not depend on the sort order.
            const QStringList macs = f->Column(kStatusColumnMac);
            const int row = static_cast<int>(macs.indexOf(QString::fromStdString(TestMacText(number))));
            // A failing check here returns from this helper only; the case goes on and is reported
            // failed.
            QVERIFY(row >= 0);
            f->ClickCell(row, kStatusColumnTick);
        }
    }
    // Null when the page opened no batch dialog or one of another type.
    CIpsetMutilDlg* OpenSetIp()
    {
        f->ClickButton("setIpButton");
        return qobject_cast<CIpsetMutilDlg*>(f->Page().BatchDialog());
    }
    static void Type(CIpsetMutilDlg* dialog, CIpsetMutilDlg::AddressField field, const QString& text)
    {
        dialog->Address(field)->SetText(text);
    }
    // On the round mark, where a click chooses the button.
    static void ClickRadio(QRadioButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    static CPictureButton* Button(QWidget* dialog, const char* name)
    {
        return dialog->findChild<CPictureButton*>(name);
    }
    // Waits for the page's sender threads so that every request they make has been recorded before
    // it is read.
    std::vector<SentRequest> SentAfterSenders()
    {
        f->Page().WaitForSenders();
        return f->Link().Sent();
    }
    // Fires the dialog's timer until the counter reaches count.
    static void TickTo(CIpsetMutilDlg* dialog, int count)
    {
        // Stops at the first Fire that returns false, with the case marked failed.
        while (dialog->Counter() < count)
            QVERIFY(dialog->TickTimer()->Fire());
    }
    bool DialogGone()
    {
        // Pending deferred deletions are handled first, so a dialog closed with deleteLater is
        // really gone when the page is asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f->Page().BatchDialog() == nullptr;
    }

private slots:
    void initTestCase() { CStatusPageFixture::SetUpProgram(); }
    void init() { f = std::make_unique<CStatusPageFixture>(); }
    void cleanup() { f.reset(); }

    void severalDevicesGetTheRangeFormPrefilledFromTheFirstSelectedDevice()
    {
        ap_info_stu first = AddressedDevice(3, "10.0.0.3");
        SetAddress(first.config.ip_dns2, "10.0.0.252");
        ShowAndTick({AddressedDevice(1, "10.0.0.1"), first}, {1, 3});
        // Rows by address, highest first: device 3 is the first selected.
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        const QStringList shown{dialog->Address(CIpsetMutilDlg::kFieldBegin)->Text(),
                                dialog->Address(CIpsetMutilDlg::kFieldEnd)->Text(),
                                dialog->Address(CIpsetMutilDlg::kFieldMask)->Text(),
                                dialog->Address(CIpsetMutilDlg::kFieldGateway)->Text(),
                                dialog->Address(CIpsetMutilDlg::kFieldDns1)->Text(),
                                dialog->Address(CIpsetMutilDlg::kFieldDns2)->Text()};
        QCOMPARE(shown, QStringList({"10.0.0.3", "", "255.255.0.0", "10.0.0.254", "10.0.0.253", "10.0.0.252"}));
        QVERIFY(!dialog->Address(CIpsetMutilDlg::kFieldEnd)->isHidden());
        QCOMPARE(dialog->Label(CIpsetMutilDlg::kFieldBegin)->text(), LookupQText("IP_Address_Begin"));
        QVERIFY(dialog->Progress()->isHidden());
        const int beginY = dialog->Address(CIpsetMutilDlg::kFieldBegin)->y();
        const int endY = dialog->Address(CIpsetMutilDlg::kFieldEnd)->y();

        // Cancel sends nothing; the close button neither.
        Click(Button(dialog, "cancelButton"));
        QVERIFY(DialogGone());
        dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        Click(Button(dialog, "closeButton"));
        QVERIFY(DialogGone());
        QVERIFY(SentAfterSenders().empty());
        QVERIFY(f->Link().IpUpdates().empty());

        // One device: no end field, the begin field under the plain name, one row further down.
        f->ClickCell(1, kStatusColumnTick);
        dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        QCOMPARE(f->Page().Selection().size(), size_t(1));
        QVERIFY(dialog->Address(CIpsetMutilDlg::kFieldEnd)->isHidden());
        QVERIFY(dialog->Label(CIpsetMutilDlg::kFieldEnd)->isHidden());
        QCOMPARE(dialog->Label(CIpsetMutilDlg::kFieldBegin)->text(), LookupQText("IP_Address"));
        // The begin field moves one row, 33 pixels, down to where the end field sat, and its label
        // follows.
        QCOMPARE(dialog->Address(CIpsetMutilDlg::kFieldBegin)->y(), beginY + 33);
        QCOMPARE(dialog->Label(CIpsetMutilDlg::kFieldBegin)->y(), dialog->Address(CIpsetMutilDlg::kFieldBegin)->y());
        QVERIFY(std::abs(endY - (beginY + 33)) <= 1);
        Click(Button(dialog, "cancelButton"));
    }

    void aPendingFirstDeviceOpensTheFormWithZeros()
    {
        // The device is known only through the link as pending, with no stored IP block, so the
        // form shows zeros.
        f->Link().SetPending({PendingDevice(50, "10.0.1.50")});
        ShowAndTick({}, {50});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->Address(CIpsetMutilDlg::kFieldBegin)->Text(), QString("0.0.0.0"));
        QCOMPARE(dialog->Address(CIpsetMutilDlg::kFieldMask)->Text(), QString("0.0.0.0"));
        Click(Button(dialog, "cancelButton"));
    }

    void oneDeviceGetsTheBeginAddressWithTheSingleDeviceLogLine()
    {
        ShowAndTick(Devices(2), {2});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        // The end field takes no part, whatever it holds.
        Type(dialog, CIpsetMutilDlg::kFieldEnd, "1.2.3.0");
        Type(dialog, CIpsetMutilDlg::kFieldBegin, "10.0.9.9");
        const CLogMark log;
        Click(Button(dialog, "saveButton"));
        QVERIFY(CMessageBox::ShownBoxes().empty());
        const std::vector<SentRequest> sent = SentAfterSenders();
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].ip, std::string("10.0.0.2"));
        QCOMPARE(sent[0].mac, TestMacText(2));
        QCOMPARE(sent[0].msgType, kMsgIpSet);
        QVERIFY(sent[0].retransmit);
        // Mask, gateway and DNS 1 come from the prefill; DNS 2 goes out as zeros.
        QCOMPARE(sent[0].payload, IpPayload("10.0.9.9", "255.255.0.0", "10.0.0.254", "10.0.0.253"));
        QCOMPARE(f->Link().IpUpdates(),
                 (std::vector<std::array<std::string, 3>>{{TestMacText(2), "10.0.0.2", "10.0.9.9"}}));
        const std::string logged = log.Since();
        QVERIFY(logged.find("SendPacketMutilcast KAVRO_APIpSetRequest\r\n") != std::string::npos);
        // With a single device the log line carries no count.
        QVERIFY(logged.find("sendCount") == std::string::npos);
        Click(Button(dialog, "closeButton"));
    }

    void severalDevicesAreAddressedInGridOrderAcrossABoundary()
    {
        ShowAndTick(Devices(4), {1, 2, 4});
        // Rows: 10.0.0.4, 10.0.0.3, 10.0.0.2, 10.0.0.1.
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        Type(dialog, CIpsetMutilDlg::kFieldBegin, "192.168.1.254");
        Type(dialog, CIpsetMutilDlg::kFieldEnd, "192.168.2.10");
        Type(dialog, CIpsetMutilDlg::kFieldMask, "255.255.0.0");
        Type(dialog, CIpsetMutilDlg::kFieldGateway, "");
        Type(dialog, CIpsetMutilDlg::kFieldDns1, "");
        Type(dialog, CIpsetMutilDlg::kFieldDns2, "");
        const CLogMark log;
        Click(Button(dialog, "saveButton"));
        QVERIFY(CMessageBox::ShownBoxes().empty());
        QVERIFY(dialog->Saved());

        const std::vector<SentRequest> sent = SentAfterSenders();
        const std::vector<std::array<std::string, 3>> moves = f->Link().IpUpdates();
        const std::string from[] = {"10.0.0.4", "10.0.0.2", "10.0.0.1"};
        const int numbers[] = {4, 2, 1};
        const std::string to[] = {"192.168.1.254", "192.168.2.1", "192.168.2.2"};
        QCOMPARE(sent.size(), size_t(3));
        QCOMPARE(moves.size(), size_t(3));
        for (size_t i = 0; i < 3; ++i)
        {
            QCOMPARE(sent[i].ip, from[i]);
            QCOMPARE(sent[i].mac, TestMacText(numbers[i]));
            QCOMPARE(sent[i].payload, IpPayload(to[i], "255.255.0.0"));
            QCOMPARE(moves[i], (std::array<std::string, 3>{TestMacText(numbers[i]), from[i], to[i]}));
        }
        QVERIFY(log.Since().find("SendPacketMutilcast KAVRO_APIpSetReques sendCount:3") != std::string::npos);
        // The calls come in pairs: the move is announced before its request.
        const std::vector<std::string> calls = f->Link().Calls();
        const auto first = std::find(calls.begin(), calls.end(), "UpdateManageApIp");
        QVERIFY(first != calls.end() && first + 1 != calls.end());
        QCOMPARE(*(first + 1), std::string("SendPacketMutilcast"));
    }

    void theCountdownReleasesAndSearchesAndClosesAfterFourteenAndAHalfSeconds()
    {
        ShowAndTick(Devices(2), {1, 2});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        Type(dialog, CIpsetMutilDlg::kFieldEnd, "10.0.0.200");
        Type(dialog, CIpsetMutilDlg::kFieldBegin, "10.0.0.100");
        // Only the calls made from this save on are counted below.
        f->Link().ClearRecords();
        Click(Button(dialog, "saveButton"));
        QVERIFY(dialog->Saved());
        for (int field = CIpsetMutilDlg::kFieldBegin; field <= CIpsetMutilDlg::kFieldDns2; ++field)
            QVERIFY(!dialog->Address(CIpsetMutilDlg::AddressField(field))->isEnabled());
        QVERIFY(!Button(dialog, "saveButton")->isEnabled());
        QVERIFY(!Button(dialog, "cancelButton")->isEnabled());
        QVERIFY(Button(dialog, "closeButton")->isEnabled());
        QVERIFY(!dialog->Progress()->isHidden());
        QCOMPARE(dialog->Progress()->minimum(), 0);
        // 30 steps of 500 ms: the bar spans the 15 s of the countdown.
        QCOMPARE(dialog->Progress()->maximum(), 30);
        QCOMPARE(dialog->Progress()->value(), 0);
        QVERIFY(dialog->TickTimer()->IsActive());
        QCOMPARE(dialog->TickTimer()->Period(), 500);
        // The requests are out before the ticks start, so the counts compared in the loop change
        // only through the timer.
        SentAfterSenders();

        // Tick n (n × 0.5 s after Save) takes the counter to n + 1.
        std::vector<std::string> searchTicks;
        for (int tick = 1; tick <= 29; ++tick)
        {
            const int releases = f->Link().CallCount("ReleasePendingManageAp");
            const int broadcasts = f->Link().CallCount("SendPacketBroadcast");
            QVERIFY(dialog->TickTimer()->Fire());
            if (f->Link().CallCount("ReleasePendingManageAp") > releases)
                searchTicks.push_back("release " + std::to_string(tick));
            if (f->Link().CallCount("SendPacketBroadcast") > broadcasts)
                searchTicks.push_back("search " + std::to_string(tick));
            // Tick 29 closes the dialog, so its value is checked after the loop.
            if (tick < 29)
                QCOMPARE(dialog->Progress()->value(), tick + 1);
            if (tick == 28)
            {
                // Device 1 reports from its new address just before the last tick, so the refresh
                // after closing has something new to show.
                ap_info_stu moved = AddressedDevice(1, "10.0.0.100");
                f->Store({moved});
            }
        }
        // The release and the first search come at tick 17 (8.5 s), further searches at 23 (11.5
        // s) and 29 (14.5 s).
        QCOMPARE(searchTicks, (std::vector<std::string>{"release 17", "search 17", "search 23", "search 29"}));
        const std::vector<std::string> calls = f->Link().Calls();
        const auto release = std::find(calls.begin(), calls.end(), "ReleasePendingManageAp");
        QVERIFY(release != calls.end() && release + 1 != calls.end() && *(release + 1) == "SendPacketBroadcast");
        // The 29th tick (14.5 s) closes the dialog.
        QCOMPARE(dialog->Progress()->value(), 30);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(DialogGone());
        // By then the devices have reported from their new addresses: the page shows them.
        QVERIFY(f->Column(kStatusColumnIp).contains("10.0.0.100"));
    }

    void theCloseButtonStopsTheCountdownButNotTheSender()
    {
        ShowAndTick(Devices(3), {1, 2, 3});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        Type(dialog, CIpsetMutilDlg::kFieldEnd, "10.0.0.200");
        Type(dialog, CIpsetMutilDlg::kFieldBegin, "10.0.0.100");
        // Holds the link inside its first request, so the sender is still busy when the dialog
        // closes.
        f->Link().HoldSends(true);
        Click(Button(dialog, "saveButton"));
        QVERIFY(f->Link().WaitForSendsEntered(1)); // the sender is inside its first request
        // Counter 10 comes before tick 17, so no release or search has happened when Close is
        // clicked.
        TickTo(dialog, 10);
        Click(Button(dialog, "closeButton"));
        QVERIFY(!dialog->TickTimer()->IsActive());
        QVERIFY(DialogGone());
        f->Link().HoldSends(false);

        // Once released, the sender still sends to all three devices, but nothing releases or
        // searches since the countdown has stopped.
        QCOMPARE(SentAfterSenders().size(), size_t(3));
        QCOMPARE(f->Link().CallCount("SendPacketBroadcast"), 0);
        QCOMPARE(f->Link().CallCount("ReleasePendingManageAp"), 0);
    }

    void aFailingCheckKeepsTheDialogOpenWithTheInput_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("message");
        QTest::newRow("end equal to begin") << "10.0.0.50"
                                            << "10.0.0.50"
                                            << ""
                                            << "The ip address is invalid!";
        QTest::newRow("no end") << "10.0.0.50"
                                << ""
                                << ""
                                << "The ip address is invalid!";
        QTest::newRow("end is the gateway") << "10.0.0.50"
                                            << "10.0.0.254"
                                            << "10.0.0.254"
                                            << "The ip address and gateway address cannot be the same!";
        QTest::newRow("end in another subnet") << "10.0.0.50"
                                               << "10.1.0.60"
                                               << "10.0.0.254"
                                               << "Ip address and gateway address is not in the same subnet!";
    }

    void aFailingCheckKeepsTheDialogOpenWithTheInput()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, gateway);
        QFETCH(QString, message);
        ShowAndTick(Devices(2), {1, 2});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        Type(dialog, CIpsetMutilDlg::kFieldBegin, begin);
        Type(dialog, CIpsetMutilDlg::kFieldEnd, end);
        Type(dialog, CIpsetMutilDlg::kFieldMask, "255.255.255.0");
        Type(dialog, CIpsetMutilDlg::kFieldGateway, gateway);
        Click(Button(dialog, "saveButton"));
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].kind, CMessageBox::Kind::Plain);
        // The expected text is looked up the way the dialog looks up its own, so the check holds
        // in any language.
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, LookupQText(message));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->Saved());
        QVERIFY(!dialog->TickTimer()->IsActive());
        QVERIFY(Button(dialog, "saveButton")->isEnabled());
        QCOMPARE(dialog->Address(CIpsetMutilDlg::kFieldEnd)->Text(), end);
        QVERIFY(SentAfterSenders().empty());
    }

    void aRangeTooShortIsAnnouncedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<bool>("firstOnly");
        QTest::newRow("Cancel keeps the dialog") << false;
        QTest::newRow("OK addresses the first ones") << true;
    }

    void aRangeTooShortIsAnnouncedBeforeAnythingIsSent()
    {
        QFETCH(bool, firstOnly);
        ShowAndTick(Devices(3), {1, 2, 3});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        // 10.0.0.254 and 10.0.1.1 only: the .255 and .0 between them are skipped.
        Type(dialog, CIpsetMutilDlg::kFieldBegin, "10.0.0.254");
        Type(dialog, CIpsetMutilDlg::kFieldEnd, "10.0.1.1");
        Type(dialog, CIpsetMutilDlg::kFieldGateway, "");
        const CLogMark log;
        // The box shown on Save takes this queued answer.
        CMessageBox::SetNextAnswer(firstOnly ? QMessageBox::Ok : QMessageBox::Cancel);
        Click(Button(dialog, "saveButton"));

        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        const CMessageBox::Shown box = CMessageBox::ShownBoxes()[0];
        QCOMPARE(box.kind, CMessageBox::Kind::Confirmation);
        QCOMPARE(box.text, "3 devices are selected, but the range holds only 2 usable addresses.\n"
                           "Give addresses to the first 2 devices only?");
        const std::vector<SentRequest> sent = SentAfterSenders();
        if (!firstOnly)
        {
            QVERIFY(sent.empty());
            QVERIFY(f->Link().IpUpdates().empty());
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->Saved());
            QVERIFY(!dialog->TickTimer()->IsActive());
            QCOMPARE(dialog->Address(CIpsetMutilDlg::kFieldBegin)->Text(), QString("10.0.0.254"));
            QCOMPARE(dialog->Address(CIpsetMutilDlg::kFieldEnd)->Text(), QString("10.0.1.1"));
            QVERIFY(dialog->Address(CIpsetMutilDlg::kFieldBegin)->isEnabled());
            Click(Button(dialog, "cancelButton"));
            return;
        }
        // The first two rows get the two addresses; the third row's device gets nothing.
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[0].ip, std::string("10.0.0.3"));
        QCOMPARE(sent[0].payload[4], uint8_t(254));
        QCOMPARE(sent[1].ip, std::string("10.0.0.2"));
        // Bytes 3 and 4 both 1: the second row's device gets 10.0.1.1.
        QCOMPARE(sent[1].payload[3], uint8_t(1));
        QCOMPARE(sent[1].payload[4], uint8_t(1));
        QVERIFY(dialog->Saved());
        QVERIFY(log.Since().find("sendCount:2") != std::string::npos);
    }

    void anAddressHeldByADeviceOutsideTheSelectionIsNamedBeforeSending_data()
    {
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("Cancel keeps the dialog") << false;
        QTest::newRow("OK sends") << true;
    }

    void anAddressHeldByADeviceOutsideTheSelectionIsNamedBeforeSending()
    {
        QFETCH(bool, sendAnyway);
        ap_info_stu other = AddressedDevice(9, "10.0.0.21");
        other.config.ap_name.Assign("barn roof");
        std::vector<ap_info_stu> devices = Devices(3);
        devices.push_back(other);
        // Device 3 already sits at an address of the range, but it is one of those that move.
        devices[2] = AddressedDevice(3, "10.0.0.22");
        ShowAndTick(devices, {1, 2, 3});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        Type(dialog, CIpsetMutilDlg::kFieldBegin, "10.0.0.20");
        Type(dialog, CIpsetMutilDlg::kFieldEnd, "10.0.0.30");
        CMessageBox::SetNextAnswer(sendAnyway ? QMessageBox::Ok : QMessageBox::Cancel);
        Click(Button(dialog, "saveButton"));

        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        const CMessageBox::Shown box = CMessageBox::ShownBoxes()[0];
        QCOMPARE(box.kind, CMessageBox::Kind::Confirmation);
        QCOMPARE(box.text, "The address 10.0.0.21 is already used by " + QString::fromStdString(TestMacText(9)) +
                               " (barn roof), which is not selected.\nSend the addresses anyway?");
        const std::vector<SentRequest> sent = SentAfterSenders();
        if (!sendAnyway)
        {
            QVERIFY(sent.empty());
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->Saved());
            QCOMPARE(dialog->Address(CIpsetMutilDlg::kFieldBegin)->Text(), QString("10.0.0.20"));
            Click(Button(dialog, "cancelButton"));
            return;
        }
        QCOMPARE(sent.size(), size_t(3));
        QVERIFY(dialog->Saved());
    }

    void bothQuestionsComeInTurnAndACancelOfTheSecondSendsNothing()
    {
        std::vector<ap_info_stu> devices = Devices(3);
        devices.push_back(AddressedDevice(9, "10.0.0.254"));
        ShowAndTick(devices, {1, 2, 3});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        Type(dialog, CIpsetMutilDlg::kFieldBegin, "10.0.0.254");
        Type(dialog, CIpsetMutilDlg::kFieldEnd, "10.0.1.1");
        Type(dialog, CIpsetMutilDlg::kFieldGateway, "");
        // Answers are queued in order: OK for the range question, Cancel for the address question.
        CMessageBox::SetNextAnswer(QMessageBox::Ok);
        CMessageBox::SetNextAnswer(QMessageBox::Cancel);
        Click(Button(dialog, "saveButton"));
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(2));
        QVERIFY(CMessageBox::ShownBoxes()[0].text.startsWith("3 devices are selected"));
        QVERIFY(CMessageBox::ShownBoxes()[1].text.startsWith("The address 10.0.0.254 is already used by"));
        QVERIFY(SentAfterSenders().empty());
        QVERIFY(!dialog->Saved());
        Click(Button(dialog, "cancelButton"));
    }

    void theSwitchDialogsOpenWithTheFirstDevicesStateAndSendTheirBlock_data()
    {
        QTest::addColumn<bool>("bridge");
        QTest::addColumn<int>("storedFlag");
        QTest::addColumn<bool>("choose");
        QTest::newRow("bridge on, Disable_off") << true << 1 << false;
        // storedFlag is the first row's state the dialog opens with; choose is the state the user
        // finally picks.
        QTest::newRow("bridge off, Enable") << true << 0 << true;
        QTest::newRow("Slotra off, Enable") << false << 0 << true;
        QTest::newRow("Slotra on, Disable_off") << false << 1 << false;
    }

    void theSwitchDialogsOpenWithTheFirstDevicesStateAndSendTheirBlock()
    {
        QFETCH(bool, bridge);
        QFETCH(int, storedFlag);
        QFETCH(bool, choose);
        std::vector<ap_info_stu> devices = Devices(3);
        for (ap_info_stu& device : devices)
        {
            device.ap_type = 6; // has both switches
            // Every other device gets the opposite flag, so only the first row's device can have
            // set the initial choice.
            device.config.bridge_transparent = static_cast<uint8_t>(1 - storedFlag);
            device.config.tdmaEn = static_cast<uint8_t>(1 - storedFlag);
        }
        // The first row (the highest address) decides the choice the dialog opens with.
        devices[2].config.bridge_transparent = static_cast<uint8_t>(storedFlag);
        devices[2].config.tdmaEn = static_cast<uint8_t>(storedFlag);
        ShowAndTick(devices, {1, 3});
        f->ClickButton(bridge ? "setBridgeButton" : "slotraButton");
        auto* dialog = qobject_cast<CSwitchMultiDlg*>(f->Page().BatchDialog());
        QVERIFY(dialog != nullptr);
        QVERIFY(bridge ? qobject_cast<CBridgeSetMultiDlg*>(dialog) != nullptr
                       : qobject_cast<CSlotraenSetMultiDlg*>(dialog) != nullptr);
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->findChild<QLabel*>("titleText")->text(), LookupQText(bridge ? "Set Bridge" : "Slotra"));
        QCOMPARE(dialog->EnableButton()->isChecked(), storedFlag != 0);
        QCOMPARE(dialog->DisableButton()->isChecked(), storedFlag == 0);

        // Choosing one clears the other.
        ClickRadio(choose ? dialog->DisableButton() : dialog->EnableButton());
        QCOMPARE(dialog->EnableButton()->isChecked(), !choose);
        ClickRadio(choose ? dialog->EnableButton() : dialog->DisableButton());
        QCOMPARE(dialog->EnableButton()->isChecked(), choose);
        QCOMPARE(dialog->DisableButton()->isChecked(), !choose);
        const CLogMark log;
        Click(dialog->findChild<CPictureButton*>("saveButton"));
        QVERIFY(DialogGone());

        const std::vector<SentRequest> sent = SentAfterSenders();
        std::vector<uint8_t> block(14, 0);
        // A 14-byte block: byte 0 carries the bridge switch, byte 1 the Slotra switch, 1 meaning
        // enable.
        block[bridge ? 0 : 1] = choose ? 1 : 0;
        QCOMPARE(sent.size(), size_t(2));
        const std::string ips[] = {"10.0.0.3", "10.0.0.1"};
        for (size_t i = 0; i < sent.size(); ++i)
        {
            QCOMPARE(sent[i].ip, ips[i]);
            QCOMPARE(sent[i].msgType, bridge ? kMsgTransparentBridge : kMsgTdma);
            QCOMPARE(sent[i].payload, block);
            QVERIFY(sent[i].retransmit);
        }
        const std::string line = bridge ? "SendPacketMutilcast KAVRO_APTransparentBridgeRequest data_len:14, count:2)"
                                        : "SendPacketMutilcast KAVRO_APTdMaenRequest data_len:14, count:2";
        QVERIFY2(log.Since().find(line) != std::string::npos, log.Since().c_str());

        // The page reads the store again 2 s after the last request.
        QTRY_VERIFY(f->PageTimer(2000)->IsActive());
        QCOMPARE(f->PageTimer(2000)->Period(), 2000);
        // A name changed in the store shows up only if the timer's refresh reads the store again.
        devices[0].config.ap_name.Assign("reported anew");
        f->Store({devices[0]});
        QVERIFY(f->PageTimer(2000)->Fire());
        // Fires once: the timer is no longer active afterwards.
        QVERIFY(!f->PageTimer(2000)->IsActive());
        QVERIFY(f->Column(kStatusColumnLocation).contains("reported anew"));
    }

    void theSwitchDialogsSendNothingOnCancelOrClose()
    {
        std::vector<ap_info_stu> devices = Devices(2);
        for (ap_info_stu& device : devices)
            device.ap_type = 6;
        ShowAndTick(devices, {1, 2});
        // All four dialog and closer pairs, each dialog opened afresh.
        for (const char* button : {"setBridgeButton", "slotraButton"})
            for (const char* closer : {"cancelButton", "closeButton"})
            {
                f->ClickButton(button);
                QWidget* dialog = f->Page().BatchDialog();
                QVERIFY(dialog != nullptr);
                Click(dialog->findChild<CPictureButton*>(closer));
                QVERIFY(DialogGone());
            }
        QVERIFY(SentAfterSenders().empty());
        QVERIFY(!f->PageTimer(2000)->IsActive());
    }

    void screenshotsOfTheThreeDialogs()
    {
        std::vector<ap_info_stu> devices = Devices(3);
        for (ap_info_stu& device : devices)
        {
            device.ap_type = 6;
            device.config.bridge_transparent = 1;
        }
        ShowAndTick(devices, {1, 2, 3});
        CIpsetMutilDlg* dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        Type(dialog, CIpsetMutilDlg::kFieldEnd, "10.0.0.60");
        SaveScreenshot(dialog, "batch_ip_dialog");
        Click(Button(dialog, "saveButton"));
        // Counter 18 is just past tick 17, the release and first search, with the bar partly
        // filled.
        TickTo(dialog, 18);
        SaveScreenshot(dialog, "batch_ip_dialog_waiting");
        Click(Button(dialog, "closeButton"));
        QVERIFY(DialogGone());

        // The refresh after the countdown cleared the ticks.
        QVERIFY(f->Grid().Model()->TickedRows().empty());
        // Row 0 alone ticked gives the one-device form.
        f->ClickCell(0, kStatusColumnTick);
        dialog = OpenSetIp();
        QVERIFY(dialog != nullptr);
        SaveScreenshot(dialog, "batch_ip_dialog_one_device");
        Click(Button(dialog, "cancelButton"));
        QVERIFY(DialogGone());

        // Rows 0 and 1 ticked for the two switch dialogs.
        f->ClickCell(1, kStatusColumnTick);
        for (const char* button : {"setBridgeButton", "slotraButton"})
        {
            f->ClickButton(button);
            QWidget* switchDialog = f->Page().BatchDialog();
            QVERIFY(switchDialog != nullptr);
            SaveScreenshot(switchDialog, button == std::string("setBridgeButton") ? "bridge_set_multi_dialog"
                                                                                  : "slotra_set_multi_dialog");
            Click(switchDialog->findChild<CPictureButton*>("cancelButton"));
            QVERIFY(DialogGone());
        }
        SaveScreenshot(&f->Window(), "status_page_with_batch_selection");
    }
};

// QTEST_MAIN builds main; the moc file is included because the Q_OBJECT class is declared in this
// source file.
QTEST_MAIN(BatchOperationsTest)
#include "batch_operations_test.moc"
