// fieldmate-cli set-ip, transparent-bridge and tdma against simulated devices that report only when
// the tool asks: three devices addressed across a .255 boundary in the order named and each found at
// its new address; a range that collides with another device refused with nothing sent unless
// forced; a range too short for every device; the switches changing the simulator's records and
// refusing the models without the feature.
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lan/cli_lan_support.h"
#include "lan/sim_state.h"
#include "protocol/message_types.h"
#include "requests/switch_request.h"

namespace
{

std::string Mac(int number)
{
    char text[18];
    std::snprintf(text, sizeof(text), "02:46:4d:00:00:%02x", number);
    return text;
}

nlohmann::json RowOf(const nlohmann::json& rows, const std::string& mac)
{
    for (const auto& row : rows)
        if (row["mac"] == mac)
            return row;
    return {};
}

// The devices that received a request of the type, from the simulator's datagram log.
std::set<std::string> ReceivedBy(const std::string& log, unsigned msgType)
{
    std::set<std::string> macs;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);)
    {
        const nlohmann::json datagram = nlohmann::json::parse(line, nullptr, false);
        if (datagram.is_object() && datagram["dir"] == "in" && datagram["type"] == msgType)
            macs.insert(datagram["mac"].get<std::string>());
    }
    return macs;
}

class CliBatchLan : public CliLan
{
protected:
    nlohmann::json Dump()
    {
        EXPECT_EQ(m_lan->Run("", {kSim, "control", m_control, "dump"}), 0);
        return SimState();
    }
};

TEST_F(CliBatchLan, SetIpAddressesAcrossABoundaryInTheOrderNamedAfterRefusingACollision)
{
    StartLan();
    const std::string log = m_program.Path() + "sim.jsonl";
    StartSim({"--count", "4", "--change-report", "-1", "--log", log});
    std::string output;

    // 10.77.1.4 belongs to the fourth device, which is not named: nothing is sent to anyone.
    EXPECT_EQ(RunCli({"set-ip", Mac(1), Mac(2), Mac(3), "--first", "10.77.1.2", "--last", "10.77.1.9"}, &output), 2)
        << output;
    EXPECT_NE(output.find("The address 10.77.1.4 is already used by " + Mac(4)), std::string::npos) << output;
    EXPECT_NE(output.find("--force"), std::string::npos) << output;
    // 10.77.1.2 and 10.77.1.3 belong to named devices, which move.
    EXPECT_EQ(output.find("The address 10.77.1.2"), std::string::npos) << output;
    EXPECT_EQ(output.find("The address 10.77.1.3"), std::string::npos) << output;
    // A check of the dialog: the end before the begin.
    EXPECT_EQ(RunCli({"set-ip", Mac(1), Mac(2), "--first", "10.77.5.9", "--last", "10.77.5.1"}, &output), 2) << output;
    EXPECT_NE(output.find("The ip address is invalid!"), std::string::npos) << output;
    Dump();
    EXPECT_TRUE(ReceivedBy(log, kMsgIpSet).empty());

    // Named third, first, second: they take 10.77.2.254, 10.77.3.1 and 10.77.3.2 in that order.
    ASSERT_EQ(
        RunCli({"set-ip", Mac(3), Mac(1), Mac(2), "--first", "10.77.2.254", "--last", "10.77.3.10", "--format", "json"},
               &output),
        0)
        << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 3u) << output;
    const std::pair<int, std::string> expected[] = {{3, "10.77.2.254"}, {1, "10.77.3.1"}, {2, "10.77.3.2"}};
    const nlohmann::json state = Dump();
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& [number, ip] = expected[i];
        EXPECT_EQ(rows[i]["mac"], Mac(number));
        EXPECT_EQ(rows[i]["result"], "done") << output;
        EXPECT_EQ(rows[i]["ip"], ip) << output;
        EXPECT_NE(rows[i]["detail"].get<std::string>().find("found at the new address"), std::string::npos);
        const nlohmann::json device = SimDeviceOf(state, Mac(number));
        EXPECT_EQ(device["ip"], ip);
        // Mask and gateway as the first named device had them.
        EXPECT_EQ(device["mask"], "255.255.0.0");
        EXPECT_EQ(device["gateway"], "10.77.0.254");
    }
    EXPECT_EQ(SimDeviceOf(state, Mac(4))["ip"], "10.77.1.4");

    // --force sends as asked: the first device now shares 10.77.1.4 with the fourth. (Which of the
    // two the tool lists from then on depends on which reports first: the reason for the refusal.)
    EXPECT_NE(RunCli({"set-ip", Mac(1), "--first", "10.77.1.4", "--seconds", "10", "--force"}, &output), 2) << output;
    EXPECT_EQ(SimDeviceOf(Dump(), Mac(1))["ip"], "10.77.1.4");
}

TEST_F(CliBatchLan, SetIpRefusesTheDevicesARangeTooShortLeavesOut)
{
    StartLan();
    StartSim({"--count", "3", "--change-report", "-1"});
    std::string output;
    // 10.77.6.254 and 10.77.7.1: the .255 and .0 between them are skipped.
    EXPECT_EQ(
        RunCli({"set-ip", Mac(1), Mac(2), Mac(3), "--first", "10.77.6.254", "--last", "10.77.7.1", "--format", "json"},
               &output),
        5)
        << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 3u) << output;
    EXPECT_EQ(rows[0]["result"], "done") << output;
    EXPECT_EQ(rows[0]["ip"], "10.77.6.254");
    EXPECT_EQ(rows[1]["result"], "done") << output;
    EXPECT_EQ(rows[1]["ip"], "10.77.7.1");
    EXPECT_EQ(rows[2]["result"], "refused") << output;
    EXPECT_EQ(rows[2]["ip"], "10.77.1.3") << "where it stays";
    EXPECT_NE(rows[2]["detail"].get<std::string>().find("3 devices are selected, but the range holds only 2 usable"),
              std::string::npos)
        << output;
    EXPECT_EQ(SimDeviceOf(Dump(), Mac(3))["ip"], "10.77.1.3");
}

// The switches on every device of models with and without the feature.
class CliSwitchLan : public CliBatchLan, public testing::WithParamInterface<DeviceSwitch>
{
};

TEST_P(CliSwitchLan, OnChangesTheRecordsOfTheDevicesWithTheFeatureAndRefusesTheOthers)
{
    const DeviceSwitch which = GetParam();
    const bool bridge = which == DeviceSwitch::TransparentBridge;
    const std::string key = bridge ? "bridge_transparent" : "tdma";
    StartLan();
    const std::string log = m_program.Path() + "sim.jsonl";
    // Model 4 has neither, 1 a bridge but no TDMA, 6 both.
    StartSim({"--count", "6", "--models", "1,4,6", "--change-report", "-1", "--log", log});
    const nlohmann::json before = Dump();
    std::vector<std::string> arguments = {bridge ? "transparent-bridge" : "tdma", "on", "--format", "json"};
    std::set<std::string> capable;
    for (int number = 1; number <= 6; ++number)
    {
        arguments.push_back(Mac(number));
        const nlohmann::json device = SimDeviceOf(before, Mac(number));
        if (HasSwitch(which, device["type"], device["work_mode"]))
            capable.insert(Mac(number));
    }
    ASSERT_FALSE(capable.empty());
    ASSERT_LT(capable.size(), 6u);

    std::string output;
    EXPECT_EQ(RunCli(arguments, &output), 5) << "the devices without it are refused: " << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 6u) << output;
    const nlohmann::json after = Dump();
    for (int number = 1; number <= 6; ++number)
    {
        const std::string mac = Mac(number);
        SCOPED_TRACE(mac);
        const nlohmann::json row = RowOf(rows, mac);
        if (capable.contains(mac))
        {
            EXPECT_EQ(row["result"], "done") << output;
            EXPECT_EQ(SimDeviceOf(after, mac)[key], 1);
        }
        else
        {
            EXPECT_EQ(row["result"], "refused") << output;
            EXPECT_NE(row["detail"].get<std::string>().find("(N/A)"), std::string::npos) << output;
            EXPECT_EQ(SimDeviceOf(after, mac)[key], SimDeviceOf(before, mac)[key]);
        }
    }
    EXPECT_EQ(ReceivedBy(log, SwitchMessageType(which)), capable) << "nothing to the others";
}

INSTANTIATE_TEST_SUITE_P(Switches, CliSwitchLan, testing::Values(DeviceSwitch::TransparentBridge, DeviceSwitch::Tdma),
                         [](const testing::TestParamInfo<DeviceSwitch>& tested)
                         { return tested.param == DeviceSwitch::TransparentBridge ? "TransparentBridge" : "Tdma"; });

} // namespace
