// The wireless settings against the device simulator: fieldmate-cli set of the SSID, channel, power
// and a WPA2-PSK key reaches done on a 2.4 GHz, a 5 GHz and a DFS model, and the configuration
// dialog, given the same change on the same devices, sends the same wireless requests byte for byte.
#include <cstdlib>
#include <fstream>
#include <map>

#include <QApplication>
#include <QComboBox>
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
#include "pages/management_config_dlg.h"
#include "pages/management_dlg.h"
#include "pages/status_dlg.h"
#include "pages/wireless_set_dlg.h"
#include "protocol/message_types.h"
#include "ui/edit_field.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"

namespace
{

using namespace std::chrono_literals;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
// Four devices of each model, so that each model has one the tab leaves the SSID to.
constexpr int kDevices = 12;
// These are passed to --models. Model 1 is given channel 11 below and the other two channel 44;
// model 14's wireless payload is longer than the others'.
const char* const kModels = "1,10,14";

// One device picked per model, with the channel string the test sets on it through both the CLI
// and the dialog.
struct target
{
    std::string mac;
    int model = 0;
    std::string channel; // one every country of the simulator offers on the device's band
};

// With exceptions off, a missing or malformed file yields a discarded value instead of throwing.
nlohmann::json ReadJson(const std::string& path)
{
    std::ifstream file(path);
    return nlohmann::json::parse(file, nullptr, false);
}

// The payload of the first wireless request each device received (retransmissions repeat it).
std::map<std::string, std::string> WirelessPayloads(const std::string& log)
{
    // Keyed by MAC; emplace never replaces an existing key, so only the first wireless datagram
    // per device is kept.
    std::map<std::string, std::string> payloads;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);)
    {
        // Each log line is one JSON record. A line that does not parse gives a discarded value,
        // which is_object rejects.
        const nlohmann::json datagram = nlohmann::json::parse(line, nullptr, false);
        // Only datagrams the simulator received ("in") of the wireless set type are counted.
        if (datagram.is_object() && datagram.value("dir", "") == "in" && datagram.value("type", 0) == kMsgWirelessSet)
            payloads.emplace(datagram.value("mac", ""), datagram.value("payload", ""));
    }
    return payloads;
}

// One simulator run on dev1, whose state, control and log files are named after name, so the CLI
// run and the dialog run keep separate logs in the same folder.
class CSimRun
{
public:
    CSimRun(CTestLan& lan, const std::string& directory, const std::string& name)
        : m_lan(lan), m_state(directory + name + ".json"), m_control(directory + name + ".ctl"),
          m_log(directory + name + ".jsonl")
    {
        // The members are initialised before the body runs, so the paths already hold their values
        // when the simulator is started with them.
        m_process = lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--models", kModels, "--state",
                                       m_state, "--control", m_control, "--log", m_log});
        m_up = SimReady(m_process);
    }

    bool Up() const { return m_up; }
    const std::string& Log() const { return m_log; }
    std::string Output() { return m_process.Output(); }
    nlohmann::json Devices()
    {
        // The simulator is asked over its control file to write its state, which is then read
        // back. A failed dump returns null, which the loops below see as no devices.
        if (m_lan.Run("", {kSim, "control", m_control, "dump"}) != 0)
            return {};
        return ReadJson(m_state);
    }
    int Stop() { return m_process.Stop(); }

private:
    CTestLan& m_lan;
    std::string m_state;
    std::string m_control;
    std::string m_log;
    CLanProcess m_process;
    bool m_up = false;
};

} // namespace

TEST(WirelessLan, SetAndTheDialogSendTheSameWirelessRequestOnEachBand)
{
    SKIP_WITHOUT_TEST_LAN();
    // fieldmate-cli is copied into the program folder next to the adapter library, so it can be
    // run from program.Path().
    const CWindowLanProgram program({"fieldmate-cli"});
    CTestLan lan("wireless");
    ASSERT_TRUE(lan.IsUp());

    // Both targets and fromCli outlive the first simulator's scope; the dialog run looks the same
    // MACs up again, so it relies on the simulator starting the same devices.
    std::vector<target> targets;
    std::map<std::string, std::string> fromCli;
    {
        // The CLI run has its own scope, so its simulator stops before the dialog run's simulator
        // starts.
        CSimRun sim(lan, program.Path(), "cli");
        ASSERT_TRUE(sim.Up()) << sim.Output();
        // The first device of each model whose work mode leaves the SSID and the channel open.
        for (const nlohmann::json& device : sim.Devices())
        {
            const int model = device.value("type", 0);
            const int workMode = device.value("work_mode", 0);
            if (workMode == 2 || workMode == 3 || workMode == 6 ||
                std::any_of(targets.begin(), targets.end(), [&](const target& t) { return t.model == model; }))
                continue;
            // Model 1 gets channel "11" and every other model gets "44".
            targets.push_back({device.value("mac", ""), model, model == 1 ? "11" : "44"});
        }
        // There must be one target per model; this fails if every device of some model runs in
        // work mode 2, 3 or 6.
        ASSERT_EQ(targets.size(), 3u);

        for (const target& device : targets)
        {
            std::string output;
            // The CLI runs in the tool host with XDG_RUNTIME_DIR set to the program folder, the
            // same folder CWindowLanProgram sets for the application.
            ASSERT_EQ(lan.Run("tool",
                              {program.Path() + "fieldmate-cli", "set", device.mac, "ssid=Ridge-PTP",
                               "channel=" + device.channel, "tx_power=18", "secure_mode=3",
                               "wpapsk_key_value=new-key-2024", "--format", "json"},
                              &output, {{"XDG_RUNTIME_DIR", program.Path()}}),
                      0)
                << output;
            const nlohmann::json rows = nlohmann::json::parse(output, nullptr, false);
            // The JSON output must be an array with exactly one row for the one device set.
            ASSERT_TRUE(rows.is_array() && rows.size() == 1) << output;
            EXPECT_EQ(rows[0].value("result", ""), "done") << device.model << ": " << output;
            EXPECT_NE(rows[0].value("detail", "").find("sent wireless"), std::string::npos) << output;
        }
        for (const nlohmann::json& device : sim.Devices())
            for (const target& changed : targets)
                if (device.value("mac", "") == changed.mac)
                {
                    EXPECT_EQ(device.value("ssid", ""), "Ridge-PTP") << changed.model;
                    // The state holds the channel as a number, so it is turned into text before
                    // being compared with the target's string.
                    EXPECT_EQ(std::to_string(device.value("channel", 0)), changed.channel) << changed.model;
                    EXPECT_EQ(device.value("tx_power", 0), 18) << changed.model;
                    // A security value of 3 matches the secure_mode=3 that was sent.
                    EXPECT_EQ(device.value("security", 0), 3) << changed.model;
                }
        fromCli = WirelessPayloads(sim.Log());
        EXPECT_EQ(sim.Stop(), 0) << sim.Output();
    }
    ASSERT_EQ(fromCli.size(), 3u);
    for (const target& device : targets)
        EXPECT_EQ(fromCli[device.mac].size(), 2u * (device.model == 14 ? 342 : 328)) << device.model;

    // The same change through the dialog, on the devices as the simulator starts them again.
    CSimRun sim(lan, program.Path(), "gui");
    ASSERT_TRUE(sim.Up()) << sim.Output();
    // Everything from here on, the engine's sockets and threads included, lives in the tool host.
    const CWindowLanStart start(lan, program);
    ASSERT_TRUE(start.Started());
    {
        CApplicationDlg window;
        // The timeout is raised to 30 s to leave time to list all twelve devices.
        ASSERT_TRUE(ShowAndSearch(window, kDevices, 30000));
        Click(window.MenuDlg()->Button(kPageManagement));
        auto* page = dynamic_cast<CManagementDlg*>(window.ChildDlg()->Page(kPageManagement));
        ASSERT_NE(page, nullptr);
        CGridModel* model = page->Grid()->Model();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->RowCount() == kDevices; }, 5000));

        for (const target& device : targets)
        {
            const int row = RowWith(model, kManagementColumnMac, QString::fromStdString(device.mac));
            ASSERT_GE(row, 0) << device.mac;
            // Clicking the middle of the row's operate cell opens the configuration dialog for
            // that device.
            QTest::mouseClick(page->Grid()->viewport(), Qt::LeftButton, {},
                              page->Grid()->visualRect(model->index(row, kManagementColumnOperate)).center());
            CManagementConfigDlg* dialog = page->ConfigDialog();
            ASSERT_NE(dialog, nullptr);
            CWirelessSetDlg* tab = dialog->WirelessTab();
            tab->SsidField()->setText("Ridge-PTP");
            const int channel = tab->ChannelCombo()->findText(QString::fromStdString(device.channel));
            // findText gives -1 when the combo does not offer the channel, so this catches a
            // channel the dialog does not list for the model.
            ASSERT_GE(channel, 0) << device.model;
            tab->ChannelCombo()->setCurrentIndex(channel);
            tab->PowerField()->setText("18");
            tab->SecureModeCombo()->setCurrentIndex(tab->SecureModeCombo()->findText("WPA2-PSK"));
            tab->KeyField()->setText("new-key-2024");
            Click(dialog->findChild<CPictureButton*>("saveButton"));
            EXPECT_TRUE(CMessageBox::ShownBoxes().empty());
            // Unlike a save that changes the address, this one brings up no wait window: the
            // dialog must simply close within 5 s.
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->ConfigDialog() == nullptr; }, 5000));
        }
        // This is an EXPECT rather than an ASSERT, so the byte-for-byte comparison below still
        // runs and reports which device is missing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return WirelessPayloads(sim.Log()).size() == targets.size(); }, 10000));
    }
    // The log is read again after the window scope has ended, with the simulator still running.
    const std::map<std::string, std::string> fromDialog = WirelessPayloads(sim.Log());
    for (const target& device : targets)
    {
        const auto found = fromDialog.find(device.mac);
        ASSERT_NE(found, fromDialog.end()) << device.model;
        // Each device's first dialog payload must equal the CLI payload recorded for the same MAC.
        EXPECT_EQ(found->second, fromCli[device.mac]) << device.model;
    }
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
