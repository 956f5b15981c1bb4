// The main window with the real bridge page over a fake device link and a store filled through its
// own writes, and the clicks the bridge page and wizard tests make. Timers never fire on their own:
// tests fire them.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "protocol/config_info.h"
#include "protocol/survey_info.h"
#include "support/fake_device_link.h"

class CApplicationDlg;
class CBridgeConfigDlg;
class CBridgeDlg;
class CGridView;
class CPageTimer;

// A surveyed access point: MAC 0a:5e:00:00:00:<number>, its signal, channel, survey security code
// and SSID.
config_otherwl_basic SurveyedAccessPoint(int number, int signal, int channel, int secureMode, const std::string& ssid);

class CBridgePageFixture
{
public:
    // The bridge page is chosen in the menu; its first refresh waits for ShowFirstTime.
    CBridgePageFixture();
    ~CBridgePageFixture();

    CFakeDeviceLink& Link() { return m_link; }
    CApplicationDlg& Window() { return *m_window; }
    CBridgeDlg& Page() { return *m_page; }
    CGridView& Grid();

    void Store(const std::vector<ap_info_stu>& devices);
    // The access points as the device link stores a survey's answer.
    void StoreSurvey(const std::vector<config_otherwl_basic>& accessPoints);
    int SurveyRows();
    void ShowFirstTime();

    CPageTimer* PageTimer(int id);
    CPageTimer* ContainerTimer(int id);

    void ClickHeader(CGridView& grid, int column);
    void ClickCell(CGridView& grid, int row, int column);
    // Clicks the Operate picture of the row; the wizard that opened, or null.
    CBridgeConfigDlg* OpenWizard(int row);
    // The survey of the open wizard ends: the survey-complete flag is set and its timer ticks.
    void FinishSurvey(CBridgeConfigDlg* wizard);
    QString Cell(int row, int column);

private:
    CFakeDeviceLink m_link;
    std::unique_ptr<CApplicationDlg> m_window;
    CBridgeDlg* m_page = nullptr;
};
