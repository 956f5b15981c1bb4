// The reboot and restore pages against the device simulator: the real windows offscreen, with the
// device link started in the tool host of a test LAN and the pages' timers running in real time.
// Three ticked devices are rebooted: their rows turn to "Restarting", the wait window runs its
// minute, and afterwards the list shows them back online. Then a renamed device is restored and is
// listed under its factory name.
#include <cstdlib>
#include <fstream>

#include <QApplication>
#include <QHeaderView>
#include <QtTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/application_app.h"
#include "app/device_link.h"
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
#include "pages/device_action_dlg.h"
#include "pages/status_dlg.h"
#include "pages/wait_dlg.h"
#include "protocol/message_types.h"
#include "requests/ip_settings.h"
#include "store/display_values.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/text_bridge.h"

namespace
{

using namespace std::chrono_literals;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
constexpr int kDevices = 3;
// The wait window's minute, its searches and the refresh after it, with room to spare.
constexpr int kWaitAndRefreshMs = 75000;

class CActionPageView
{
public:
    explicit CActionPageView(CDeviceActionDlg* page) : m_page(page) {}

    CGridModel* Model() const { return m_page->Grid()->Model(); }
    int RowOf(const QString& mac) const { return RowWith(Model(), m_page->ColumnOf(ActionColumn::Mac), mac); }
    QString Cell(const QString& mac, ActionColumn content) const
    {
        const int row = RowOf(mac);
        return row < 0 ? QString() : Model()->CellText(row, m_page->ColumnOf(content));
    }
    // Every listed device shows the status text.
    bool AllShow(const QString& status) const
    {
        const int column = m_page->ColumnOf(ActionColumn::Status);
        for (int row = 0; row < Model()->RowCount(); ++row)
            if (Model()->CellText(row, column) != status)
                return false;
        return Model()->RowCount() > 0;
    }
    void Tick(const QString& mac) const
    {
        const QModelIndex cell = Model()->index(RowOf(mac), m_page->ColumnOf(ActionColumn::Tick));
        QTest::mouseClick(m_page->Grid()->viewport(), Qt::LeftButton, {}, m_page->Grid()->visualRect(cell).center());
    }

private:
    CDeviceActionDlg* m_page;
};

} // namespace

TEST(DeviceActionPageLan, RebootedDevicesComeBackAndARestoredOneGetsItsFactoryName)
{
    SKIP_WITHOUT_TEST_LAN();
    const CWindowLanProgram program;

    CTestLan lan("action");
    ASSERT_TRUE(lan.IsUp());
    const std::string state = program.Path() + "sim-state.json";
    const std::string control = program.Path() + "sim.ctl";
    CLanProcess sim = lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--heartbeat-interval", "2",
                                         "--reboot-silence", "20", "--state", state, "--control", control});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();

    // Everything from here on, the engine's sockets and threads included, lives in the tool host.
    const CWindowLanStart start(lan, program);
    ASSERT_TRUE(start.Started());

    const QString restarting = LocalToQString(StatusText(kStatusRestarting));
    const QString online = LocalToQString(StatusText(kStatusOnline));
    {
        CApplicationDlg window;
        ASSERT_TRUE(ShowAndSearch(window, kDevices));

        // Reboot: the header ticks all three.
        Click(window.MenuDlg()->Button(kPageReboot));
        auto* reboot = dynamic_cast<CDeviceActionDlg*>(window.ChildDlg()->Page(kPageReboot));
        ASSERT_NE(reboot, nullptr);
        const CActionPageView rebootView(reboot);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rebootView.Model()->RowCount() == kDevices; }, 5000));
        QHeaderView* header = reboot->Grid()->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
        ASSERT_EQ(rebootView.Model()->TickedRows().size(), size_t(kDevices));
        Click(reboot->ActionButton());
        ASSERT_NE(reboot->WaitWindow(), nullptr);

        // Each answer shows within a second of reaching the store.
        EXPECT_TRUE(QTest::qWaitFor([&] { return rebootView.AllShow(restarting); }, 8000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reboot->WaitWindow() == nullptr; }, kWaitAndRefreshMs));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return rebootView.Model()->RowCount() == kDevices && rebootView.AllShow(online); }, 5000));
        for (const nlohmann::json& device : DumpSimState(lan, control, state))
        {
            const std::string mac = device.at("mac");
            EXPECT_EQ(device.at("requests").value("9", 0), 1) << mac;
            // Started again during the wait: the simulated devices start up for 300 s at least.
            EXPECT_LT(device.value("up_time", 0L), 60) << mac;
        }

        // Restore: a device renamed since it was made gets its factory name back.
        const QString mac = "02:46:4d:00:00:02";
        const std::string factoryName = DumpSimDevice(lan, control, state, mac.toStdString()).value("name", "");
        ASSERT_FALSE(factoryName.empty());
        const ap_text_field<32> renamed = DeviceNameRequest("renamed-roof");
        ASSERT_TRUE(ProgramDeviceLink().SendPacketMutilcast("10.77.1.2", kMsgDeviceName, &renamed, sizeof(renamed),
                                                            mac.toStdString(), true));
        Click(window.MenuDlg()->Button(kPageRestore));
        auto* restore = dynamic_cast<CDeviceActionDlg*>(window.ChildDlg()->Page(kPageRestore));
        ASSERT_NE(restore, nullptr);
        const CActionPageView restoreView(restore);
        // The device reports the new name on its own; choosing the page again reads it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                Click(window.MenuDlg()->Button(kPageRestore));
                QTest::qWait(300);
                return restoreView.Cell(mac, ActionColumn::Location) == "renamed-roof";
            },
            10000));
        restoreView.Tick(mac);
        Click(restore->ActionButton());
        ASSERT_NE(restore->WaitWindow(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return restoreView.Cell(mac, ActionColumn::Status) == LocalToQString(StatusText(kStatusResetting)); },
            8000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return restore->WaitWindow() == nullptr; }, kWaitAndRefreshMs));
        EXPECT_TRUE(QTest::qWaitFor(
            [&]
            {
                return restoreView.Cell(mac, ActionColumn::Location) == LocalToQString(factoryName) &&
                       restoreView.Cell(mac, ActionColumn::Status) == online;
            },
            5000));
        EXPECT_EQ(restoreView.Model()->RowCount(), kDevices);
        const nlohmann::json restored = DumpSimDevice(lan, control, state, mac.toStdString());
        EXPECT_EQ(restored.value("name", ""), factoryName);
        EXPECT_EQ(restored.at("requests").value("10", 0), 1);
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
