// The bridge page against the device simulator: the real windows offscreen, with the device link
// started in the tool host of a test LAN and the timers running in real time. A station's Operate
// opens the wizard, whose survey lists the access points the station sees; one secured with a
// pre-shared key is ticked, its key typed, the address kept, and Save bridges the station: the list
// shows "Bridge success" and the simulator has the station on that access point.
#include <cstdlib>
#include <fstream>

#include <QApplication>
#include <QtTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "app/gui/gui_startup.h"
#include "app/gui/menu_dlg.h"
#include "common/program_dir_copy.h"
#include "common/temp_dir.h"
#include "common/wait_for.h"
#include "lan/engine_lan_support.h"
#include "lan/sim_state.h"
#include "lan/window_lan_support.h"
#include "link/local_adapter_library.h"
#include "link/transmit_manage.h"
#include "pages/bridge_config_dlg.h"
#include "pages/bridge_dlg.h"
#include "pages/bridge_searcg_ap_dlg.h"
#include "pages/bridge_secure_dlg.h"
#include "pages/page_dlg.h"
#include "pages/status_dlg.h"
#include "protocol/message_types.h"
#include "requests/site_survey.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "ui/edit_field.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/text_bridge.h"

namespace
{

using namespace std::chrono_literals;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
constexpr int kDevices = 10;

void ClickCell(CGridView* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

TEST(BridgePageLan, AStationIsBridgedThroughTheWizardToAnAccessPointItSurveyed)
{
    SKIP_WITHOUT_TEST_LAN();
    const CWindowLanProgram program;

    CTestLan lan("bridge");
    ASSERT_TRUE(lan.IsUp());
    const std::string state = program.Path() + "sim-state.json";
    const std::string control = program.Path() + "sim.ctl";
    CLanProcess sim =
        lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--state", state, "--control", control});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();
    std::string station;
    for (const nlohmann::json& device : DumpSimState(lan, control, state))
        if (device.at("work_mode") == 2 && station.empty())
            station = device.at("mac");
    ASSERT_FALSE(station.empty());

    // Everything from here on, the engine's sockets and threads included, lives in the tool host.
    const CWindowLanStart start(lan, program);
    ASSERT_TRUE(start.Started());
    CSqlManagement& store = *CApplicationApp::Instance().Store();
    {
        CApplicationDlg window;
        ASSERT_TRUE(ShowAndSearch(window, kDevices));

        Click(window.MenuDlg()->Button(kPageBridge));
        auto* page = dynamic_cast<CBridgeDlg*>(window.ChildDlg()->Page(kPageBridge));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->Grid()->Model()->RowCount() == kDevices; }, 5000));
        const int stationRow = RowWith(page->Grid()->Model(), kBridgeColumnMac, QString::fromStdString(station));
        ASSERT_GE(stationRow, 0);
        ClickCell(page->Grid(), stationRow, kBridgeColumnOperate);
        CBridgeConfigDlg* wizard = page->Wizard();
        ASSERT_NE(wizard, nullptr);

        // The survey ends with the station's last answer, well before its 30 ticks.
        CBridgeSearcgAPDlg* survey = wizard->SurveyPage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !survey->IsScanning(); }, 10000));
        CGridView* surveyGrid = survey->Grid();
        ASSERT_EQ(surveyGrid->Model()->RowCount(), 12);
        // A simulated access point with a pre-shared key: its key is in its own stored record.
        int apRow = -1;
        ap_info_stu ap{};
        for (int row = 0; row < surveyGrid->Model()->RowCount() && apRow < 0; ++row)
        {
            const std::string mac = surveyGrid->Model()->CellText(row, kSurveyColumnMac).toStdString();
            if (store.GetDeviceByMac(mac, ap) && ap.config.secure_mode >= 2 && ap.config.secure_mode <= 4)
                apRow = row;
        }
        ASSERT_GE(apRow, 0) << "the station sees a simulated access point with a pre-shared key";
        ClickCell(surveyGrid, apRow, kSurveyColumnSelect);
        ASSERT_TRUE(wizard->NextButton()->isEnabled());
        Click(wizard->NextButton());

        ASSERT_EQ(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageSecurity));
        CBridgeSecureDlg* secure = wizard->SecurePage();
        EXPECT_EQ(secure->SsidField()->text().toStdString(), std::string(ap.config.ssid.View()));
        secure->KeyField()->setText(QString::fromStdString(std::string(ap.config.wpapsk_key_value.View())));
        Click(wizard->NextButton());
        ASSERT_EQ(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageIp));
        Click(wizard->NextButton());
        ASSERT_EQ(wizard->CurrentPage(), int(CBridgeConfigDlg::kPageFinish));
        Click(wizard->NextButton()); // Save
        ASSERT_TRUE(page->Wizard() == nullptr);

        // The list reads the status the answer left, 2 s after the wizard closed. The simulator
        // answers success only for an access point the station sees, with its security and key.
        const QString success = LocalToQString(StatusText(kStatusBridgeSuccess));
        EXPECT_TRUE(QTest::qWaitFor(
            [&]
            {
                const int row = RowWith(page->Grid()->Model(), kBridgeColumnMac, QString::fromStdString(station));
                return row >= 0 && page->Grid()->Model()->CellText(row, kBridgeColumnStatus) == success;
            },
            10000));
        std::vector<config_otherwl_basic> surveyRows;
        store.QuerySurveyList(0, true, surveyRows);
        EXPECT_TRUE(surveyRows.empty()) << "the wizard empties the survey table when it closes";
        for (const nlohmann::json& device : DumpSimState(lan, control, state))
            if (device.at("mac") == station)
            {
                EXPECT_EQ(device.at("requests").value(std::to_string(kMsgBridgeSet), 0), 1);
                EXPECT_EQ(device.at("requests").value(std::to_string(kMsgSearchAp), 0), 1);
            }
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
