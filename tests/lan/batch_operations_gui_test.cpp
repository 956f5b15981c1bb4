// The status page's batch operations against the device simulator: the real windows offscreen, with
// the device link started in the tool host of a test LAN. Three devices ticked in the grid get
// addresses from a range that crosses a .255 boundary; when the dialog's countdown ends they are
// listed at their new addresses in grid order. Then Set Bridge switches the bridge of the
// devices that have one, and the simulator's records change.
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <QApplication>
#include <QRadioButton>
#include <QtTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "app/gui/gui_startup.h"
#include "common/program_dir_copy.h"
#include "common/temp_dir.h"
#include "common/wait_for.h"
#include "lan/engine_lan_support.h"
#include "lan/sim_state.h"
#include "lan/window_lan_support.h"
#include "link/local_adapter_library.h"
#include "link/transmit_manage.h"
#include "pages/bridge_set_multi_dlg.h"
#include "pages/ipset_mutil_dlg.h"
#include "pages/status_dlg.h"
#include "requests/switch_request.h"
#include "ui/grid_view.h"
#include "ui/ip_address_field.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"

namespace
{

using namespace std::chrono_literals;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
constexpr int kDevices = 3;

int StoredRows(CGridModel* model)
{
    int stored = 0;
    for (int row = 0; row < model->RowCount(); ++row)
        stored += model->RowValue(row) == 1 ? 1 : 0;
    return stored;
}

void TickEveryRow(CStatusDlg* page)
{
    CGridModel* model = page->Grid()->Model();
    for (int row = 0; row < model->RowCount(); ++row)
        QTest::mouseClick(page->Grid()->viewport(), Qt::LeftButton, {},
                          page->Grid()->visualRect(model->index(row, kStatusColumnTick)).center());
}

} // namespace

TEST(BatchOperationsLan, ThreeDevicesAreAddressedAcrossABoundaryAndListedThereWhenTheCountdownEnds)
{
    SKIP_WITHOUT_TEST_LAN();
    const CWindowLanProgram program;

    CTestLan lan("batch");
    ASSERT_TRUE(lan.IsUp());
    const std::string state = program.Path() + "sim-state.json";
    const std::string control = program.Path() + "sim.ctl";
    // Model 4 has no transparent bridge; 1 and 6 have one. The devices report only when asked.
    CLanProcess sim =
        lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--models", "1,4,6", "--heartbeat-interval", "2",
                           "--change-report", "-1", "--state", state, "--control", control});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();

    // Everything from here on, the engine's sockets and threads included, lives in the tool host.
    const CWindowLanStart start(lan, program);
    ASSERT_TRUE(start.Started());

    {
        CApplicationDlg window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* page = dynamic_cast<CStatusDlg*>(window.ChildDlg()->Page(kPageStatus));
        ASSERT_NE(page, nullptr);
        CGridModel* model = page->Grid()->Model();
        auto* searchButton = page->findChild<CPictureButton*>("searchButton");
        Click(searchButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return StoredRows(model) == kDevices; }, 20000));
        Click(searchButton); // Stop
        ASSERT_EQ(model->RowCount(), kDevices);

        // The grid lists them by address, highest first: that is the order the range is handed out in.
        QStringList macs;
        for (int row = 0; row < kDevices; ++row)
            macs << model->CellText(row, kStatusColumnMac);
        ASSERT_EQ(model->CellText(0, kStatusColumnIp), QString("10.77.1.3"));
        TickEveryRow(page);
        Click(page->findChild<CPictureButton*>("setIpButton"));
        auto* dialog = qobject_cast<CIpsetMutilDlg*>(page->BatchDialog());
        ASSERT_NE(dialog, nullptr);
        dialog->Address(CIpsetMutilDlg::kFieldBegin)->SetText("10.77.2.254");
        dialog->Address(CIpsetMutilDlg::kFieldEnd)->SetText("10.77.3.10");
        dialog->Address(CIpsetMutilDlg::kFieldMask)->SetText("255.255.0.0");
        dialog->Address(CIpsetMutilDlg::kFieldGateway)->SetText("10.77.0.254");
        Click(dialog->findChild<CPictureButton*>("saveButton"));
        EXPECT_TRUE(CMessageBox::ShownBoxes().empty());
        ASSERT_TRUE(dialog->Saved());

        // 14.5 s of countdown with its searches; the dialog closes and the page shows what the store holds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->BatchDialog() == nullptr; }, 25000));
        const QString expected[] = {"10.77.2.254", "10.77.3.1", "10.77.3.2"};
        const nlohmann::json devices = DumpSimState(lan, control, state);
        for (int i = 0; i < kDevices; ++i)
        {
            const nlohmann::json device = SimDeviceOf(devices, macs[i].toStdString());
            EXPECT_EQ(device.value("ip", ""), expected[i].toStdString()) << macs[i].toStdString();
            EXPECT_EQ(device.value("gateway", ""), "10.77.0.254");
        }
        QStringList shownIps;
        QStringList shownMacs;
        for (int row = 0; row < model->RowCount(); ++row)
        {
            shownIps << model->CellText(row, kStatusColumnIp);
            shownMacs << model->CellText(row, kStatusColumnMac);
        }
        // Sorted highest first, the grid order is kept: the first device is now the last row.
        EXPECT_EQ(shownIps, QStringList({expected[2], expected[1], expected[0]}));
        EXPECT_EQ(shownMacs, QStringList({macs[2], macs[1], macs[0]}));

        // Set Bridge on every device: those without a bridge (model 4, and some work modes) show
        // "N/A" and are left out.
        std::map<std::string, int> bridgeBefore;
        std::set<std::string> withBridge;
        for (const nlohmann::json& device : DumpSimState(lan, control, state))
        {
            bridgeBefore[device.at("mac")] = device.at("bridge_transparent").get<int>();
            if (HasSwitch(DeviceSwitch::TransparentBridge, device.at("type"), device.at("work_mode")))
                withBridge.insert(device.at("mac"));
        }
        ASSERT_FALSE(withBridge.empty());
        ASSERT_LT(withBridge.size(), size_t(kDevices));
        TickEveryRow(page);
        Click(page->findChild<CPictureButton*>("setBridgeButton"));
        std::set<std::string> selected;
        for (const selection_entry& entry : page->Selection())
            selected.insert(entry.mac);
        ASSERT_EQ(selected, withBridge);
        auto* bridge = qobject_cast<CBridgeSetMultiDlg*>(page->BatchDialog());
        ASSERT_NE(bridge, nullptr);
        bridge->EnableButton()->setChecked(true);
        Click(bridge->findChild<CPictureButton*>("saveButton"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                for (const selection_entry& entry : page->Selection())
                    if (SimDeviceOf(DumpSimState(lan, control, state), entry.mac).value("bridge_transparent", -1) != 1)
                        return false;
                return true;
            },
            10000));
        for (const nlohmann::json& device : DumpSimState(lan, control, state))
        {
            if (!withBridge.contains(device.at("mac")))
            {
                EXPECT_EQ(device.at("bridge_transparent").get<int>(), bridgeBefore[device.at("mac")]);
            }
        }
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
