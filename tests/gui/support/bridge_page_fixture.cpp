/*
 * Sets up the main window with the bridge page for GUI tests, seeds the device store and the
 * survey table, and drives both the page and its configuration wizard. The constructor clears both
 * tables, lets the window build the page through a factory lambda that records it in m_page, and
 * selects it from the menu. Later helpers reach the grid, the Operate column and the open wizard
 * through m_page. FinishSurvey ends a wizard's survey in a fixed order: it waits for the page's
 * senders, sets the fake link's complete flag, then fires the survey page's timer by hand.
 */
#include "support/bridge_page_fixture.h"

#include <cstring>

#include <QHeaderView>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "app/gui/menu_dlg.h"
#include "pages/bridge_config_dlg.h"
#include "pages/bridge_dlg.h"
#include "pages/bridge_searcg_ap_dlg.h"
#include "store/sql_management.h"
#include "support/management_page_fixture.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"

config_otherwl_basic SurveyedAccessPoint(int number, int signal, int channel, int secureMode, const std::string& ssid)
{
    // Zeroes the whole struct first, so every field not set below reads as zero.
    config_otherwl_basic ap;
    std::memset(&ap, 0, sizeof(ap));
    // Only the last MAC byte varies, taken from the low 8 bits of number. Both 3 and 259 give
    // 0a:5e:00:00:00:03.
    const uint8_t mac[] = {0x0a, 0x5e, 0, 0, 0, static_cast<uint8_t>(number)};
    std::memcpy(ap.mac, mac, 6);
    // These narrowing casts keep the low byte. A signal of -70 stays -70, but values outside
    // -128..127 wrap.
    ap.signal = static_cast<int8_t>(signal);
    ap.channel = static_cast<uint8_t>(channel);
    ap.secure_mode = static_cast<uint8_t>(secureMode);
    ap.ssid.Assign(ssid);
    return ap;
}

CBridgePageFixture::CBridgePageFixture()
{
    CSqlManagement* store = CApplicationApp::Instance().Store();
    std::vector<std::string> macs;
    store->ListDeviceMacs(macs);
    for (const std::string& mac : macs)
        store->DeleteDevice(mac);
    // The survey table is cleared as well, so SurveyRows and the page see only the survey this
    // test stores.
    store->ClearSurveyTable();
    CMessageBox::ClearShownBoxes();

    m_window = std::make_unique<CApplicationDlg>(
        [this](int pageId, QWidget* parent) -> CPageDlg*
        {
            // Only kPageBridge builds a page; any other id gets null.
            if (pageId != kPageBridge)
                return nullptr;
            m_page = new CBridgeDlg(m_link, parent);
            return m_page;
        });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Click fails the test on a null menu button instead of clicking it.
    Click(m_window->MenuDlg()->Button(kPageBridge));
    QCOMPARE(m_window->ChildDlg()->CurrentPage(), kPageBridge);
}

CBridgePageFixture::~CBridgePageFixture()
{
    m_window.reset();
}

CGridView& CBridgePageFixture::Grid()
{
    return *m_page->Grid();
}

void CBridgePageFixture::Store(const std::vector<ap_info_stu>& devices)
{
    for (const ap_info_stu& device : devices)
        QVERIFY(CApplicationApp::Instance().Store()->SaveDeviceConfig(device));
}

void CBridgePageFixture::StoreSurvey(const std::vector<config_otherwl_basic>& accessPoints)
{
    ap_survey_info report{};
    report.packet_count = 1;
    report.icount = static_cast<uint8_t>(accessPoints.size());
    // Entries past kSurveyMaxEntries are not copied into the report.
    for (size_t i = 0; i < accessPoints.size() && i < kSurveyMaxEntries; ++i)
        report.entries[i] = accessPoints[i];
    QVERIFY(CApplicationApp::Instance().Store()->SaveSurveyReport(report));
}

int CBridgePageFixture::SurveyRows()
{
    std::vector<config_otherwl_basic> rows;
    // The count is the size of the list the store returns for this query, not the number of rows a
    // grid shows.
    CApplicationApp::Instance().Store()->QuerySurveyList(0, true, rows);
    return static_cast<int>(rows.size());
}

void CBridgePageFixture::ShowFirstTime()
{
    QVERIFY(ContainerTimer(2000)->Fire());
}

CPageTimer* CBridgePageFixture::PageTimer(int id)
{
    return m_page->findChild<CPageTimer*>(QString("timer%1").arg(id), Qt::FindDirectChildrenOnly);
}

CPageTimer* CBridgePageFixture::ContainerTimer(int id)
{
    return m_window->ChildDlg()->findChild<CPageTimer*>(QString("timer%1").arg(id), Qt::FindDirectChildrenOnly);
}

// Takes the grid as an argument, so a wizard's grid can be clicked as well as Grid().
void CBridgePageFixture::ClickHeader(CGridView& grid, int column)
{
    QHeaderView* header = grid.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void CBridgePageFixture::ClickCell(CGridView& grid, int row, int column)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

CBridgeConfigDlg* CBridgePageFixture::OpenWizard(int row)
{
    // Clicks the Operate cell of the row, then returns whatever wizard the page holds afterwards.
    ClickCell(Grid(), row, kBridgeColumnOperate);
    return m_page->Wizard();
}

void CBridgePageFixture::FinishSurvey(CBridgeConfigDlg* wizard)
{
    QVERIFY(wizard != nullptr);
    // After the survey request has left, which clears the flag.
    m_page->WaitForSenders();
    // The flag must be set only after the send has been seen, because a survey request sent
    // through the fake link clears it; set earlier, it would be undone.
    m_link.SetSurveyComplete(true);
    // Looks up the timer named "timer1000" among the direct children of the wizard's survey page.
    auto* timer = wizard->SurveyPage()->findChild<CPageTimer*>("timer1000", Qt::FindDirectChildrenOnly);
    QVERIFY(timer != nullptr);
    QVERIFY(timer->Fire());
}

QString CBridgePageFixture::Cell(int row, int column)
{
    return Grid().Model()->CellText(row, column);
}
