/*
 * Sets up the main window with the management page for GUI tests and drives it with clicks. The
 * constructor clears the device store, lets the window build the page through a factory lambda
 * that records it in m_page, and selects the page from the menu. The grid, timer and dialog
 * helpers all reach the page through m_page. The file also holds Click, the null-checked left
 * click that the bridge fixture uses too.
 */
#include "support/management_page_fixture.h"

#include <QHeaderView>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "app/gui/menu_dlg.h"
#include "pages/management_dlg.h"
#include "store/sql_management.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"

CManagementPageFixture::CManagementPageFixture()
{
    // Deletes every stored device so each fixture starts from an empty shared store.
    CSqlManagement* store = CApplicationApp::Instance().Store();
    std::vector<std::string> macs;
    store->ListDeviceMacs(macs);
    for (const std::string& mac : macs)
        store->DeleteDevice(mac);
    CMessageBox::ClearShownBoxes();

    m_window = std::make_unique<CApplicationDlg>(
        [this](int pageId, QWidget* parent) -> CPageDlg*
        {
            // Only kPageManagement builds a page; any other id gets null.
            if (pageId != kPageManagement)
                return nullptr;
            m_page = new CManagementDlg(m_link, parent);
            return m_page;
        });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Click fails the test on a null menu button. The comparison that follows checks that the
    // container switched to the management page.
    Click(m_window->MenuDlg()->Button(kPageManagement));
    QCOMPARE(m_window->ChildDlg()->CurrentPage(), kPageManagement);
}

CManagementPageFixture::~CManagementPageFixture()
{
    m_window.reset();
}

CGridView& CManagementPageFixture::Grid()
{
    return *m_page->Grid();
}

void CManagementPageFixture::Store(const std::vector<ap_info_stu>& devices)
{
    for (const ap_info_stu& device : devices)
        QVERIFY(CApplicationApp::Instance().Store()->SaveDeviceConfig(device));
}

void CManagementPageFixture::ShowFirstTime()
{
    QVERIFY(ContainerTimer(2000)->Fire());
}

CPageTimer* CManagementPageFixture::PageTimer(int id)
{
    // Only direct children named "timer<id>" match; anything else gives null.
    return m_page->findChild<CPageTimer*>(QString("timer%1").arg(id), Qt::FindDirectChildrenOnly);
}

CPageTimer* CManagementPageFixture::ContainerTimer(int id)
{
    return m_window->ChildDlg()->findChild<CPageTimer*>(QString("timer%1").arg(id), Qt::FindDirectChildrenOnly);
}

void CManagementPageFixture::ClickHeader(int column)
{
    QHeaderView* header = Grid().horizontalHeader();
    // A section starting at viewport x 200 with width 100 is clicked at x 250, at half the header
    // height.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void CManagementPageFixture::ClickCell(int row, int column)
{
    const QRect cell = Grid().visualRect(Grid().model()->index(row, column));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
}

CManagementConfigDlg* CManagementPageFixture::OpenDialog(int row)
{
    // Clicks the Operate cell of the row, then returns the page's configuration dialog, which is
    // null when none opened.
    ClickCell(row, kManagementColumnOperate);
    return m_page->ConfigDialog();
}

QString CManagementPageFixture::Cell(int row, int column)
{
    return Grid().Model()->CellText(row, column);
}

void Click(QWidget* widget)
{
    // On null, QVERIFY returns from Click without clicking. The caller itself keeps running, with
    // the test already marked failed.
    QVERIFY(widget != nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}
