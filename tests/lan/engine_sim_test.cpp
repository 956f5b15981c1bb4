// The engine against the device simulator: a search that finds fifty devices and stores them, and
// a shutdown that releases every one of them once.
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/temp_dir.h"
#include "common/wait_for.h"
#include "lan/engine_lan_support.h"
#include "lan/sim_state.h"
#include "link/transmit_manage.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

using namespace std::chrono_literals;

// The simulator's path is joined at compile time from the build folder macro and a string literal.
// The same binary is started once as the device simulator and run again for each control dump.
const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";

// Counts every MAC the store lists, so it reflects rows already written and not devices the engine
// only holds in memory.
size_t StoredCount(CSqlManagement& store)
{
    std::vector<std::string> macs;
    store.ListDeviceMacs(macs);
    return macs.size();
}

nlohmann::json ReadState(const std::string& path)
{
    std::ifstream file(path);
    // Parsing with exceptions off gives a discarded value, not an exception, for a missing or
    // half-written file. The `is_array` checks below then fail softly, and the wait loop simply
    // retries.
    return nlohmann::json::parse(file, nullptr, false);
}

} // namespace

TEST(EngineSim, FiftyDevicesAreFoundStoredAndReleasedAtShutdown)
{
    SKIP_WITHOUT_TEST_LAN();
    constexpr size_t kDevices = 50;
    CTempDir program;
    ASSERT_TRUE(OpenLog(program.Path()));
    CSqlManagement store(program.Path());
    CTestLan lan("sim50");
    ASSERT_TRUE(lan.IsUp());
    // The state and control paths are appended straight onto `program.Path()` with no separator,
    // so that path is expected to end in a slash.
    const std::string state = program.Path() + "sim-state.json";
    const std::string control = program.Path() + "sim.ctl";
    CLanProcess sim =
        lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--state", state, "--control", control});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();

    {
        // The engine is built inside the tool namespace scope so its sockets live there. Leaving
        // the brace destroys the engine, and that is what sends the release messages checked
        // afterwards.
        CNamespaceScope tool(lan.Namespace("tool"));
        ASSERT_TRUE(tool.Entered());
        AcTransmitManage engine(nullptr, &store, FIELDMATE_BINARY_DIR "/libLocalAdapter.so");
        ASSERT_TRUE(engine.Init(3, 2000));

        // The status page's search: the three opening steps, then a broadcast every 3 seconds.
        const auto started = std::chrono::steady_clock::now();
        engine.RefreshCaptureDevices();
        engine.ReleasePendingManageAp();
        engine.DeletePendingManageAp();
        engine.SyncStoreWithManageAp();
        // Starting the schedule at `started` makes the first loop pass broadcast at once. Each
        // next send is set 3 s after the previous schedule rather than after the actual send, so
        // the 5 ms sleeps add no drift.
        auto nextBroadcast = started;
        // Records the first moment the engine's table held all fifty devices, which can come
        // before they are stored. If it is never seen, the printout falls back to the storing
        // time.
        std::optional<std::chrono::steady_clock::duration> allPending;
        // The loop ends when all fifty are stored or after 30 s. The assertion below turns a
        // timeout into a failure.
        while (StoredCount(store) < kDevices && std::chrono::steady_clock::now() - started < 30s)
        {
            if (std::chrono::steady_clock::now() >= nextBroadcast)
            {
                engine.SendPacketBroadcast();
                nextBroadcast += 3s;
            }
            if (!allPending && engine.ManagedDevices().size() == kDevices)
                allPending = std::chrono::steady_clock::now() - started;
            std::this_thread::sleep_for(5ms);
        }
        const auto allStored = std::chrono::steady_clock::now() - started;
        ASSERT_EQ(StoredCount(store), kDevices);
        std::printf("%zu devices: all in the table after %lld ms, all stored after %lld ms\n", kDevices,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(allPending.value_or(allStored)).count()),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(allStored).count()));

        // Each stored row is the device the simulator runs, online.
        ASSERT_EQ(lan.Run("", {kSim, "control", control, "dump"}), 0);
        // The dump command makes the simulator write its state file, so it must run before the
        // file is read.
        const nlohmann::json devices = ReadState(state);
        ASSERT_TRUE(devices.is_array()) << ReadTextFile(state);
        ASSERT_EQ(devices.size(), kDevices);
        for (const nlohmann::json& device : devices)
        {
            const std::string mac = device.at("mac");
            SCOPED_TRACE(mac);
            ap_info_stu row;
            ASSERT_TRUE(store.GetDeviceByMac(mac, row));
            EXPECT_EQ(int{row.ap_status}, 1);
            // The store keeps the address as four raw bytes, which are turned into dotted text to
            // compare with the simulator's string.
            EXPECT_EQ(IpBytesToText(std::span<const uint8_t, 4>(row.config.ip, 4)), device.at("ip"));
            EXPECT_EQ(int{row.ap_type}, device.at("type").get<int>());
            EXPECT_EQ(row.config.ap_name.Str(), device.at("name"));
            EXPECT_EQ(row.config.version.Str(), device.at("version"));
        }
        // Every configuration query was answered, so nothing is left to retransmit after a pass.
        WaitFor([&] { return engine.RetransmissionEntries().empty(); }, 10s);
        // The `WaitFor` result is ignored; this expectation is what reports a timeout.
        EXPECT_TRUE(engine.RetransmissionEntries().empty());
    }

    // The engine is gone: every device got the release message, once.
    const auto releases = [&](const nlohmann::json& device) { return device.at("requests").value("17", 0); };
    // Declared outside the lambda so the last dump read inside the wait is still there for the
    // count checks below.
    nlohmann::json devices;
    WaitFor(
        [&]
        {
            if (lan.Run("", {kSim, "control", control, "dump"}) != 0)
                return false;
            devices = ReadState(state);
            // The wait stops once every device shows at least one request of kind 17, counted as 0
            // when the key is absent. The loop below then requires exactly one per device.
            return devices.is_array() && std::all_of(devices.begin(), devices.end(),
                                                     [&](const nlohmann::json& d) { return releases(d) > 0; });
        },
        10s);
    ASSERT_EQ(devices.size(), kDevices);
    for (const nlohmann::json& device : devices)
        EXPECT_EQ(releases(device), 1) << device.at("mac") << " " << device.at("requests").dump();
    // `Stop` gives the simulator's exit status, and a clean exit after fifty releases is expected.
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
