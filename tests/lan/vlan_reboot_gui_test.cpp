// The VLAN and scheduled reboot tabs against the device simulator: the real windows offscreen, with
// the device link in the tool host of a test LAN. One save moves a port-rich access point to a new
// address, switches its VLAN on with identifiers on every port and sets a weekly reboot; the device
// takes all of it, the VLAN together with the address.
#include <cstdlib>
#include <fstream>

#include <QApplication>
#include <QCheckBox>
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
#include "pages/time_reboot_dlg.h"
#include "pages/vlan_dlg.h"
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
constexpr int kDevices = 6;

void Toggle(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

TEST(VlanRebootLan, OneSaveMovesADeviceAndSetsItsVlanAndWeeklyReboot)
{
    SKIP_WITHOUT_TEST_LAN();
    const CWindowLanProgram program;

    CTestLan lan("vlan");
    ASSERT_TRUE(lan.IsUp());
    const std::string state = program.Path() + "sim-state.json";
    const std::string control = program.Path() + "sim.ctl";
    CLanProcess sim =
        lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--models", "10", "--heartbeat-interval", "2",
                           "--change-report", "-1", "--state", state, "--control", control});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();

    // A port-rich device may change its VLAN only as an access point.
    std::string macText;
    std::string oldIp;
    for (const nlohmann::json& device : DumpSimState(lan, control, state))
        if (device.value("work_mode", 0) == 1 && device.value("vlan_en", 1) == 0)
        {
            macText = device.at("mac");
            oldIp = device.at("ip");
            break;
        }
    ASSERT_FALSE(macText.empty()) << "no access point without VLAN among the simulated devices";

    // Everything from here on, the engine's sockets and threads included, lives in the tool host.
    const CWindowLanStart start(lan, program);
    ASSERT_TRUE(start.Started());

    {
        CApplicationDlg window;
        ASSERT_TRUE(ShowAndSearch(window, kDevices));
        Click(window.MenuDlg()->Button(kPageManagement));
        auto* page = dynamic_cast<CManagementDlg*>(window.ChildDlg()->Page(kPageManagement));
        ASSERT_NE(page, nullptr);
        CGridModel* model = page->Grid()->Model();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->RowCount() == kDevices; }, 5000));

        const QString mac = QString::fromStdString(macText);
        const int row = RowWith(model, kManagementColumnMac, mac);
        ASSERT_GE(row, 0);
        QTest::mouseClick(page->Grid()->viewport(), Qt::LeftButton, {},
                          page->Grid()->visualRect(model->index(row, kManagementColumnOperate)).center());
        CManagementConfigDlg* dialog = page->ConfigDialog();
        ASSERT_NE(dialog, nullptr);

        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabIp));
        dialog->IpTab()->Address(CIPSetDlg::kFieldIp)->SetText("10.77.7.8");

        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabVlan));
        CVlanDlg* vlan = dialog->VlanTab();
        ASSERT_TRUE(vlan->EnableBox()->isEnabled());
        Toggle(vlan->EnableBox());
        const std::pair<VlanField, const char*> identifiers[] = {{VlanField::Pvid, "7"},  {VlanField::Manage, "8"},
                                                                 {VlanField::Wlan, "9"},  {VlanField::Lan2, "10"},
                                                                 {VlanField::Lan3, "11"}, {VlanField::Lan4, "4094"}};
        for (const auto& [field, text] : identifiers)
            vlan->Field(field)->setText(text);

        Click(dialog->Tabs()->TabButton(CManagementConfigDlg::kTabReboot));
        CTimeRebootDlg* reboot = dialog->TimeRebootTab();
        if (!reboot->EnableBox()->isChecked())
            Toggle(reboot->EnableBox());
        if (reboot->EverydayBox()->isChecked())
            Toggle(reboot->EverydayBox());
        for (size_t day = 0; day < kRebootDayCount; ++day)
            if (reboot->DayBox(day)->isChecked() != (day == 0 || day == 4)) // Monday and Friday
                Toggle(reboot->DayBox(day));
        reboot->HourField()->setText("3");
        reboot->MinuteField()->setText("30");

        Click(dialog->findChild<CPictureButton*>("saveButton"));
        EXPECT_TRUE(CMessageBox::ShownBoxes().empty());
        CWaitDlg* wait = dialog->WaitWindow();
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->Seconds(), 60);
        EXPECT_FALSE(wait->Searches());

        // The device answers every request and reports from its new address; the installer need
        // not sit out the whole minute.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return DumpSimDevice(lan, control, state, macText).value("ip", "") == "10.77.7.8"; }, 15000));
        Click(wait->findChild<CPictureButton*>("closeButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->ConfigDialog() == nullptr; }, 5000));

        const nlohmann::json device = DumpSimDevice(lan, control, state, macText);
        EXPECT_EQ(device.value("vlan_en", 0), 1);
        EXPECT_EQ(device.value("vlan_pvid", 0), 7);
        EXPECT_EQ(device.value("vlan_id", 0), 8);
        EXPECT_EQ(device.value("vlan_id_wlan", 0), 9);
        EXPECT_EQ(device.value("vlan_id_lan", 0), 10);
        EXPECT_EQ(device.value("vlan_id_lan3", 0), 11);
        EXPECT_EQ(device.value("vlan_id_lan4", 0), 4094);
        EXPECT_EQ(device.value("restart_en", 0), 1);
        EXPECT_EQ(device.value("restart_type", 0), 0x22);
        EXPECT_EQ(device.value("restart_time", 0), 210);
        for (const char* type : {"3", "5", "13"})
            EXPECT_GE(device["requests"].value(type, 0), 1) << "message type " << type;

        // The tool asked the device at its new address: the list shows it there.
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                const int moved = RowWith(model, kManagementColumnMac, mac);
                return moved >= 0 && model->CellText(moved, kManagementColumnIp) == "10.77.7.8";
            },
            15000));
        EXPECT_EQ(model->RowCount(), kDevices);
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
