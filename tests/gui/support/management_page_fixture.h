// The main window with the real management page over a fake device link and a store filled through
// its own writes, and the clicks the management page tests make. Timers never fire on their own:
// tests fire them.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "protocol/config_info.h"
#include "support/fake_device_link.h"

class CApplicationDlg;
class CGridView;
class CManagementConfigDlg;
class CManagementDlg;
class CPageTimer;
class QWidget;

class CManagementPageFixture
{
public:
    // The management page is chosen in the menu; its first refresh waits for ShowFirstTime.
    CManagementPageFixture();
    ~CManagementPageFixture();

    CFakeDeviceLink& Link() { return m_link; }
    CApplicationDlg& Window() { return *m_window; }
    CManagementDlg& Page() { return *m_page; }
    CGridView& Grid();

    void Store(const std::vector<ap_info_stu>& devices);
    void ShowFirstTime();

    CPageTimer* PageTimer(int id);
    CPageTimer* ContainerTimer(int id);

    void ClickHeader(int column);
    void ClickCell(int row, int column);
    // Clicks the edit icon of the row; the dialog that opened, or null.
    CManagementConfigDlg* OpenDialog(int row);
    QString Cell(int row, int column);

private:
    CFakeDeviceLink m_link;
    std::unique_ptr<CApplicationDlg> m_window;
    CManagementDlg* m_page = nullptr;
};

// A left click in the middle of the widget.
void Click(QWidget* widget);
