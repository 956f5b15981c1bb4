// fieldmate-cli set with the VLAN and reboot schedule fields against simulated port-rich devices: an
// address, VLAN and schedule change in one call reaches done at the new address; a station's VLAN is
// refused and a time past midnight fails the dialog's check, neither sending anything.
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lan/cli_lan_support.h"
#include "protocol/message_types.h"
#include "store/display_values.h"

namespace
{

// Compared with the simulator state's work_mode field: 1 picks an access point, 2 a station.
constexpr int kWorkModeAp = 1;
constexpr int kWorkModeStation = 2;

// One incoming datagram from the simulator's log: its message type and its length in bytes.
struct received_request
{
    unsigned type;
    size_t length;
};

// The requests to mac the simulator received, in order, from its datagram log.
std::vector<received_request> Received(const std::string& log, const std::string& mac)
{
    std::vector<received_request> requests;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);)
    {
        const nlohmann::json datagram = nlohmann::json::parse(line, nullptr, false);
        // A line that does not parse yields a discarded value, which is_object rejects; only
        // requests to this device count, so the other five devices' traffic stays out.
        if (datagram.is_object() && datagram["dir"] == "in" && datagram["mac"] == mac)
            requests.push_back({datagram["type"].get<unsigned>(), datagram["len"].get<size_t>()});
    }
    return requests;
}

// Every test gets its own LAN and six devices of model 10, with the simulator's own change reports
// off and its datagrams logged to m_log.
class CliSetVlanRebootLan : public CliLan
{
protected:
    void SetUp() override
    {
        CliLan::SetUp();
        // A skip in the base SetUp only returns from that function, so this check keeps a skipped
        // test from starting a LAN.
        if (IsSkipped())
            return;
        m_log = m_program.Path() + "sim.jsonl";
        StartLan();
        StartSim({"--count", "6", "--models", "10", "--change-report", "-1", "--log", m_log});
    }

    // A device of the work mode with VLAN off, from the simulator's state.
    nlohmann::json DeviceIn(int workMode)
    {
        // The dump comes first so the state file holds current values; on failure the null JSON
        // that {} makes lets the callers' is_object checks fail.
        if (m_lan->Run("", {kSim, "control", m_control, "dump"}) != 0)
            return {};
        // A device without vlan_en defaults to 1 and so is never picked.
        for (const nlohmann::json& device : SimState())
            if (device.value("work_mode", -1) == workMode && device.value("vlan_en", 1) == 0)
                return device;
        return {};
    }

    // Dumps and searches the same way as DeviceIn, giving null JSON when the mac is absent or the
    // dump fails.
    nlohmann::json SimDevice(const std::string& mac)
    {
        if (m_lan->Run("", {kSim, "control", m_control, "dump"}) != 0)
            return {};
        for (const nlohmann::json& device : SimState())
            if (device["mac"] == mac)
                return device;
        return {};
    }

    std::string m_log;
};

} // namespace

TEST_F(CliSetVlanRebootLan, AnAddressVlanAndScheduleChangeIsDoneAtTheNewAddress)
{
    const nlohmann::json ap = DeviceIn(kWorkModeAp);
    ASSERT_TRUE(ap.is_object()) << "no access point without VLAN among the simulated devices";
    const std::string mac = ap["mac"];
    std::string output;
    ASSERT_EQ(RunCli({"set", mac, "ip=10.77.7.9", "vlan_en=1", "vlan_pvid=7", "vlan_id=8", "vlan_id_wlan=9",
                      "vlan_id_lan=10", "vlan_id_lan3=11", "vlan_id_lan4=4094", "restart_en=1", "restart_type=34",
                      "restart_time=210", "--format", "json"},
                     &output),
              0)
        << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0]["result"], "done") << output;
    EXPECT_EQ(rows[0]["ip"], "10.77.7.9") << "reported from its new address";
    // The detail names what was sent, in this order.
    EXPECT_NE(rows[0]["detail"].get<std::string>().find("sent reboot schedule, VLAN, IP"), std::string::npos) << output;

    const nlohmann::json device = SimDevice(mac);
    EXPECT_EQ(device["ip"], "10.77.7.9");
    EXPECT_EQ(device["vlan_en"], 1);
    EXPECT_EQ(device["vlan_pvid"], 7);
    EXPECT_EQ(device["vlan_id"], 8);
    EXPECT_EQ(device["vlan_id_wlan"], 9);
    EXPECT_EQ(device["vlan_id_lan"], 10);
    EXPECT_EQ(device["vlan_id_lan3"], 11);
    EXPECT_EQ(device["vlan_id_lan4"], 4094);
    EXPECT_EQ(device["restart_en"], 1);
    // The 34 given on the command line, written in hex.
    EXPECT_EQ(device["restart_type"], 0x22);
    EXPECT_EQ(device["restart_time"], 210);

    // The schedule, then the VLAN with its extension (16 + 24 bytes), then the address.
    std::vector<unsigned> order;
    // Repeats of a request directly after one another count once in order, so resends of the same
    // request do not break the expected sequence.
    for (const received_request& request : Received(m_log, mac))
    {
        if (request.type == kMsgVlan)
        {
            // Every VLAN request, resends included, must carry the extension.
            EXPECT_EQ(request.length, 40u);
        }
        if ((request.type == kMsgRebootSchedule || request.type == kMsgVlan || request.type == kMsgIpSet) &&
            (order.empty() || order.back() != request.type))
            order.push_back(request.type);
    }
    EXPECT_EQ(order, (std::vector<unsigned>{kMsgRebootSchedule, kMsgVlan, kMsgIpSet}));

    // The device holds it all now: the same call sends nothing.
    ASSERT_EQ(RunCli({"set", mac, "vlan_en=1", "vlan_id=8", "restart_time=210", "--seconds", "10"}, &output), 0)
        << output;
    EXPECT_NE(output.find("unchanged"), std::string::npos) << output;
}

TEST_F(CliSetVlanRebootLan, AStationsVlanIsRefusedAndAnHourOf24FailsTheCheck)
{
    const nlohmann::json station = DeviceIn(kWorkModeStation);
    ASSERT_TRUE(station.is_object()) << "no station among the simulated devices";
    const std::string mac = station["mac"];
    std::string output;
    // Exit code 5 with a refused row: the tool declines a station's VLAN change before sending.
    EXPECT_EQ(RunCli({"set", mac, "vlan_en=1", "--seconds", "10", "--format", "csv"}, &output), 5) << output;
    EXPECT_NE(output.find(mac + "," + station["ip"].get<std::string>() + ",refused,vlan_en: model " + ModelLabel(10) +
                          " changes its VLAN settings only in AP mode; nothing sent"),
              std::string::npos)
        << output;

    // Exit code 2 comes from the dialog's own check of restart_time, as with the refused values in
    // the other set tests.
    EXPECT_EQ(RunCli({"set", mac, "restart_en=1", "restart_type=2", "restart_time=1440", "--seconds", "10"}, &output),
              2)
        << output;
    EXPECT_NE(output.find(mac + ": The time is error!"), std::string::npos) << output;

    ASSERT_EQ(m_lan->Run("", {kSim, "control", m_control, "dump"}), 0);
    // Neither refusal may have put a VLAN or schedule request to this device anywhere in the log.
    for (const received_request& request : Received(m_log, mac))
        EXPECT_TRUE(request.type != kMsgVlan && request.type != kMsgRebootSchedule) << request.type;
}
