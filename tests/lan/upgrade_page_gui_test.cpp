// The upgrade page against the device simulator: the real window offscreen, the device link in the
// tool host of a test LAN, the program's own file server started from the program directory, and the
// dialog's timers in real time. Three ticked devices fetch the whole file, flash it and are listed
// with the new version after the dialog; nothing of the file server is left afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <QApplication>
#include <QHeaderView>
#include <QProgressBar>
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
#include "pages/status_dlg.h"
#include "pages/upgrade_config_dlg.h"
#include "pages/upgrade_dlg.h"
#include "protocol/message_types.h"
#include "store/display_values.h"
#include "ui/file_dialog.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/text_bridge.h"

namespace
{

using namespace std::chrono_literals;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
constexpr int kDevices = 3;
// The transfer phase ends a tick after the batch settles; the upgrade phase runs its 130 s.
constexpr int kTransferMs = 40000;
constexpr int kUpgradePhaseAndRefreshMs = 150000;

// The window as the installer sees it, kept beside the other screenshots.
void SaveShot(QWidget* window, const QString& name)
{
    const QString folder = QString::fromUtf8(FIELDMATE_BINARY_DIR "/../artifacts");
    std::filesystem::create_directories(folder.toStdString());
    window->grab().save(folder + "/" + name + ".png");
}

std::string ColumnText(CUpgradeDlg* page, ActionColumn content, int row)
{
    return QStringToLocal(page->Grid()->Model()->CellText(row, page->ColumnOf(content)));
}

} // namespace

TEST(UpgradePageLan, ThreeDevicesAreUpgradedThroughTheWindowAndTheServerIsGoneAfterwards)
{
    SKIP_WITHOUT_TEST_LAN();
    const CWindowLanProgram program;
    ASSERT_TRUE(std::filesystem::exists(program.Path() + "service/FileServer"));
    const std::string firmware = program.Path() + "fw-5.9.1.bin";
    const size_t size = 150 * 1024 + 3;
    std::ofstream(firmware, std::ios::binary) << std::string(size, '\x5a');

    CTestLan lan("upgrade");
    ASSERT_TRUE(lan.IsUp());
    const std::string state = program.Path() + "sim-state.json";
    const std::string control = program.Path() + "sim.ctl";
    CLanProcess sim =
        lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--models", "263", "--heartbeat-interval", "2",
                           "--flash-seconds", "3", "--reboot-silence", "10", "--state", state, "--control", control});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();

    // Everything from here on, the engine and the file server it starts included, lives in the tool host.
    const CWindowLanStart start(lan, program);
    ASSERT_TRUE(start.Started());
    {
        CApplicationDlg window;
        ASSERT_TRUE(ShowAndSearch(window, kDevices));

        Click(window.MenuDlg()->Button(kPageUpgrade));
        auto* page = dynamic_cast<CUpgradeDlg*>(window.ChildDlg()->Page(kPageUpgrade));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->Grid()->Model()->RowCount() == kDevices; }, 5000));
        QHeaderView* header = page->Grid()->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
        ASSERT_EQ(page->Grid()->Model()->TickedRows().size(), size_t(kDevices));
        Click(page->ActionButton());
        CUpgradeConfigDlg* dialog = page->ConfigDialog();
        ASSERT_NE(dialog, nullptr);
        CFileDialog::SetNextAnswer(QString::fromStdString(firmware));
        Click(dialog->ScanButton());
        Click(dialog->UpgradeButton());
        ASSERT_EQ(dialog->CurrentPhase(), CUpgradeConfigDlg::Phase::Transfer);

        // The status column follows the devices every second; the phase changes once all fetched.
        std::set<std::string> seen;
        const auto look = [&]
        {
            for (int row = 0; row < page->Grid()->Model()->RowCount(); ++row)
                seen.insert(ColumnText(page, ActionColumn::Status, row));
        };
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                look();
                return page->ConfigDialog() == nullptr ||
                       page->ConfigDialog()->CurrentPhase() == CUpgradeConfigDlg::Phase::Upgrade;
            },
            kTransferMs));
        ASSERT_NE(page->ConfigDialog(), nullptr) << "closed early: every device failed";
        EXPECT_TRUE(dialog->Progress()->isVisible());
        QTest::qWait(1500);
        look();
        SaveShot(&window, "upgrade_lan_upgrading_phase");
        SaveShot(page->ConfigDialog(), "upgrade_lan_upgrading_phase_dialog");
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                look();
                return page->ConfigDialog() == nullptr;
            },
            kUpgradePhaseAndRefreshMs));
        EXPECT_TRUE(seen.count(StatusText(kStatusUpgrading)) || seen.count(StatusText(kStatusUpgradeSuccess)))
            << "the statuses of the upgrade were shown";

        // A second after the dialog the list is read again: the devices are back with the new version.
        EXPECT_TRUE(QTest::qWaitFor(
            [&]
            {
                if (page->Grid()->Model()->RowCount() != kDevices)
                    return false;
                for (int row = 0; row < kDevices; ++row)
                    if (ColumnText(page, ActionColumn::Version, row) != "V5.9.1")
                        return false;
                return true;
            },
            20000));
        SaveShot(&window, "upgrade_lan_after");
        for (const nlohmann::json& device : DumpSimState(lan, control, state))
        {
            const std::string mac = device.at("mac");
            EXPECT_EQ(device.value("version", ""), "V5.9.1") << mac;
            EXPECT_EQ(device.at("image").value("fetches", 0), 1) << mac;
            EXPECT_EQ(device.at("image").value("bytes", size_t{0}), size) << mac;
            EXPECT_EQ(device.at("requests").value(std::to_string(kMsgUpgradeRequest), 0), 1) << mac;
            EXPECT_EQ(device.at("requests").value(std::to_string(kMsgUpgradeStart), 0), 1) << mac;
        }
        std::string output;
        EXPECT_EQ(lan.Run("tool", {"pgrep", "-x", "FileServer"}, &output), 1) << output;
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
