// The VLAN and scheduled reboot tabs of the configuration dialog: the fields each model shows, who may
// edit them, the enable and "Everyday" boxes, digits-only fields, the checks on Save (also of a VLAN
// tab that cannot be opened) and the requests they send.
#include <cstring>

#include <QCheckBox>
#include <QtTest>

#include "common/wireless_record.h"
#include "pages/ip_set_dlg.h"
#include "pages/management_config_dlg.h"
#include "pages/management_dlg.h"
#include "pages/time_reboot_dlg.h"
#include "pages/vlan_dlg.h"
#include "pages/wait_dlg.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "protocol/model_table.h"
#include "support/gui_test_support.h"
#include "support/management_page_fixture.h"
#include "support/status_page_fixture.h"
#include "ui/edit_field.h"
#include "ui/ip_address_field.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/static_text.h"
#include "ui/tab_pages.h"
#include "ui/text_bridge.h"

namespace
{

// Work-mode value the VLAN tests write into config.work_mode for an access point. The rows below
// expect a port-rich model in this mode to keep its VLAN editable.
constexpr int kWorkModeAp = 1;
// Work-mode value for a station. With it a port-rich model's VLAN inputs open disabled, while a
// DFS model's stay editable.
constexpr int kWorkModeStation = 0;

// The reference-to-array parameter makes the compiler reject any field that is not four bytes
// long. The text is converted by IpTextToBytes, and its bytes are copied into the field in order.
void SetAddress(uint8_t (&field)[4], const std::string& text)
{
    const Ipv4Bytes bytes = IpTextToBytes(text);
    std::copy(bytes.begin(), bytes.end(), field);
}

// A device of the model with VLAN off and identifiers 1 to 6, and an enabled Sunday reboot at 04:05.
ap_info_stu Device(int apType, int workMode = kWorkModeAp)
{
    ap_info_stu device = TestDevice(1, "10.0.0.1");
    // The DFS flag comes from IsDfsType, so a DFS model such as 14 gets the 5 GHz wireless block
    // that matches its type.
    SetWirelessBlock(device, apType, IsDfsType(apType));
    ap_config_info& c = device.config;
    c.ap_type = static_cast<uint16_t>(apType);
    c.work_mode = static_cast<uint8_t>(workMode);
    c.ip_mode = 1;
    SetAddress(c.ip_mask, "255.255.255.0");
    SetAddress(c.ip_gateway, "10.0.0.254");
    // Each identifier gets its own value from 1 to 6, so a field's text shows which record member
    // filled it. PVID shows "1" and LAN4 shows "6", as vlanFieldsShownAndLabelledByModel checks.
    c.vlan_pvid = 1;
    c.vlan_id = 2;
    c.vlan_id_wlan = 3;
    c.vlan_id_lan = 4;
    c.vlan_id_lan3 = 5;
    c.vlan_id_lan4 = 6;
    c.restart_en = 1;
    // Day mask with only the top bit set, which the tab shows as Sunday (DayBox(6)). Monday is bit
    // 1: clearing it from the all-days mask 0xFE leaves 0xFC.
    c.restart_type = 0x80;
    // Minutes after midnight: 4 * 60 + 5 = 245. That is the byte a disabled save sends back
    // unchanged.
    c.restart_time = 4 * 60 + 5;
    return device;
}

// Wraps the sent payload so QCOMPARE prints and compares both sides as byte arrays.
QByteArray Bytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Builds an expected payload from ints. Each value is narrowed to char, so values like 0xFE fit
// one byte.
QByteArray ByteList(std::initializer_list<int> bytes)
{
    QByteArray result;
    for (int byte : bytes)
        result.append(static_cast<char>(byte));
    return result;
}

// A user's click on a check box (its clicked signal, unlike setChecked).
void Toggle(QCheckBox* box)
{
    // Clicks 6 pixels from the left edge at half the height, meant to land on the indicator. The
    // press therefore goes through the box's mouse handling, and slots connected to clicked run.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The labels of the fields the tab shows, top to bottom; a label that does not show or hide with its
// field is marked.
QStringList ShownFields(CVlanDlg* tab)
{
    QStringList shown;
    // Walks the fields in a fixed order, so the result lines up with the label lists in the data
    // rows.
    for (VlanField field :
         {VlanField::Pvid, VlanField::Manage, VlanField::Wlan, VlanField::Lan2, VlanField::Lan3, VlanField::Lan4})
    {
        // isVisibleTo(tab) judges visibility relative to the tab itself, so the result does not
        // depend on the dialog's window being on screen.
        const bool visible = tab->Field(field)->isVisibleTo(tab);
        // A label shown without its field, or a field without its label, adds a marker instead of
        // a label, so QCOMPARE fails and shows where.
        if (visible != tab->Label(field)->isVisibleTo(tab))
            shown << "label apart from its field";
        else if (visible)
            shown << tab->Label(field)->text();
    }
    return shown;
}

} // namespace

class VlanRebootTabsTest : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test in init and dropped in cleanup, so the stored rows and the recorded
    // requests never carry over between tests.
    std::unique_ptr<CManagementPageFixture> f;

    // Stores the single device, shows the page, and opens the dialog for row 0, then switches to
    // the wanted tab. A null dialog is returned unchanged, and the callers check for it.
    CManagementConfigDlg* Open(const ap_info_stu& device, int tab)
    {
        f->Store({device});
        f->ShowFirstTime();
        CManagementConfigDlg* dialog = f->OpenDialog(0);
        if (dialog != nullptr)
            Click(dialog->Tabs()->TabButton(tab));
        return dialog;
    }
    void Save(CManagementConfigDlg* dialog)
    {
        // Clears the recorded boxes first, so ShownBoxes holds only what this save showed.
        // reportedValuesOutOfRangeOpenWholeAndFailTheirChecks depends on this for its second save.
        CMessageBox::ClearShownBoxes();
        Click(dialog->findChild<CPictureButton*>("saveButton"));
    }
    std::vector<SentRequest> Sent()
    {
        // Waits for the page's senders to finish, so every request a save started is in the link's
        // record before it is read.
        f->Page().WaitForSenders();
        return f->Link().Sent();
    }

private slots:
    // Program-wide setup, done once before any test of this class.
    void initTestCase() { CStatusPageFixture::SetUpProgram(); }
    void init() { f = std::make_unique<CManagementPageFixture>(); }
    void cleanup() { f.reset(); }

    // Models 10 and 269 show all six fields. Model 11 shows four, with the LAN2 field labelled
    // "LAN". DFS model 14 shows three. Model 1 shows no PVID.
    void vlanFieldsShownAndLabelledByModel_data()
    {
        QTest::addColumn<int>("apType");
        QTest::addColumn<QStringList>("shown");
        QTest::addRow("port-rich 10") << 10 << QStringList{"PVID", "Manage VLAN", "WLAN", "LAN2", "LAN3", "LAN4"};
        QTest::addRow("port-rich 269") << 269 << QStringList{"PVID", "Manage VLAN", "WLAN", "LAN2", "LAN3", "LAN4"};
        QTest::addRow("single-LAN 11") << 11 << QStringList{"PVID", "Manage VLAN", "WLAN", "LAN"};
        QTest::addRow("DFS 14") << 14 << QStringList{"PVID", "Manage VLAN", "WLAN"};
        QTest::addRow("ordinary 1") << 1 << QStringList{"Manage VLAN", "WLAN"};
    }

    void vlanFieldsShownAndLabelledByModel()
    {
        QFETCH(int, apType);
        QFETCH(QStringList, shown);
        CManagementConfigDlg* dialog = Open(Device(apType), CManagementConfigDlg::kTabVlan);
        QVERIFY(dialog != nullptr);
        CVlanDlg* tab = dialog->VlanTab();
        QVERIFY(tab->isVisible());
        // The widgets show translated labels, so each key is run through LookupQText before
        // comparing.
        for (QString& key : shown)
            key = LookupQText(key);
        QCOMPARE(ShownFields(tab), shown);
        QCOMPARE(tab->Field(VlanField::Pvid)->text(), QString("1"));
        QCOMPARE(tab->Field(VlanField::Lan4)->text(), QString("6"));
        // VLAN off: the fields wait for the enable box.
        QVERIFY(!tab->EnableBox()->isChecked());
        QVERIFY(tab->EnableBox()->isEnabled());
        QVERIFY(!tab->Field(VlanField::Manage)->isEnabled());
        // A real click is needed: the enable box opens the fields through its clicked signal, and
        // a second click closes them again.
        Toggle(tab->EnableBox());
        QVERIFY(tab->EnableBox()->isChecked());
        QVERIFY(tab->Field(VlanField::Manage)->isEnabled());
        QVERIFY(tab->Field(VlanField::Pvid)->isEnabled());
        Toggle(tab->EnableBox());
        QVERIFY(!tab->Field(VlanField::Wlan)->isEnabled());
    }

    void onlyAnAccessPointOrADfsModelMayChangeItsVlan_data()
    {
        QTest::addColumn<int>("apType");
        QTest::addColumn<int>("workMode");
        QTest::addColumn<bool>("editable");
        // A DFS model keeps its VLAN editable even as a station; a port-rich model is editable
        // only as an access point.
        QTest::addRow("DFS 14 as a station") << 14 << kWorkModeStation << true;
        QTest::addRow("port-rich 10 as a station") << 10 << kWorkModeStation << false;
        QTest::addRow("port-rich 10 as an access point") << 10 << kWorkModeAp << true;
    }

    void onlyAnAccessPointOrADfsModelMayChangeItsVlan()
    {
        QFETCH(int, apType);
        QFETCH(int, workMode);
        QFETCH(bool, editable);
        ap_info_stu device = Device(apType, workMode);
        // VLAN is on, so any input left disabled comes from the model and work mode, not from the
        // enable box.
        device.config.vlan_en = 1;
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabVlan);
        QVERIFY(dialog != nullptr);
        CVlanDlg* tab = dialog->VlanTab();
        QVERIFY(tab->EnableBox()->isChecked());
        QCOMPARE(tab->EnableBox()->isEnabled(), editable);
        // Only these three fields are checked, because every model in the rows shows them.
        for (VlanField field : {VlanField::Pvid, VlanField::Manage, VlanField::Wlan})
            QCOMPARE(tab->Field(field)->isEnabled(), editable);
    }

    void numberFieldsTakeDigitsOnly()
    {
        ap_info_stu device = Device(10);
        device.config.vlan_en = 1;
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabVlan);
        QVERIFY(dialog != nullptr);
        CEditField* manage = dialog->VlanTab()->Field(VlanField::Manage);
        manage->clear();
        // Letters, '-' and the space are dropped, leaving the digits 4, 0, 9, 4, 5, 6. Only
        // "40945" remains, so the sixth digit is refused as well.
        QTest::keyClicks(manage, "4a0-9 456");
        QCOMPARE(manage->text(), QString("40945"));

        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabReboot));
        CEditField* hour = dialog->TimeRebootTab()->HourField();
        hour->clear();
        // The hour field drops 'x', ':' and '-' and keeps "2345". The hour range is checked only
        // on Save.
        QTest::keyClicks(hour, "x2:3-45");
        QCOMPARE(hour->text(), QString("2345"));
    }

    void reportedValuesOutOfRangeOpenWholeAndFailTheirChecks()
    {
        // A field too short for what the device reports would cut 10000 to a valid 1000.
        ap_info_stu device = Device(1);
        device.config.vlan_en = 1;
        // 10000 is above the largest accepted value, 4094, but must still appear in full.
        device.config.vlan_id = 10000;
        device.config.restart_time = 6000; // hour 100
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabVlan);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->VlanTab()->Field(VlanField::Manage)->text(), QString("10000"));
        // 6000 minutes / 60 gives hour "100", with minute 0.
        QCOMPARE(dialog->TimeRebootTab()->HourField()->text(), QString("100"));
        // Each save shows one box. The VLAN check comes first, and the reboot time is reported
        // only once the VLAN value passes.
        Save(dialog);
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, QString("VLAN range:1-4094"));
        dialog->VlanTab()->Field(VlanField::Manage)->setText("10");
        Save(dialog);
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, QString("The time is error!"));
        QVERIFY(Sent().empty());
    }

    void aVlanSaveSendsTheModelsRequest()
    {
        ap_info_stu device = Device(10);
        // With bridge_transparent set, the expected payload below is the one for this record.
        device.config.bridge_transparent = 1;
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabVlan);
        QVERIFY(dialog != nullptr);
        CVlanDlg* tab = dialog->VlanTab();
        // The record has VLAN off, so the click turns it on and opens the fields that are edited
        // next.
        Toggle(tab->EnableBox());
        tab->Field(VlanField::Manage)->setText("100");
        tab->Field(VlanField::Lan4)->setText("4094");
        Save(dialog);
        QVERIFY(CMessageBox::ShownBoxes().empty());

        CWaitDlg* wait = dialog->WaitWindow();
        QVERIFY(wait != nullptr);
        // A VLAN save opens a 60-second wait window that does not search for the device
        // afterwards.
        QCOMPARE(wait->Seconds(), 60);
        QVERIFY(!wait->Searches());
        const std::vector<SentRequest> sent = Sent();
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].msgType, kMsgVlan);
        // 24 bytes. A one-byte value such as 100 is sent after a zero byte. 4094 is 0x0FFE and is
        // sent low byte first, as 0xFE, 0x0F.
        QCOMPARE(Bytes(sent[0].payload), ByteList({1, 0, 100, 0, 3, 0, 4,    0,    0, 0, // first part
                                                   1, 0, 1,   0, 5, 0, 0xFE, 0x0F, 0, 0, 0, 0, 0, 0}));
    }

    void anAddressAndAVlanChangeGoTogether()
    {
        CManagementConfigDlg* dialog = Open(Device(11), CManagementConfigDlg::kTabIp);
        QVERIFY(dialog != nullptr);
        dialog->IpTab()->Address(CIPSetDlg::kFieldIp)->SetText("10.0.0.77");
        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabVlan));
        // Model 11 has VLAN off in the record, so this click is the VLAN change saved together
        // with the new address.
        Toggle(dialog->VlanTab()->EnableBox());
        Save(dialog);
        QVERIFY(CMessageBox::ShownBoxes().empty());

        CWaitDlg* wait = dialog->WaitWindow();
        QVERIFY(wait != nullptr);
        QCOMPARE(wait->Seconds(), 60);
        QVERIFY(!wait->Searches());
        const std::vector<SentRequest> sent = Sent();
        // Two requests, VLAN before the address change. The link calls show the managed address
        // being updated between the two multicast sends.
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[0].msgType, kMsgVlan);
        QCOMPARE(sent[0].payload.size(), size_t(24));
        // Model 11 has 1 at byte 8, where the model-10 payload above has 0.
        QCOMPARE(sent[0].payload[8], uint8_t(1));
        QCOMPARE(sent[1].msgType, kMsgIpSet);
        QCOMPARE(sent[1].payload[21], uint8_t(0));
        QCOMPARE(f->Link().Calls(),
                 std::vector<std::string>({"SendPacketMutilcast", "UpdateManageApIp", "SendPacketMutilcast"}));
    }

    void aFailedVlanCheckShowsTheFieldsNameAndFocusesIt()
    {
        ap_info_stu device = Device(11);
        device.config.vlan_en = 1;
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabVlan);
        QVERIFY(dialog != nullptr);
        CVlanDlg* tab = dialog->VlanTab();
        // Emptying a field fails its range check. The tab is then left, so the save has to bring
        // it back.
        tab->Field(VlanField::Lan2)->clear();
        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabWireless));
        Save(dialog);
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        // The message uses the model's own label, "LAN" for model 11, rather than "LAN2".
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, QString("LAN range:1-4094"));
        QCOMPARE(int(CMessageBox::ShownBoxes()[0].kind), int(CMessageBox::Kind::Warning));
        QCOMPARE(dialog->Tabs()->CurrentTab(), int(CManagementConfigDlg::kTabVlan));
        // Focus goes to the failing field, and the dialog stays open with nothing sent.
        QVERIFY(dialog->focusWidget() == tab->Field(VlanField::Lan2));
        QVERIFY(dialog->isVisible());
        QVERIFY(Sent().empty());
    }

    void aVlanTabThatCannotOpenStillChecksItsRecord()
    {
        ap_info_stu device = Device(12);
        device.config.vlan_en = 1;
        // 0 is below the range 1–4094, so the record itself fails its check.
        device.config.vlan_id = 0; // as the device reports it
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabIp);
        QVERIFY(dialog != nullptr);
        // Model 12's VLAN tab button is disabled, but Save still checks the VLAN values taken from
        // the record.
        QVERIFY(!dialog->Tabs()->TabButton(CManagementConfigDlg::kTabVlan)->isEnabled());
        // A changed name gives the save something to send, so the record's VLAN check is what
        // stops it.
        dialog->IpTab()->NameField()->setText("renamed");
        Save(dialog);
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, QString("VLAN range:1-4094"));
        // The current tab is not switched, because the failing VLAN tab cannot be opened.
        QCOMPARE(dialog->Tabs()->CurrentTab(), int(CManagementConfigDlg::kTabIp)); // its tab stays closed
        QVERIFY(dialog->isVisible());
        QVERIFY(Sent().empty());
    }

    void aScheduleOfAllDaysOpensWithEverydayAndSavesWhatIsLeft()
    {
        ap_info_stu device = Device(1);
        // 0xFE sets bits 1 to 7, all seven days, so Everyday opens checked.
        device.config.restart_type = 0xFE;
        // 210 minutes is 3:30, so the hour shows "3" and the minute "30".
        device.config.restart_time = 210;
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabReboot);
        QVERIFY(dialog != nullptr);
        CTimeRebootDlg* tab = dialog->TimeRebootTab();
        QVERIFY(tab->isVisible());
        QVERIFY(tab->EnableBox()->isChecked());
        QCOMPARE(tab->HourField()->text(), QString("3"));
        QCOMPARE(tab->MinuteField()->text(), QString("30"));
        QVERIFY(tab->EverydayBox()->isChecked());
        for (size_t day = 0; day < kRebootDayCount; ++day)
            QVERIFY(tab->DayBox(day)->isChecked() && tab->DayBox(day)->isEnabled());

        // Clearing Monday does not uncheck Everyday, and the save sends the remaining days: 0xFE
        // without bit 1 is 0xFC.
        Toggle(tab->DayBox(0)); // Monday
        QVERIFY(tab->EverydayBox()->isChecked());
        Save(dialog);
        QVERIFY(CMessageBox::ShownBoxes().empty());
        const std::vector<SentRequest> sent = Sent();
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].msgType, kMsgRebootSchedule);
        // Enable flag, day mask, then the 16-bit time low byte first. 210 fits in the low byte.
        QCOMPARE(Bytes(sent[0].payload), ByteList({1, 0xFC, 210, 0}));
        // A reboot-schedule save opens no wait window.
        QVERIFY(dialog->WaitWindow() == nullptr);
    }

    void everydayAndTheEnableBox()
    {
        ap_info_stu device = Device(1);
        device.config.restart_en = 0;
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabReboot);
        QVERIFY(dialog != nullptr);
        CTimeRebootDlg* tab = dialog->TimeRebootTab();
        // True only if the hour, the minute, Everyday and all seven day boxes have the given
        // enabled state.
        const auto all = [tab](bool enabled)
        {
            bool same = tab->HourField()->isEnabled() == enabled && tab->MinuteField()->isEnabled() == enabled &&
                        tab->EverydayBox()->isEnabled() == enabled;
            for (size_t day = 0; day < kRebootDayCount; ++day)
                same = same && tab->DayBox(day)->isEnabled() == enabled;
            return same;
        };
        QVERIFY(!tab->EnableBox()->isChecked());
        QVERIFY(all(false));
        // The record's days are still shown while the schedule is disabled.
        QVERIFY(tab->DayBox(6)->isChecked()); // the record's Sunday shows while disabled

        Toggle(tab->EnableBox());
        QVERIFY(all(true));
        // Everyday checks every day box and disables them.
        Toggle(tab->EverydayBox());
        for (size_t day = 0; day < kRebootDayCount; ++day)
            QVERIFY(tab->DayBox(day)->isChecked() && !tab->DayBox(day)->isEnabled());
        tab->HourField()->setText("23");
        tab->MinuteField()->setText("59");
        Save(dialog);
        QVERIFY(CMessageBox::ShownBoxes().empty());
        std::vector<SentRequest> sent = Sent();
        QCOMPARE(sent.size(), size_t(1));
        // 23 * 60 + 59 = 1439 = 0x059F, sent low byte first as 0x9F, 0x05, after the all-days mask
        // 0xFE.
        QCOMPARE(Bytes(sent[0].payload), ByteList({1, 0xFE, 0x9F, 0x05}));
    }

    void aScheduleCheckStopsTheSave_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<bool>("monday");
        QTest::addColumn<QString>("message");
        // Hours 0–23 and minutes 0–59 pass. 24 and 60 fail with the same message.
        QTest::addRow("hour 24") << "24"
                                 << "0" << true << "The time is error!";
        QTest::addRow("minute 60") << "1"
                                   << "60" << true << "The time is error!";
        // With the hour also out of range, the empty minute is what gets reported, so emptiness is
        // checked before range.
        QTest::addRow("empty minute first") << "24"
                                            << "" << true << "The time can not be empty!";
        QTest::addRow("no day") << "3"
                                << "30" << false << "Please selectting the day that you want to reboot!";
    }

    void aScheduleCheckStopsTheSave()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(bool, monday);
        QFETCH(QString, message);
        ap_info_stu device = Device(1);
        // No day is set in the record, so only the Monday toggle supplies one.
        device.config.restart_type = 0;
        CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabReboot);
        QVERIFY(dialog != nullptr);
        CTimeRebootDlg* tab = dialog->TimeRebootTab();
        tab->HourField()->setText(hour);
        tab->MinuteField()->setText(minute);
        if (monday)
            Toggle(tab->DayBox(0));
        Save(dialog);
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, message);
        QCOMPARE(int(CMessageBox::ShownBoxes()[0].kind), int(CMessageBox::Kind::Warning));
        QCOMPARE(dialog->Tabs()->CurrentTab(), int(CManagementConfigDlg::kTabReboot));
        // The rejected text stays in the field, and the reboot tab stays current.
        QCOMPARE(tab->HourField()->text(), hour);
        QVERIFY(Sent().empty());
    }

    void disablingTheScheduleKeepsItsDaysAndTime()
    {
        CManagementConfigDlg* dialog = Open(Device(1), CManagementConfigDlg::kTabReboot);
        QVERIFY(dialog != nullptr);
        CTimeRebootDlg* tab = dialog->TimeRebootTab();
        // The hour is emptied, but the disabled schedule skips every check.
        tab->HourField()->setText("");
        Toggle(tab->EnableBox());
        Save(dialog);
        QVERIFY(CMessageBox::ShownBoxes().empty());
        const std::vector<SentRequest> sent = Sent();
        QCOMPARE(sent.size(), size_t(1));
        // The payload keeps the record's day mask 0x80 and time 245 (4:05), not the emptied field,
        // with the enable byte 0.
        QCOMPARE(Bytes(sent[0].payload), ByteList({0, 0x80, 245, 0}));
    }

    void screenshots()
    {
        struct Shot
        {
            int apType;
            const char* name;
        };
        // Each model needs a fresh fixture, because Open stores one device and opens row 0.
        for (const Shot shot : {Shot{10, "port_rich"}, Shot{11, "single_lan"}, Shot{14, "dfs"}, Shot{1, "ordinary"}})
        {
            ap_info_stu device = Device(shot.apType);
            device.config.vlan_en = shot.apType != 1;
            // Model 11 gets all days (0xFE). The other models get two day bits (0x22), so both
            // Everyday states are pictured.
            device.config.restart_type = shot.apType == 11 ? 0xFE : 0x22;
            device.config.restart_en = shot.apType != 14;
            f = std::make_unique<CManagementPageFixture>();
            CManagementConfigDlg* dialog = Open(device, CManagementConfigDlg::kTabVlan);
            QVERIFY(dialog != nullptr);
            SaveScreenshot(dialog, QString("vlan_tab_%1").arg(shot.name));
            Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabReboot));
            SaveScreenshot(dialog, QString("time_reboot_tab_%1").arg(shot.name));
        }
        // A station of a port-rich model: the tab shows, disabled.
        f = std::make_unique<CManagementPageFixture>();
        CManagementConfigDlg* dialog = Open(Device(10, kWorkModeStation), CManagementConfigDlg::kTabVlan);
        QVERIFY(dialog != nullptr);
        SaveScreenshot(dialog, "vlan_tab_port_rich_station");
    }
};

// Generates main, which runs every private slot of the class as a test.
QTEST_MAIN(VlanRebootTabsTest)
#include "vlan_reboot_tabs_test.moc"
