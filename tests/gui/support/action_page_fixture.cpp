/*
 * Builds the main window around a reboot or restore page for GUI tests and drives that page with
 * simulated clicks. The constructor empties the shared device store, lets the window build the
 * page through a factory lambda, and then selects the page from the menu. The lambda stores the
 * page in m_page, and every later helper reaches the grid, the action button and the MAC column
 * through that pointer. Timers are looked up by object names of the form "timer<id>".
 */
#include "support/action_page_fixture.h"

#include <QHeaderView>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "app/gui/menu_dlg.h"
#include "pages/reboot_dlg.h"
#include "pages/restore_dlg.h"
#include "store/sql_management.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/text_bridge.h"

CActionPageFixture::CActionPageFixture(int pageId)
{
    // Deletes every stored device by its MAC so each fixture starts from an empty store, since the
    // application singleton keeps the store between tests.
    CSqlManagement* store = CApplicationApp::Instance().Store();
    std::vector<std::string> macs;
    store->ListDeviceMacs(macs);
    for (const std::string& mac : macs)
        store->DeleteDevice(mac);
    CMessageBox::ClearShownBoxes();

    // The factory returns null for any id other than pageId. For pageId it builds a reboot page
    // when pageId is kPageReboot and a restore page for any other value, and records it in m_page.
    m_window = std::make_unique<CApplicationDlg>(
        [this, pageId](int id, QWidget* parent) -> CPageDlg*
        {
            if (id != pageId)
                return nullptr;
            if (pageId == kPageReboot)
                m_page = new CRebootDlg(m_link, parent);
            else
                m_page = new CRestoreDlg(m_link, parent);
            return m_page;
        });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // QVERIFY and QCOMPARE return from the constructor on failure, which leaves the page
    // unselected and marks the test failed.
    QTest::mouseClick(m_window->MenuDlg()->Button(pageId), Qt::LeftButton);
    QCOMPARE(m_window->ChildDlg()->CurrentPage(), pageId);
}

CActionPageFixture::~CActionPageFixture()
{
    // Destroys the window explicitly before the other members go.
    m_window.reset();
}

CGridView& CActionPageFixture::Grid()
{
    return *m_page->Grid();
}

void CActionPageFixture::Store(const std::vector<ap_info_stu>& devices)
{
    for (const ap_info_stu& device : devices)
        QVERIFY(CApplicationApp::Instance().Store()->SaveDeviceConfig(device));
}

void CActionPageFixture::ShowFirstTime()
{
    QVERIFY(ContainerTimer(2000)->Fire());
}

CPageTimer* CActionPageFixture::PageTimer(int id)
{
    // Only direct children named "timer<id>" match, so a timer owned by a nested widget is not
    // found and null comes back.
    return m_page->findChild<CPageTimer*>(QString("timer%1").arg(id), Qt::FindDirectChildrenOnly);
}

CPageTimer* CActionPageFixture::ContainerTimer(int id)
{
    return m_window->ChildDlg()->findChild<CPageTimer*>(QString("timer%1").arg(id), Qt::FindDirectChildrenOnly);
}

void CActionPageFixture::ClickHeader(int column)
{
    QHeaderView* header = Grid().horizontalHeader();
    // Clicks the middle of the section at half the header height. For example, a section at
    // viewport x 120 with width 80 is clicked at x 160.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void CActionPageFixture::ClickCell(int row, int column)
{
    const QRect cell = Grid().visualRect(Grid().model()->index(row, column));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
}

void CActionPageFixture::ClickActionButton()
{
    QTest::mouseClick(m_page->ActionButton(), Qt::LeftButton);
}

int CActionPageFixture::RowOf(const std::string& mac)
{
    // The MAC column position is asked of the page rather than fixed. Rows are scanned top-down,
    // and the first exact text match wins.
    const int column = m_page->ColumnOf(ActionColumn::Mac);
    for (int row = 0; row < Grid().Model()->RowCount(); ++row)
        if (Grid().Model()->CellText(row, column) == LocalToQString(mac))
            return row;
    return -1;
}

QString CActionPageFixture::Cell(int row, int column)
{
    return Grid().Model()->CellText(row, column);
}
