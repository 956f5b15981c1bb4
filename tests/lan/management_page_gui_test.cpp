// The management page against the device simulator: the real windows offscreen, with the device
// link started in the tool host of a test LAN. The configuration dialog renames a device and moves
// it to a new address; after the wait window the list shows it under its new name at its new address.
// The simulated devices do not report a change on their own: what the list shows comes from the
// configuration the tool asks for once a device has taken a request.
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
#include "pages/ip_set_dlg.h"
#include "pages/management_config_dlg.h"
#include "pages/management_dlg.h"
#include "pages/status_dlg.h"
#include "pages/wait_dlg.h"
#include "ui/edit_field.h"
#include "ui/grid_view.h"
#include "ui/ip_address_field.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/tab_pages.h"

namespace
{

using namespace std::chrono_literals;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
constexpr int kDevices = 3;

} // namespace

TEST(ManagementPageLan, TheDialogRenamesAndMovesADeviceThatIsThenListedAtItsNewAddress)
{
    SKIP_WITHOUT_TEST_LAN();
    const CWindowLanProgram program;

    CTestLan lan("mgmt");
    ASSERT_TRUE(lan.IsUp());
    const std::string state = program.Path() + "sim-state.json";
    const std::string control = program.Path() + "sim.ctl";
    CLanProcess sim = lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--heartbeat-interval", "2",
                                         "--change-report", "-1", "--state", state, "--control", control});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();

    // Everything from here on, the engine's sockets and threads included, lives in the tool host.
    const CWindowLanStart start(lan, program);
    ASSERT_TRUE(start.Started());

    {
        CApplicationDlg window;
        // The installer searches on the status page, then turns to Device management.
        ASSERT_TRUE(ShowAndSearch(window, kDevices));
        Click(window.MenuDlg()->Button(kPageManagement));
        auto* page = dynamic_cast<CManagementDlg*>(window.ChildDlg()->Page(kPageManagement));
        ASSERT_NE(page, nullptr);
        CGridModel* model = page->Grid()->Model();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->RowCount() == kDevices; }, 5000));

        const QString mac = "02:46:4d:00:00:02";
        const int row = RowWith(model, kManagementColumnMac, mac);
        ASSERT_GE(row, 0);
        ASSERT_EQ(model->CellText(row, kManagementColumnIp), QString("10.77.1.2"));
        QTest::mouseClick(page->Grid()->viewport(), Qt::LeftButton, {},
                          page->Grid()->visualRect(model->index(row, kManagementColumnOperate)).center());
        CManagementConfigDlg* dialog = page->ConfigDialog();
        ASSERT_NE(dialog, nullptr);
        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabIp));
        ASSERT_EQ(dialog->IpTab()->Address(CIPSetDlg::kFieldIp)->Text(), QString("10.77.1.2"));

        const QString newName = QString::fromUtf8("\xe5\x8c\x97-roof");
        dialog->IpTab()->Address(CIPSetDlg::kFieldIp)->SetText("10.77.7.7");
        dialog->IpTab()->NameField()->setText(newName);
        Click(dialog->findChild<CPictureButton*>("saveButton"));
        EXPECT_TRUE(CMessageBox::ShownBoxes().empty());
        ASSERT_NE(dialog->WaitWindow(), nullptr);
        EXPECT_EQ(dialog->WaitWindow()->Seconds(), 15);

        // The wait window runs its 15 seconds and its searches, then the dialog closes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->ConfigDialog() == nullptr; }, 25000));
        const nlohmann::json device = DumpSimDevice(lan, control, state, mac.toStdString());
        EXPECT_EQ(device.value("ip", ""), "10.77.7.7");
        EXPECT_EQ(device.value("name", ""), newName.toStdString());

        // The refresh 2 s after the dialog closed, or the next one, lists it there.
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                const int moved = RowWith(model, kManagementColumnMac, mac);
                return moved >= 0 && model->CellText(moved, kManagementColumnIp) == "10.77.7.7" &&
                       model->CellText(moved, kManagementColumnLocation) == newName;
            },
            15000));
        EXPECT_EQ(model->RowCount(), kDevices);
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
