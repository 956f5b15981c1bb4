// The bridge page and its wizard: the list and its Operate picture, the mode-switch warning, the
// container's auto-refresh around the wizard, the survey list (its wait, signal bars, security texts,
// sorting and single tick), the security and IP pages' checks, Back and Next, the exact bridge
// request of a Save, and a close that sends nothing.
#include <cstring>

#include <QComboBox>
#include <QRadioButton>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "common/temp_dir.h"
#include "pages/bridge_config_dlg.h"
#include "pages/bridge_dlg.h"
#include "pages/bridge_finish_dlg.h"
#include "pages/bridge_ip_set_dlg.h"
#include "pages/bridge_searcg_ap_dlg.h"
#include "pages/bridge_secure_dlg.h"
#include "pages/bridge_wep_dlg.h"
#include "pages/page_host.h"
#include "protocol/address_text.h"
#include "protocol/bridge_info.h"
#include "protocol/message_types.h"
#include "requests/site_survey.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/bridge_page_fixture.h"
#include "support/gui_test_support.h"
#include "support/log.h"
#include "support/management_page_fixture.h"
#include "support/status_page_fixture.h"
#include "ui/edit_field.h"
#include "ui/grid_header.h"
#include "ui/grid_view.h"
#include "ui/ip_address_field.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"

namespace
{

// A device the wizard can open: an access point of the model on 2.4 GHz in the United States,
// at 10.0.0.<number>/24, its mode switch off.
ap_info_stu BridgeableDevice(int number, int apType = 1, int modeSwitch = 0)
{
    // The test's own MAC and address for this number come from TestDevice; everything set after it
    // makes the device pass the wizard's opening checks. The model type is written to both the
    // top-level record and its config copy.
    ap_info_stu device = TestDevice(number, "10.0.0." + std::to_string(number));
    device.ap_type = static_cast<uint16_t>(apType);
    device.config.ap_type = static_cast<uint16_t>(apType);
    device.config.mode_btn_status = static_cast<uint8_t>(modeSwitch);
    device.config.country_code = 1; // US
    device.config.network_mode = 4;
    device.config.bandwidth = 0;
    const Ipv4Bytes mask = IpTextToBytes("255.255.255.0");
    std::copy(mask.begin(), mask.end(), device.config.ip_mask);
    const Ipv4Bytes gateway = IpTextToBytes("10.0.0.254");
    std::copy(gateway.begin(), gateway.end(), device.config.ip_gateway);
    return device;
}

// Counts whole log lines equal to the message. The message must follow a ']' and end with "\r\n",
// so a longer line that only contains the text is not counted.
int LogCount(const std::string& message)
{
    const std::string log = ReadTextFile(CurrentLogPath());
    int count = 0;
    // The next search starts one past the last hit, so every occurrence is found. Tests read the
    // count before and after an action and compare the difference, because earlier tests leave
    // lines in the same log.
    for (size_t at = log.find("]" + message + "\r\n"); at != std::string::npos;
         at = log.find("]" + message + "\r\n", at + 1))
        ++count;
    return count;
}

// The picture is turned into a QImage so that QCOMPARE compares pixels, not pixmap handles.
QImage Image(const QVariant& picture)
{
    return picture.value<QPixmap>().toImage();
}

} // namespace

// Each test gets a new CBridgePageFixture from init, and cleanup destroys it. The helpers below
// only work on the fixture that is current.
class BridgePageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CBridgePageFixture> f;

    // Shows the page for the first time, then opens the wizard from the list's first row. The
    // result is nullptr when the device's mode switch blocks the wizard, so callers must check it.
    CBridgeConfigDlg* OpenFirst()
    {
        f->ShowFirstTime();
        return f->OpenWizard(0);
    }
    CGridView& SurveyGrid(CBridgeConfigDlg* wizard) { return *wizard->SurveyPage()->Grid(); }
    // Reads the displayed text, not the stored record, so each assertion matches what the user
    // sees after sorting.
    QString SurveyCell(CBridgeConfigDlg* wizard, int row, int column)
    {
        return SurveyGrid(wizard).Model()->CellText(row, column);
    }
    // A linear search by SSID that returns -1 when no row matches. Row numbers shift with the
    // survey sort, so tests look rows up by name instead of assuming a position.
    int SurveyRowOf(CBridgeConfigDlg* wizard, const QString& ssid)
    {
        for (int row = 0; row < SurveyGrid(wizard).Model()->RowCount(); ++row)
            if (SurveyCell(wizard, row, kSurveyColumnName) == ssid)
                return row;
        return -1;
    }
    // Ticks the row by clicking its select cell, the only column that ticks. A missing SSID fails
    // the test at QVERIFY, which returns only from this helper.
    void Tick(CBridgeConfigDlg* wizard, const QString& ssid)
    {
        const int row = SurveyRowOf(wizard, ssid);
        QVERIFY(row >= 0);
        f->ClickCell(SurveyGrid(wizard), row, kSurveyColumnSelect);
    }
    // The wizard at the security page for the access point of that SSID.
    CBridgeConfigDlg* AtSecurityPage(const std::vector<config_otherwl_basic>& accessPoints, const QString& ssid,
                                     const ap_info_stu& device = BridgeableDevice(7))
    {
        // The device must be stored before the wizard opens, because the wizard takes its address
        // and MAC from the list row.
        f->Store({device});
        CBridgeConfigDlg* wizard = OpenFirst();
        if (wizard == nullptr)
            return nullptr;
        // The survey rows are stored only after the wizard has opened, because opening empties the
        // survey table. Rows stored earlier would be lost, as the scanning test shows with "left
        // over".
        f->StoreSurvey(accessPoints);
        f->FinishSurvey(wizard);
        Tick(wizard, ssid);
        // Next leaves the survey page only while one row is ticked, so the tick must come first.
        Click(wizard->NextButton());
        return wizard;
    }
    // Waits for the page's senders first, so requests sent in the background are in Link().Sent()
    // before it is filtered by message type. The result is in send order.
    std::vector<SentRequest> SentOf(uint16_t type)
    {
        f->Page().WaitForSenders();
        std::vector<SentRequest> sent;
        for (const SentRequest& request : f->Link().Sent())
            if (request.msgType == type)
                sent.push_back(request);
        return sent;
    }

private slots:
    // Program-wide setup runs once, before any test, while the per-test fixture is built in init.
    void initTestCase() { CStatusPageFixture::SetUpProgram(); }
    void init() { f = std::make_unique<CBridgePageFixture>(); }
    void cleanup() { f.reset(); }

    void theColumnsAndTheirSortKeys()
    {
        // Status 2 is set both on the record and in the store's status table, and the list shows
        // "Bridge success" for it.
        ap_info_stu bridged = BridgeableDevice(5);
        bridged.ap_status = 2;
        f->Store({BridgeableDevice(6), bridged});
        CApplicationApp::Instance().Store()->SetDeviceStatus(TestMacText(5), 2);
        f->ShowFirstTime();
        CGridModel* model = f->Grid().Model();
        // With no click, the list sorts by IP, highest first, so .6 lands in row 0 and the bridged
        // .5 in row 1. Every later row check relies on this order.
        QCOMPARE(model->columnCount(), 11);
        // Sorted by address, highest first.
        QCOMPARE(f->Cell(0, kBridgeColumnIp), QString("10.0.0.6"));
        QCOMPARE(f->Cell(1, kBridgeColumnStatus), LocalToQString(StatusText(2)));
        QCOMPARE(f->Cell(1, kBridgeColumnStatus), QString("Bridge success"));
        QCOMPARE(f->Cell(0, kBridgeColumnStatus), LocalToQString(StatusText(1)));
        // The Operate column has no text, only a picture in the decoration role.
        QVERIFY(!model->data(model->index(0, kBridgeColumnOperate), Qt::DecorationRole).isNull());
        // Only the status cell takes the online colour.
        const QColor online = ToQColor(CApplicationApp::Instance().Settings().TextOnlineColor);
        QCOMPARE(model->CellTextColor(1, kBridgeColumnStatus), online);
        QVERIFY(model->CellTextColor(1, kBridgeColumnIp) != online);

        // Each pair maps a column to the sort code the page hands on for it. Serial and Operate
        // share code 1 with the IP column.
        const std::pair<int, int> keys[] = {
            {kBridgeColumnLocation, 2}, {kBridgeColumnType, 3},   {kBridgeColumnIp, 1},      {kBridgeColumnMac, 0},
            {kBridgeColumnWorkMode, 4}, {kBridgeColumnSsid, 5},   {kBridgeColumnChannel, 6}, {kBridgeColumnSecurity, 7},
            {kBridgeColumnStatus, 13},  {kBridgeColumnSerial, 1}, {kBridgeColumnOperate, 1}};
        for (const auto& [column, key] : keys)
            QCOMPARE(f->Page().SortCodeOf(column), key);
        // Clicking the Serial or Operate header leaves the sort on the IP column. Clicking
        // Operate's header does not open the wizard, as the check after the loop shows.
        for (int column : {kBridgeColumnSerial, kBridgeColumnOperate})
        {
            f->ClickHeader(f->Grid(), column);
            QCOMPARE(f->Page().SortColumn(), int(kBridgeColumnIp));
        }
        QVERIFY(f->Page().Wizard() == nullptr);
        // The first click on the status header sorts ascending, so status 1 (.6) stays above
        // status 2 (.5).
        f->ClickHeader(f->Grid(), kBridgeColumnStatus);
        QCOMPARE(f->Page().SortColumn(), int(kBridgeColumnStatus));
        QCOMPARE(f->Cell(0, kBridgeColumnIp), QString("10.0.0.6")); // status 1 before 2, ascending

        // The log lines are checked with ">= 1" because the page may load the list more than once.
        QVERIFY(LogCount("start UpdateListData(page:1, sort:1, col:9, content:)") >= 1);
        QVERIFY(LogCount("end UpdateShowList") >= 1);
    }

    void theModeSwitchAtAnyOtherPositionWarnsAndOpensNothing_data()
    {
        // Positions 0 and 2 let the wizard open, while 1 and 3 block it. Position 3 gets the same
        // AP-position warning text.
        QTest::addColumn<int>("modeSwitch");
        QTest::addColumn<bool>("opens");
        QTest::newRow("off") << 0 << true;
        QTest::newRow("AP") << 1 << false;
        QTest::newRow("station") << 2 << true;
        QTest::newRow("3") << 3 << false;
    }

    void theModeSwitchAtAnyOtherPositionWarnsAndOpensNothing()
    {
        QFETCH(int, modeSwitch);
        QFETCH(bool, opens);
        // Each data row builds one device with the mode switch at the fetched position, and that
        // device fills the list's first row.
        f->Store({BridgeableDevice(7, 1, modeSwitch)});
        CBridgeConfigDlg* wizard = OpenFirst();
        QCOMPARE(wizard != nullptr, opens);
        CPageHost* host = PageHost();
        QVERIFY(host != nullptr);
        if (!opens)
        {
            // A blocked open shows exactly one warning box and sends no request to the device.
            QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
            QCOMPARE(CMessageBox::ShownBoxes().front().kind, CMessageBox::Kind::Warning);
            QCOMPARE(CMessageBox::ShownBoxes().front().text,
                     QString("The Mode Switch is at AP position, please switch it to Off position to modify to other "
                             "operating mode."));
            QVERIFY(f->Link().Sent().empty());
        }
        else
        {
            QVERIFY(CMessageBox::ShownBoxes().empty());
            // While the modal wizard is open, the host's auto-refresh is off, so list reloads
            // cannot change the row the wizard was opened for.
            QVERIFY(wizard->isModal());
            QVERIFY(!host->AutoRefresh());
            QCOMPARE(f->Page().DeviceMac(), TestMacText(7));
            QCOMPARE(f->Page().DeviceIp(), std::string("10.0.0.7"));
            // The Close button destroys the wizard, and the page's Wizard() pointer goes back to
            // nullptr.
            Click(wizard->CloseButton());
            QVERIFY(f->Page().Wizard() == nullptr);
        }
        // In every case the flag comes back, and the page reads the list again 2 seconds later.
        QVERIFY(host->AutoRefresh());
        // The refresh timer is looked up by its 1000 key, but its period is the page's
        // kRefreshAfterWizard constant. One Fire leaves it inactive, so it runs only once.
        CPageTimer* refresh = f->PageTimer(1000);
        QVERIFY(refresh->IsActive());
        QCOMPARE(refresh->Period(), CBridgeDlg::kRefreshAfterWizard);
        QVERIFY(refresh->Fire());
        QVERIFY(!refresh->IsActive());
    }

    void theSurveyWaitsForTheFlagOrThirtyTicks()
    {
        f->Store({BridgeableDevice(7)});
        // This row is stored before the wizard opens and must be gone once the scan starts.
        f->StoreSurvey({SurveyedAccessPoint(9, -50, 6, 4, "left over")});
        CBridgeConfigDlg* wizard = OpenFirst();
        QVERIFY(wizard != nullptr);
        CBridgeSearcgAPDlg* survey = wizard->SurveyPage();
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageSurvey));
        QVERIFY(survey->isVisible());
        // The survey page is the first page, so Back is hidden. Next stays disabled until a row is
        // ticked.
        QVERIFY(!wizard->BackButton()->isVisible());
        QVERIFY(!wizard->NextButton()->isEnabled());
        QVERIFY(survey->ScanningText()->isVisible());
        QVERIFY(survey->Animation()->isVisible());
        QVERIFY(!survey->RefreshButton()->isVisible());
        SaveScreenshot(wizard, "bridge_wizard_scanning");
        // The table is emptied before the request, which goes to the device without a payload.
        QCOMPARE(f->SurveyRows(), 0);
        // Exactly one search request goes out. It has no payload, is marked for retransmit, and
        // goes to the wizard's device.
        const std::vector<SentRequest> requests = SentOf(kMsgSearchAp);
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].ip, std::string("10.0.0.7"));
        QCOMPARE(requests[0].mac, TestMacText(7));
        QVERIFY(requests[0].payload.empty());
        QVERIFY(requests[0].retransmit);

        // Without the flag the list waits 29 ticks, and fills at the 30th with what has arrived.
        auto* timer = survey->findChild<CPageTimer*>("timer1000");
        QCOMPARE(timer->Period(), 1000);
        // This row arrives mid-wait. It must not show until the wait ends, and then it is the one
        // row shown.
        f->StoreSurvey({SurveyedAccessPoint(1, -70, 6, 4, "barn")});
        for (int tick = 1; tick < kSurveyTicks; ++tick)
            QVERIFY(timer->Fire());
        QVERIFY(survey->IsScanning());
        QCOMPARE(SurveyGrid(wizard).Model()->RowCount(), 0);
        // The kSurveyTicks-th fire ends the scan even without the done flag. The animation is
        // swapped for the refresh button.
        QVERIFY(timer->Fire());
        QVERIFY(!survey->IsScanning());
        QCOMPARE(SurveyGrid(wizard).Model()->RowCount(), 1);
        QVERIFY(!survey->ScanningText()->isVisible());
        QVERIFY(survey->RefreshButton()->isVisible());

        // The refresh button starts again; the flag ends the wait at the next tick.
        Click(survey->RefreshButton());
        QVERIFY(survey->IsScanning());
        QCOMPARE(SurveyGrid(wizard).Model()->RowCount(), 0);
        QCOMPARE(SentOf(kMsgSearchAp).size(), size_t(2));
        f->StoreSurvey({SurveyedAccessPoint(2, -60, 11, 2, "mill")});
        // FinishSurvey raises the done flag and lets one tick pass. The scan ends with Ticks() at
        // 1, long before the tick limit.
        f->FinishSurvey(wizard);
        QVERIFY(!survey->IsScanning());
        QCOMPARE(survey->Ticks(), 1);
        QCOMPARE(SurveyGrid(wizard).Model()->RowCount(), 1);
        QCOMPARE(SurveyCell(wizard, 0, kSurveyColumnName), QString("mill"));
    }

    void theListsSignalBarsTextsAndSorting()
    {
        f->Store({BridgeableDevice(7)});
        CBridgeConfigDlg* wizard = OpenFirst();
        QVERIFY(wizard != nullptr);
        // The arguments give each access point a number (which sets its MAC), a signal, a channel,
        // a security code and an SSID. The signals are chosen on both sides of the -60 and -75 bar
        // limits.
        f->StoreSurvey({SurveyedAccessPoint(1, -75, 1, 10, "weak"), SurveyedAccessPoint(2, -74, 6, 11, "fair"),
                        SurveyedAccessPoint(3, -60, 11, 9, "good"), SurveyedAccessPoint(4, -59, 3, 0, "best"),
                        SurveyedAccessPoint(5, -90, 9, 1, "")});
        f->FinishSurvey(wizard);
        CGridModel* model = SurveyGrid(wizard).Model();
        QCOMPARE(model->RowCount(), 5);
        // Strongest first.
        const QStringList order{"best", "good", "fair", "weak", ""};
        for (int row = 0; row < order.size(); ++row)
            QCOMPARE(SurveyCell(wizard, row, kSurveyColumnName), order[row]);
        QCOMPARE(SurveyCell(wizard, 0, kSurveyColumnChannel), QString("3"));
        QCOMPARE(SurveyCell(wizard, 0, kSurveyColumnMac), QString("0a:5e:00:00:00:04"));
        // Security codes map to text as checked here: 0 is None, 9 is WPA/WPA2-PSK/TKIP&AES, 11
        // and 10 are both WPA-PSK/TKIP&AES, and 1 is WEP.
        QCOMPARE(SurveyCell(wizard, 0, kSurveyColumnSecurity), QString("None"));
        QCOMPARE(SurveyCell(wizard, 1, kSurveyColumnSecurity), QString("WPA/WPA2-PSK/TKIP&AES"));
        QCOMPARE(SurveyCell(wizard, 2, kSurveyColumnSecurity), QString("WPA-PSK/TKIP&AES"));
        QCOMPARE(SurveyCell(wizard, 3, kSurveyColumnSecurity), QString("WPA-PSK/TKIP&AES"));
        QCOMPARE(SurveyCell(wizard, 4, kSurveyColumnSecurity), QString("WEP"));

        // -59 and above: five bars; -74 to -60: three; -75 and below: one.
        const int images[] = {5, 3, 3, 1, 1};
        for (int row = 0; row < 5; ++row)
        {
            const QImage shown = Image(model->data(model->index(row, kSurveyColumnSignal), Qt::DecorationRole));
            // The shown bars must equal the skin's bitmap pixel for pixel. The file name keeps its
            // own spelling.
            const QImage skin = SkinPicture("singal_strength" + std::to_string(images[row]) + ".bmp").toImage();
            QVERIFY(!skin.isNull());
            QCOMPARE(shown, skin);
        }
        QCOMPARE(SurveyGrid(wizard).Header()->SortColumn(), int(kSurveyColumnSignal));
        QVERIFY(!SurveyGrid(wizard).Header()->SortAscending());

        // The first click on the signal header sorts ascending; a click on the tick header sorts nothing.
        f->ClickHeader(SurveyGrid(wizard), kSurveyColumnSignal);
        // Clicking the signal header, which is already the descending sort column, turns it
        // ascending, so the nameless -90 row comes first.
        QCOMPARE(SurveyCell(wizard, 0, kSurveyColumnName), QString(""));
        QVERIFY(SurveyGrid(wizard).Header()->SortAscending());
        // Clicking the tick header changes neither the sort column nor any tick.
        f->ClickHeader(SurveyGrid(wizard), kSurveyColumnSelect);
        QCOMPARE(wizard->SurveyPage()->SortColumn(), int(kSurveyColumnSignal));
        QVERIFY(!model->IsTicked(0));
        f->ClickHeader(SurveyGrid(wizard), kSurveyColumnChannel);
        // A first click on a new column sorts it descending, so channel 11 (good) leads.
        QCOMPARE(SurveyCell(wizard, 0, kSurveyColumnChannel), QString("11"));
        QVERIFY(!SurveyGrid(wizard).Header()->SortAscending());
        SaveScreenshot(wizard, "bridge_wizard_survey");
    }

    void oneTickAtATimeEnablesNext()
    {
        f->Store({BridgeableDevice(7)});
        CBridgeConfigDlg* wizard = OpenFirst();
        QVERIFY(wizard != nullptr);
        f->StoreSurvey({SurveyedAccessPoint(1, -50, 1, 4, "a"), SurveyedAccessPoint(2, -60, 6, 4, "b")});
        f->FinishSurvey(wizard);
        CGridModel* model = SurveyGrid(wizard).Model();
        QVERIFY(!wizard->NextButton()->isEnabled());
        // A click on the name cell ticks nothing, so Next stays disabled.
        f->ClickCell(SurveyGrid(wizard), 0, kSurveyColumnName); // only the tick column ticks
        QVERIFY(!model->IsTicked(0));
        QVERIFY(!wizard->NextButton()->isEnabled());
        f->ClickCell(SurveyGrid(wizard), 0, kSurveyColumnSelect);
        QVERIFY(model->IsTicked(0));
        QVERIFY(wizard->NextButton()->isEnabled());
        // Ticking row 1 unticks row 0, so at most one row is ever ticked. SelectedMac follows the
        // newly ticked row.
        f->ClickCell(SurveyGrid(wizard), 1, kSurveyColumnSelect);
        QVERIFY(!model->IsTicked(0));
        QVERIFY(model->IsTicked(1));
        QVERIFY(wizard->NextButton()->isEnabled());
        QCOMPARE(wizard->SurveyPage()->SelectedMac(), std::string("0a:5e:00:00:00:02"));
        // Clicking the ticked row again unticks it, which leaves no row ticked and disables Next
        // again.
        f->ClickCell(SurveyGrid(wizard), 1, kSurveyColumnSelect);
        QCOMPARE(model->TickedRows().size(), size_t(0));
        QVERIFY(!wizard->NextButton()->isEnabled());
        // A new scan disables Next again.
        f->ClickCell(SurveyGrid(wizard), 0, kSurveyColumnSelect);
        QVERIFY(wizard->NextButton()->isEnabled());
        // Refresh starts a new scan and empties the grid, so the tick and the enabled Next are
        // both gone.
        Click(wizard->SurveyPage()->RefreshButton());
        QVERIFY(!wizard->NextButton()->isEnabled());
    }

    void theSecurityPageFollowsTheSurveyCode()
    {
        const std::vector<config_otherwl_basic> seen = {SurveyedAccessPoint(1, -50, 11, 6, "orchard")};
        CBridgeConfigDlg* wizard = AtSecurityPage(seen, "orchard");
        QVERIFY(wizard != nullptr);
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageSecurity));
        QVERIFY(wizard->BackButton()->isVisible());
        CBridgeSecureDlg* page = wizard->SecurePage();
        // The SSID and channel are carried over from the ticked survey row.
        QCOMPARE(page->SsidField()->text(), QString("orchard"));
        QCOMPARE(page->ChannelCombo()->currentData().toInt(), 11);
        // Survey code 6 selects WPA2-PSK, with cipher button 2 checked and enabled. Model 1 offers
        // four security modes.
        QCOMPARE(page->SecureModeCombo()->currentText(), QString("WPA2-PSK"));
        QCOMPARE(page->SecureModeCombo()->count(), 4);
        QVERIFY(page->CipherButton(2)->isChecked());
        QVERIFY(page->CipherButton(2)->isEnabled());
        QVERIFY(page->KeyField()->isVisible());
        QVERIFY(!page->IntervalField()->isVisible());
        // The interval field is hidden, yet it already holds "0", and that value is what a Save
        // would send.
        QCOMPARE(page->IntervalField()->text(), QString("0"));
        QVERIFY(!page->WepPanel()->isVisible());
        // Model 1 has no bandwidth list in the wizard.
        QVERIFY(!page->BandwidthCombo()->isVisible());
        QVERIFY(!page->BandwidthLabel()->isVisible());
        SaveScreenshot(wizard, "bridge_wizard_security");

        // WPA-PSK offers no TKIP-and-AES: AES takes its place.
        page->SecureModeCombo()->setCurrentIndex(page->SecureModeCombo()->findData(2));
        QVERIFY(!page->CipherButton(2)->isEnabled());
        QVERIFY(page->CipherButton(0)->isChecked());
        page->SecureModeCombo()->setCurrentIndex(page->SecureModeCombo()->findData(0));
        QVERIFY(!page->KeyField()->isVisible());
        QVERIFY(!page->CipherButton(0)->isVisible());
    }

    void theWepSubPageAndTheBandwidthOfTheModelsThatHaveThem()
    {
        // Model 14 adds WEP as the second of five modes. Survey code 1 preselects it, which shows
        // the WEP panel instead of the single key field.
        ap_info_stu device = BridgeableDevice(7, 14);
        CBridgeConfigDlg* wizard = AtSecurityPage({SurveyedAccessPoint(1, -50, 6, 1, "old-wep")}, "old-wep", device);
        QVERIFY(wizard != nullptr);
        CBridgeSecureDlg* page = wizard->SecurePage();
        QCOMPARE(page->SecureModeCombo()->count(), 5);
        QCOMPARE(page->SecureModeCombo()->itemText(1), QString("WEP"));
        QCOMPARE(page->SecureModeCombo()->currentText(), QString("WEP"));
        QVERIFY(page->WepPanel()->isVisible());
        QVERIFY(!page->KeyField()->isVisible());
        QCOMPARE(page->WepPanel()->EncryptionCombo()->currentText(), QString("Open"));
        QCOMPARE(page->WepPanel()->DefaultKeyCombo()->currentData().toInt(), 1);
        SaveScreenshot(wizard, "bridge_wizard_security_wep");

        // An empty default key stops the page with the warning and the error line.
        page->WepPanel()->DefaultKeyCombo()->setCurrentIndex(1);
        const int errors = LogCount("check Bridge_Secure_Page data error");
        Click(wizard->NextButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageSecurity));
        QCOMPARE(CMessageBox::ShownBoxes().back().text, QString("Please enter the WEP key2!"));
        QCOMPARE(CMessageBox::ShownBoxes().back().kind, CMessageBox::Kind::Warning);
        QCOMPARE(LogCount("check Bridge_Secure_Page data error"), errors + 1);
        // Ten characters fail as ASCII, because only 5 or 13 are allowed. The same ten characters
        // pass once the second key's type combo is set to its second entry.
        page->WepPanel()->KeyField(1)->setText("0123456789");
        Click(wizard->NextButton());
        QCOMPARE(CMessageBox::ShownBoxes().back().text,
                 QString("WEP key is invalid! Please enter 5 or 13 ASCII characters!"));
        page->WepPanel()->KeyTypeCombo(1)->setCurrentIndex(1);
        Click(wizard->NextButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageIp));
        // After that combo pick, the saved block holds a WEP key index of 1.
        QCOMPARE(wizard->Blocks().wep_key_index, 1);

        // Model 10 shows its bandwidth list, with the access point's bandwidth.
        f.reset();
        f = std::make_unique<CBridgePageFixture>();
        // The access point's bandwidth of 1 and channel 149 must reach the combos. Model 10, with
        // these RF and network-mode values, shows the bandwidth list.
        config_otherwl_basic wide = SurveyedAccessPoint(2, -50, 149, 4, "wide");
        wide.bandwidth = 1;
        ap_info_stu fiveGhz = BridgeableDevice(8, 10);
        fiveGhz.config.rf_type = 1;
        fiveGhz.config.network_mode = 1;
        wizard = AtSecurityPage({wide}, "wide", fiveGhz);
        QVERIFY(wizard != nullptr);
        page = wizard->SecurePage();
        QVERIFY(page->BandwidthCombo()->isVisible());
        QCOMPARE(page->BandwidthCombo()->currentData().toInt(), 1);
        QCOMPARE(page->ChannelCombo()->currentData().toInt(), 149);
    }

    void theIpPageChecksAndTheAddressInUse()
    {
        // Listed below the device the wizard opens for.
        f->Store({BridgeableDevice(6)});
        // The second Store keeps device 6 listed, as the in-use check below relies on. Survey code
        // 0 needs no key, so one Next reaches the IP page.
        CBridgeConfigDlg* wizard = AtSecurityPage({SurveyedAccessPoint(1, -50, 6, 0, "open")}, "open");
        QVERIFY(wizard != nullptr);
        Click(wizard->NextButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageIp));
        CBridgeIPSetDlg* page = wizard->IpPage();
        // The three fields start from the device's own address, mask and gateway.
        QCOMPARE(page->Address(CBridgeIPSetDlg::kFieldIp)->Text(), QString("10.0.0.7"));
        QCOMPARE(page->Address(CBridgeIPSetDlg::kFieldMask)->Text(), QString("255.255.255.0"));
        QCOMPARE(page->Address(CBridgeIPSetDlg::kFieldGateway)->Text(), QString("10.0.0.254"));
        SaveScreenshot(wizard, "bridge_wizard_ip");

        // An address held by another listed device is refused with a plain box, not a warning, and
        // one error line is logged.
        page->Address(CBridgeIPSetDlg::kFieldIp)->SetText("10.0.0.6");
        const int errors = LogCount("check Bridge_IP_Set_Page data error");
        Click(wizard->NextButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageIp));
        QCOMPARE(CMessageBox::ShownBoxes().back().text, QString("The ip address is already in use, please respecify!"));
        QCOMPARE(CMessageBox::ShownBoxes().back().kind, CMessageBox::Kind::Plain);
        QCOMPARE(LogCount("check Bridge_IP_Set_Page data error"), errors + 1);
        // An address equal to the gateway is refused as well.
        page->Address(CBridgeIPSetDlg::kFieldIp)->SetText("10.0.0.254");
        Click(wizard->NextButton());
        QCOMPARE(CMessageBox::ShownBoxes().back().text,
                 QString("The ip address and gateway address cannot be the same!"));
        // The device's own address passes, though it is in the store.
        page->Address(CBridgeIPSetDlg::kFieldIp)->SetText("10.0.0.7");
        Click(wizard->NextButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageFinish));
    }

    void backAndNextAndTheSavedRequest()
    {
        // The device is model 1, so survey code 4 gives a WPA-type page whose key must be 8 to 63
        // ASCII or 8 to 64 hex characters.
        const std::vector<config_otherwl_basic> seen = {SurveyedAccessPoint(1, -50, 6, 4, "ridge"),
                                                        SurveyedAccessPoint(2, -70, 1, 0, "other")};
        CBridgeConfigDlg* wizard = AtSecurityPage(seen, "ridge");
        QVERIFY(wizard != nullptr);
        CBridgeSecureDlg* secure = wizard->SecurePage();
        // Seven characters is one short of the minimum, so Next stays on the security page.
        secure->KeyField()->setText("seven77");
        Click(wizard->NextButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageSecurity));
        QCOMPARE(CMessageBox::ShownBoxes().back().text,
                 QString("Please enter a key for 8~63 ASCII characters or 8~64 HEX characters!"));
        // A fourteen-character key passes. The next two clicks then go through the IP page, with
        // its starting values unchanged, to the finish page.
        secure->KeyField()->setText("ridge-key-2024");
        Click(wizard->NextButton());
        Click(wizard->NextButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageFinish));
        QCOMPARE(wizard->NextButton()->text(), QString("Save"));
        QVERIFY(wizard->FinishPage()->isVisible());
        QVERIFY(wizard->FinishPage()->Picture()->HasPicture());
        SaveScreenshot(wizard, "bridge_wizard_finish");

        // Back on the finish page restores "Next"; back at the survey the tick stays.
        Click(wizard->BackButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageIp));
        QCOMPARE(wizard->NextButton()->text(), QString("Next"));
        Click(wizard->BackButton());
        Click(wizard->BackButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageSurvey));
        QVERIFY(!wizard->BackButton()->isVisible());
        QVERIFY(wizard->NextButton()->isEnabled());
        QCOMPARE(wizard->SurveyPage()->SelectedMac(), std::string("0a:5e:00:00:00:01"));
        // Leaving the survey again opens the security page anew; the key typed stays.
        Click(wizard->NextButton());
        QCOMPARE(secure->KeyField()->text(), QString("ridge-key-2024"));
        Click(wizard->NextButton());
        Click(wizard->NextButton());
        // No bridge request goes out before the final Save click.
        QVERIFY(SentOf(kMsgBridgeSet).empty());
        Click(wizard->NextButton()); // Save

        // Save destroys the wizard and empties the survey table in the same step.
        QVERIFY(f->Page().Wizard() == nullptr);
        QCOMPARE(f->SurveyRows(), 0);
        const std::vector<SentRequest> sent = SentOf(kMsgBridgeSet);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].ip, std::string("10.0.0.7"));
        QCOMPARE(sent[0].mac, TestMacText(7));
        QVERIFY(sent[0].retransmit);
        QCOMPARE(sent[0].payload.size(), kConfigBridgeSize);
        config_bridge request;
        // The payload is copied into a config_bridge record so that each field can be read by
        // name.
        std::memcpy(&request, sent[0].payload.data(), sizeof(request));
        // Work mode 2, the ticked MAC and channel 6 come from the survey. Security code 4 becomes
        // secure mode 3, with auth type 0 and the typed key. The interval is 0, as shown on the
        // hidden field.
        QCOMPARE(int(request.work_mode), 2);
        QCOMPARE(MacBytesToText(std::span<const uint8_t, 6>(request.ap_mac, 6)), std::string("0a:5e:00:00:00:01"));
        QCOMPARE(int(request.channel), 6);
        QCOMPARE(std::string(request.ssid.View()), std::string("ridge"));
        QCOMPARE(int(request.secure_mode), 3);
        QCOMPARE(int(request.wpapsk_auth_type), 0);
        QCOMPARE(std::string(request.wpapsk_key_value.View()), std::string("ridge-key-2024"));
        QCOMPARE(uint32_t{request.wpapsk_key_time}, 0u);
        QCOMPARE(int(request.ip_mode), 1);
        QCOMPARE(IpBytesToText(std::span<const uint8_t, 4>(request.ip, 4)), std::string("10.0.0.7"));
        QCOMPARE(IpBytesToText(std::span<const uint8_t, 4>(request.ip_gateway, 4)), std::string("10.0.0.254"));
        // The payload is 328 bytes long, as the send log line states, so bytes 325 to 327 are its
        // last three. They must be zero.
        QCOMPARE(int(sent[0].payload[325]), 0);
        QCOMPARE(int(sent[0].payload[326]), 0);
        QCOMPARE(int(sent[0].payload[327]), 0);
        QVERIFY(LogCount("send date_len:328, ip:10.0.0.7, mac:" + TestMacText(7) +
                         ", msg_type:KAVRO_APBridgeSetRequest") >= 1);
        // Auto-refresh is back on once the wizard has closed after a Save.
        QVERIFY(PageHost()->AutoRefresh());
    }

    void theCloseButtonSendsNothingAndEmptiesTheSurveyTable()
    {
        CBridgeConfigDlg* wizard = AtSecurityPage({SurveyedAccessPoint(1, -50, 6, 0, "open")}, "open");
        QVERIFY(wizard != nullptr);
        Click(wizard->NextButton());
        Click(wizard->NextButton());
        QCOMPARE(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageFinish));
        QCOMPARE(f->SurveyRows(), 1);
        // Neither Return nor Escape closes the wizard; only the Close button does.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
            QTest::keyClick(wizard, key);
        QVERIFY(f->Page().Wizard() != nullptr);
        Click(wizard->CloseButton());
        QVERIFY(f->Page().Wizard() == nullptr);
        // Close empties the survey table, just as Save does, but sends no bridge request. The only
        // request sent is the single search from opening.
        QCOMPARE(f->SurveyRows(), 0);
        QVERIFY(SentOf(kMsgBridgeSet).empty());
        QCOMPARE(SentOf(kMsgSearchAp).size(), size_t(1));
    }

    void anAccessPointGoneFromTheSurveyOpensAnEmptyPage()
    {
        f->Store({BridgeableDevice(7)});
        CBridgeConfigDlg* wizard = OpenFirst();
        QVERIFY(wizard != nullptr);
        f->StoreSurvey({SurveyedAccessPoint(1, -50, 6, 4, "fleeting")});
        f->FinishSurvey(wizard);
        f->ClickCell(SurveyGrid(wizard), 0, kSurveyColumnSelect);
        // The table is emptied after the tick, so the security page finds no row for the selected
        // MAC. It opens with an empty SSID and security set to None.
        CApplicationApp::Instance().Store()->ClearSurveyTable();
        Click(wizard->NextButton());
        QCOMPARE(wizard->SecurePage()->SsidField()->text(), QString());
        QCOMPARE(wizard->SecurePage()->SecureModeCombo()->currentText(), QString("None"));
        // An empty SSID stops the wizard on the security page with its own warning.
        Click(wizard->NextButton());
        QCOMPARE(CMessageBox::ShownBoxes().back().text, QString("The ssid can not be empty!"));
    }

    void screenshotOfThePage()
    {
        ap_info_stu bridged = BridgeableDevice(5);
        // Three devices in the list: a plain one, one with status 2, and a model 14 one, shown in
        // the picture.
        f->Store({BridgeableDevice(4), bridged, BridgeableDevice(6, 14)});
        CApplicationApp::Instance().Store()->SetDeviceStatus(TestMacText(5), 2);
        f->ShowFirstTime();
        const QString path = SaveScreenshot(&f->Window(), "bridge_page");
        // An empty path is accepted as well as a file that was written.
        QVERIFY(path.isEmpty() || QFile::exists(path));
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. Each one runs between
// init and cleanup.
QTEST_MAIN(BridgePageTest)
#include "bridge_page_test.moc"
