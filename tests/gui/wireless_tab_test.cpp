// The wireless tab of the configuration dialog: what it shows of the record, what a work mode leaves
// open, how the lists follow a choice, the security controls of each mode with the keys kept while
// switching, and a save that sends what the core builds for the same change.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QtTest>

#include "common/wireless_record.h"
#include "pages/management_config_dlg.h"
#include "pages/management_dlg.h"
#include "pages/wep_dlg.h"
#include "pages/wireless_set_dlg.h"
#include "pages/wpa_dlg.h"
#include "protocol/message_types.h"
#include "requests/send_plan.h"
#include "support/gui_test_support.h"
#include "support/management_page_fixture.h"
#include "support/status_page_fixture.h"
#include "ui/edit_field.h"
#include "ui/ip_address_field.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/static_text.h"
#include "ui/tab_pages.h"

namespace
{

// By default model 1 on 2.4 GHz in work mode 1, the mode the data rows call AP, which leaves every
// input open.
ap_info_stu WirelessDevice(int apType = 1, bool fiveGhz = false, int workMode = 1)
{
    ap_info_stu device = TestDevice(1, "10.0.0.1");
    SetWirelessBlock(device, apType, fiveGhz);
    device.config.work_mode = static_cast<uint8_t>(workMode);
    return device;
}

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Chooses the item with the text as the user would.
void Choose(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // On failure the message lists what the combo does offer. QVERIFY2 returns from this helper
    // only, but the test is still marked failed.
    QVERIFY2(index >= 0, qPrintable(text + " is not offered: " + Items(combo).join(",")));
    combo->setCurrentIndex(index);
}

QByteArray Bytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Every input of the tab (its own and its panels'), the four boxes of the server address as one.
QList<QWidget*> Inputs(CWirelessSetDlg* tab)
{
    QList<QWidget*> inputs;
    for (QWidget* widget : tab->findChildren<QWidget*>())
    {
        // The four boxes inside a CIpAddressField are skipped, so the server address counts once,
        // through the field itself.
        const bool addressPart = qobject_cast<CIpAddressField*>(widget->parentWidget()) != nullptr;
        if (!addressPart && (qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                             qobject_cast<QAbstractButton*>(widget) || qobject_cast<CIpAddressField*>(widget)))
            inputs << widget;
    }
    return inputs;
}

} // namespace

class WirelessTabTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CManagementPageFixture> f;

    // No tab is clicked: the wireless tab is the one the dialog opens on.
    CManagementConfigDlg* Open(const ap_info_stu& device)
    {
        f->Store({device});
        f->ShowFirstTime();
        return f->OpenDialog(0);
    }
    // Boxes are cleared in init only, so each test's ShownBoxes covers everything it saved.
    void Save(CManagementConfigDlg* dialog) { Click(dialog->findChild<CPictureButton*>("saveButton")); }
    std::vector<SentRequest> SentAfterSenders()
    {
        f->Page().WaitForSenders();
        return f->Link().Sent();
    }

private slots:
    void initTestCase() { CStatusPageFixture::SetUpProgram(); }
    void init()
    {
        f = std::make_unique<CManagementPageFixture>();
        // Clears the boxes recorded by earlier tests, since Save here does not clear them.
        CMessageBox::ClearShownBoxes();
    }
    void cleanup() { f.reset(); }

    void theTabShowsTheRecord()
    {
        CManagementConfigDlg* dialog = Open(WirelessDevice());
        QVERIFY(dialog != nullptr);
        CWirelessSetDlg* tab = dialog->WirelessTab();
        QVERIFY(tab->isVisible());
        QCOMPARE(tab->SsidField()->text(), QString("Orchard-Link"));
        QCOMPARE(tab->SsidField()->maxLength(), 32);
        QVERIFY(!tab->SsidHideBox()->isChecked());
        QVERIFY(!tab->DfsBox()->isVisible());
        QCOMPARE(Items(tab->NetworkModeCombo()), QStringList({"11b", "11g", "11b/g", "11b/g/n"}));
        QCOMPARE(tab->NetworkModeCombo()->currentText(), QString("11b/g/n"));
        QCOMPARE(Items(tab->BandwidthCombo()), QStringList({"Auto", "20MHz", "40MHz"}));
        QCOMPARE(tab->BandwidthCombo()->currentText(), QString("40MHz"));
        QCOMPARE(tab->CountryCombo()->count(), 42);
        QCOMPARE(tab->CountryCombo()->currentText(), QString("United States"));
        QCOMPARE(Items(tab->ChannelCombo()),
                 QStringList({"Auto", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
        QCOMPARE(tab->ChannelCombo()->currentText(), QString("6"));
        // For channel 6 at 40 MHz the extension list offers 6 − 4 = 2 and 6 + 4 = 10.
        QCOMPARE(Items(tab->ExtensionChannelCombo()), QStringList({"2", "10"}));
        QCOMPARE(tab->ExtensionChannelCombo()->currentText(), QString("10"));
        QCOMPARE(tab->PowerField()->text(), QString("20"));
        QCOMPARE(tab->PowerRangeText()->text(), QString("(1-27)"));
        QCOMPARE(tab->SecureModeCombo()->count(), 7);
        QCOMPARE(tab->SecureModeCombo()->currentText(), QString("WPA2-PSK"));
        QVERIFY(tab->CipherButton(kCipherAes)->isChecked());
        // A doubled ampersand in a button text shows as one literal '&' instead of marking a
        // shortcut key.
        QCOMPARE(tab->CipherButton(kCipherTkipAndAes)->text(), QString("TKIP&&AES"));
        QCOMPARE(tab->KeyField()->text(), QString("fieldpass123"));
        QCOMPARE(tab->KeyField()->maxLength(), 64);
        QCOMPARE(tab->IntervalField()->text(), QString("3600"));
        QCOMPARE(tab->IntervalField()->maxLength(), 5);
        QVERIFY(!tab->WepPanel()->isVisible());
        QVERIFY(!tab->RadiusPanel()->isVisible());
        QCOMPARE(tab->WepPanel()->DefaultKeyCombo()->currentText(), QString("Key 3"));
        // Keys are indexed from 0, so KeyField(2) is the key that "Key 3" selects.
        QCOMPARE(tab->WepPanel()->KeyField(2)->text(), QString("0123456789"));
        QCOMPARE(tab->WepPanel()->KeyField(0)->maxLength(), 26);
        QCOMPARE(tab->WepPanel()->KeyTypeCombo(2)->currentText(), QString("Hex"));
        QCOMPARE(tab->RadiusPanel()->ServerField()->Text(), QString("10.0.0.5"));
        QCOMPARE(tab->RadiusPanel()->PortField()->text(), QString("1812"));
        QCOMPARE(tab->RadiusPanel()->CipherCombo()->currentText(), QString("AES/TKIP"));

        // A digits-only power field takes no letters.
        tab->PowerField()->clear();
        // Letters are dropped from the power field, so "2a5" leaves "25".
        QTest::keyClicks(tab->PowerField(), "2a5");
        QCOMPARE(tab->PowerField()->text(), QString("25"));

        // Model 12 offers four modes; a DFS model shows its box.
        f.reset();
        f = std::make_unique<CManagementPageFixture>();
        ap_info_stu dfs = WirelessDevice(14, true);
        // With wl_dfs set the DFS box opens checked. For this record the extension list is empty
        // and disabled.
        dfs.config.wl_dfs = 1;
        dialog = Open(dfs);
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->WirelessTab()->DfsBox()->isVisible());
        QVERIFY(dialog->WirelessTab()->DfsBox()->isChecked());
        QCOMPARE(dialog->WirelessTab()->ExtensionChannelCombo()->count(), 0);
        QVERIFY(!dialog->WirelessTab()->ExtensionChannelCombo()->isEnabled());
    }

    void workModesLeaveTheirInputsOpen_data()
    {
        QTest::addColumn<int>("apType");
        QTest::addColumn<int>("workMode");
        QTest::addColumn<QStringList>("open");
        const QStringList all = {
            "ssidField",    "ssidHideBox",           "networkModeCombo", "bandwidthCombo",  "countryCombo",
            "channelCombo", "extensionChannelCombo", "powerField",       "secureModeCombo", "aesButton",
            "tkipButton",   "tkipAndAesButton",      "keyField",         "intervalField"};
        // WISP closes only country, channel and extension channel. Station and Universal Repeater
        // leave just the power field. A DFS station adds its DFS box.
        QTest::addRow("AP") << 1 << 1 << all;
        QTest::addRow("Station") << 1 << 2 << QStringList{"powerField"};
        QTest::addRow("Universal Repeater") << 1 << 3 << QStringList{"powerField"};
        QTest::addRow("Station of a DFS model") << 14 << 2 << QStringList{"powerField", "dfsBox"};
        QStringList wisp = all;
        for (const char* closed : {"countryCombo", "channelCombo", "extensionChannelCombo"})
            wisp.removeAll(closed);
        QTest::addRow("WISP") << 1 << 6 << wisp;
    }

    void workModesLeaveTheirInputsOpen()
    {
        QFETCH(int, apType);
        QFETCH(int, workMode);
        QFETCH(QStringList, open);
        CManagementConfigDlg* dialog = Open(WirelessDevice(apType, apType == 14, workMode));
        QVERIFY(dialog != nullptr);
        CWirelessSetDlg* tab = dialog->WirelessTab();
        QStringList enabled;
        // Only inputs enabled and visible within the tab count, so the hidden WEP and RADIUS
        // panels are checked separately below.
        for (QWidget* input : Inputs(tab))
            if (input->isEnabled() && input->isVisibleTo(tab))
                enabled << input->objectName();
        // Both lists are sorted, so the order findChildren returns does not matter.
        enabled.sort();
        open.sort();
        QCOMPARE(enabled, open);
        // The panels' inputs follow the tab's, though hidden.
        QCOMPARE(tab->WepPanel()->KeyField(0)->isEnabled(), open.contains("ssidField"));
        QCOMPARE(tab->RadiusPanel()->ServerField()->isEnabled(), open.contains("ssidField"));

        // A Station still sends a changed power.
        tab->PowerField()->setText("25");
        Save(dialog);
        QVERIFY(CMessageBox::ShownBoxes().empty());
        const std::vector<SentRequest> sent = SentAfterSenders();
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].msgType, kMsgWirelessSet);
        // Byte 8 of the wireless request carries the new power, 25.
        QCOMPARE(int(sent[0].payload[8]), 25);
        // The DFS model's request is 342 bytes, 14 more than the 328 of the other models.
        QCOMPARE(sent[0].payload.size(), apType == 14 ? size_t(342) : size_t(328));
    }

    void choicesRefillTheListsThatFollowThem()
    {
        CManagementConfigDlg* dialog = Open(WirelessDevice());
        QVERIFY(dialog != nullptr);
        CWirelessSetDlg* tab = dialog->WirelessTab();

        // China offers channel 6 too: it stays; the extension list starts on its first item.
        Choose(tab->CountryCombo(), "China");
        // China offers Auto plus channels 1–13, so channel 6 stays chosen.
        QCOMPARE(tab->ChannelCombo()->count(), 14);
        QCOMPARE(tab->ChannelCombo()->currentText(), QString("6"));
        QCOMPARE(tab->ExtensionChannelCombo()->currentText(), QString("2"));
        Choose(tab->ChannelCombo(), "13");
        // For channel 13, 13 + 4 = 17 is no channel, so only 13 − 4 = 9 is offered.
        QCOMPARE(Items(tab->ExtensionChannelCombo()), QStringList({"9"}));
        // Channel 13 is not offered in the United States.
        Choose(tab->CountryCombo(), "United States");
        // Channel 13 is not offered, so the choice falls back to Auto, which has no extension
        // channel.
        QCOMPARE(tab->ChannelCombo()->currentText(), QString("Auto"));
        QCOMPARE(tab->ExtensionChannelCombo()->count(), 0);
        QVERIFY(!tab->ExtensionChannelCombo()->isEnabled());
        Choose(tab->ChannelCombo(), "3");
        // For channel 3, 3 − 4 is below 1, so only 3 + 4 = 7 is offered.
        QCOMPARE(Items(tab->ExtensionChannelCombo()), QStringList({"7"}));
        QVERIFY(tab->ExtensionChannelCombo()->isEnabled());
        // 11g offers 20 MHz only, and no extension channel.
        Choose(tab->NetworkModeCombo(), "11g");
        QCOMPARE(Items(tab->BandwidthCombo()), QStringList({"20MHz"}));
        QCOMPARE(tab->ExtensionChannelCombo()->count(), 0);

        // The DFS box of a DFS model refills the channels.
        f.reset();
        f = std::make_unique<CManagementPageFixture>();
        dialog = Open(WirelessDevice(14, true));
        QVERIFY(dialog != nullptr);
        tab = dialog->WirelessTab();
        // Channel 100 is offered only while the DFS box is checked.
        QVERIFY(tab->ChannelCombo()->findText("100") < 0);
        Click(tab->DfsBox());
        QVERIFY(tab->DfsBox()->isChecked());
        Choose(tab->ChannelCombo(), "100");
        Click(tab->DfsBox());
        // Unchecking DFS removes channel 100 from the list and sends the choice back to Auto.
        QCOMPARE(tab->ChannelCombo()->currentText(), QString("Auto"));
        QVERIFY(tab->ChannelCombo()->findText("100") < 0);
    }

    void eachSecurityModeShowsItsControlsAndKeepsWhatWasTyped()
    {
        CManagementConfigDlg* dialog = Open(WirelessDevice());
        QVERIFY(dialog != nullptr);
        CWirelessSetDlg* tab = dialog->WirelessTab();
        // Typed before any mode switch, so the later checks show the text survives the panels
        // being hidden.
        tab->KeyField()->setText("typed-key-1");

        Choose(tab->SecureModeCombo(), "WEP");
        QVERIFY(!tab->KeyField()->isVisible());
        QVERIFY(!tab->CipherButton(kCipherAes)->isVisible());
        QVERIFY(tab->WepPanel()->isVisible());
        tab->WepPanel()->KeyField(0)->setText("wep01");

        Choose(tab->SecureModeCombo(), "WPA2-PSK");
        QVERIFY(tab->KeyField()->isVisible());
        QVERIFY(tab->KeyField()->isEnabled());
        // Returning to a PSK mode restores the field with its text intact.
        QCOMPARE(tab->KeyField()->text(), QString("typed-key-1"));
        QVERIFY(!tab->WepPanel()->isVisible());

        Choose(tab->SecureModeCombo(), "WPA");
        QVERIFY(tab->RadiusPanel()->isVisible());
        QVERIFY(!tab->KeyField()->isVisible());
        Choose(tab->SecureModeCombo(), "None");
        QVERIFY(!tab->RadiusPanel()->isVisible());
        QVERIFY(!tab->WepPanel()->isVisible());
        QVERIFY(!tab->KeyField()->isVisible());
        Choose(tab->SecureModeCombo(), "WEP");
        // The WEP key typed earlier is still there after passing through WPA and None.
        QCOMPARE(tab->WepPanel()->KeyField(0)->text(), QString("wep01"));

        // WPA-PSK has no TKIP-and-AES: AES takes its place.
        Choose(tab->SecureModeCombo(), "Mixed WPA/WPA2-PSK");
        Click(tab->CipherButton(kCipherTkipAndAes));
        QVERIFY(tab->CipherButton(kCipherTkipAndAes)->isChecked());
        Choose(tab->SecureModeCombo(), "WPA-PSK");
        // Switching to WPA-PSK disables the TKIP-and-AES button, unchecks it and checks AES in its
        // place.
        QVERIFY(!tab->CipherButton(kCipherTkipAndAes)->isEnabled());
        QVERIFY(!tab->CipherButton(kCipherTkipAndAes)->isChecked());
        QVERIFY(tab->CipherButton(kCipherAes)->isChecked());

        // Model 12 offers four modes, and nothing is selected for its record's WEP.
        f.reset();
        f = std::make_unique<CManagementPageFixture>();
        ap_info_stu wep = WirelessDevice(12);
        // Secure mode 1 matches none of model 12's four items, so the combo opens with no current
        // item.
        wep.config.secure_mode = 1;
        dialog = Open(wep);
        QVERIFY(dialog != nullptr);
        QCOMPARE(Items(dialog->WirelessTab()->SecureModeCombo()),
                 QStringList({"None", "WPA-PSK", "WPA2-PSK", "Mixed WPA/WPA2-PSK"}));
        QCOMPARE(dialog->WirelessTab()->SecureModeCombo()->currentIndex(), -1);
        Save(dialog);
        QVERIFY(CMessageBox::ShownBoxes().empty());
        // A save with nothing changed shows no box and sends no request.
        QVERIFY(SentAfterSenders().empty());
    }

    void aSaveSendsWhatTheCoreBuildsForTheSameChange()
    {
        const ap_info_stu device = WirelessDevice(14, true);
        CManagementConfigDlg* dialog = Open(device);
        QVERIFY(dialog != nullptr);
        CWirelessSetDlg* tab = dialog->WirelessTab();
        tab->SsidField()->setText("Ridge-PTP");
        // The click turns DFS on, which makes channel 116 available to choose.
        Click(tab->DfsBox());
        Choose(tab->ChannelCombo(), "116");
        tab->PowerField()->setText("18");
        tab->KeyField()->setText("new-key-2024");
        Save(dialog);
        QVERIFY(CMessageBox::ShownBoxes().empty());
        const std::vector<SentRequest> sent = SentAfterSenders();
        QCOMPARE(sent.size(), size_t(1));

        // The dialog edits the stored row, and the store keeps no byte the tool does not read.
        ap_info_stu record = device;
        record.config.unread_111[0] = 0;
        record.config.unread_427 = 0;
        wireless_tab_input input = WirelessTabInputFromRecord(record);
        input.ssid = u"Ridge-PTP";
        ChooseDfs(WirelessDeviceOf(record), input, true);
        ChooseChannel(WirelessDeviceOf(record), input, 116);
        input.tx_power = u"18";
        input.security.psk_key = u"new-key-2024";
        config_send_area area;
        // For accepted input CollectWirelessTab returns false and fills the send area.
        // BuildSendPlan then makes one request for model 14.
        QVERIFY(!CollectWirelessTab(record, input, area));
        const std::vector<plan_request> plan = BuildSendPlan(area, 14);
        QCOMPARE(plan.size(), size_t(1));
        QCOMPARE(sent[0].msgType, kMsgWirelessSet);
        QCOMPARE(Bytes(sent[0].payload), Bytes(plan[0].payload));
        QCOMPARE(int(sent[0].payload[6]), 116);
        // Checks byte 340 (328 + 12), which lies in the 14 bytes only the DFS model's payload has.
        QCOMPARE(int(sent[0].payload[328 + 12]), 1);
    }

    void aFailedCheckShowsItsMessageOnTheWirelessTab_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::addRow("empty SSID") << "ssidField"
                                    << ""
                                    << "The ssid can not be empty!";
        // 28 is one above the shown range 1–27. 59 is below 60 in the interval range "60~99999 or
        // 0".
        QTest::addRow("power") << "powerField"
                               << "28"
                               << "Power value range:1-27";
        QTest::addRow("key interval") << "intervalField"
                                      << "59"
                                      << "The key update interval range: 60~99999 or 0!";
    }

    void aFailedCheckShowsItsMessageOnTheWirelessTab()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, message);
        CManagementConfigDlg* dialog = Open(WirelessDevice());
        QVERIFY(dialog != nullptr);
        CWirelessSetDlg* tab = dialog->WirelessTab();
        // The field is found by its object name, so one test body serves every row.
        tab->findChild<CEditField*>(field)->setText(input);
        // The IP tab is made current first, so the check has to bring the wireless tab back.
        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabIp));
        Save(dialog);
        QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
        QCOMPARE(CMessageBox::ShownBoxes()[0].text, message);
        QCOMPARE(int(CMessageBox::ShownBoxes()[0].kind), int(CMessageBox::Kind::Warning));
        QCOMPARE(dialog->Tabs()->CurrentTab(), int(CManagementConfigDlg::kTabWireless));
        QCOMPARE(tab->findChild<CEditField*>(field)->text(), input);
        // The dialog stays the page's open configuration dialog, nothing is sent, and the rejected
        // text stays in its field.
        QVERIFY(f->Page().ConfigDialog() == dialog);
        QVERIFY(SentAfterSenders().empty());
    }

    void screenshots()
    {
        CManagementConfigDlg* dialog = Open(WirelessDevice());
        QVERIFY(dialog != nullptr);
        CWirelessSetDlg* tab = dialog->WirelessTab();
        for (int mode = 0; mode < tab->SecureModeCombo()->count(); ++mode)
        {
            // Steps through the secure modes by index, so each mode's controls are pictured
            // whatever their names.
            tab->SecureModeCombo()->setCurrentIndex(mode);
            SaveScreenshot(dialog, QString("wireless_tab_mode%1").arg(mode));
        }
        f.reset();
        f = std::make_unique<CManagementPageFixture>();
        // A DFS model in work mode 2, a station, with DFS enabled on 5 GHz.
        dialog = Open(WirelessDevice(14, true, 2));
        QVERIFY(dialog != nullptr);
        SaveScreenshot(dialog, "wireless_tab_dfs_station");
    }
};

// Generates main, which runs every private slot of the class as a test.
QTEST_MAIN(WirelessTabTest)
#include "wireless_tab_test.moc"
