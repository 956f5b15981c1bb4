// The main window with a real reboot or restore page over a fake device link and a store filled
// through its own writes, and the clicks the action page tests make. Timers never fire on their
// own: tests fire them.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "protocol/config_info.h"
#include "support/fake_device_link.h"

class CApplicationDlg;
class CDeviceActionDlg;
class CGridView;
class CPageTimer;

class CActionPageFixture
{
public:
    // pageId is kPageReboot or kPageRestore; the page is chosen in the menu, and its first refresh
    // waits for ShowFirstTime.
    explicit CActionPageFixture(int pageId);
    ~CActionPageFixture();

    CFakeDeviceLink& Link() { return m_link; }
    CApplicationDlg& Window() { return *m_window; }
    CDeviceActionDlg& Page() { return *m_page; }
    CGridView& Grid();

    void Store(const std::vector<ap_info_stu>& devices);
    void ShowFirstTime();

    CPageTimer* PageTimer(int id);
    CPageTimer* ContainerTimer(int id);

    void ClickHeader(int column);
    void ClickCell(int row, int column);
    void ClickActionButton();
    // The row that shows the MAC; -1 when none does.
    int RowOf(const std::string& mac);
    QString Cell(int row, int column);

private:
    CFakeDeviceLink m_link;
    std::unique_ptr<CApplicationDlg> m_window;
    CDeviceActionDlg* m_page = nullptr;
};
