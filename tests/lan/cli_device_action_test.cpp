// fieldmate-cli reboot and restore against simulated devices: devices found again after a short
// silence (still managed by the engine, so the command asks for their configuration) and after a
// long one (they left the store and report anew), a device that never answers, one that is not
// there, and a restore that gives a renamed device its factory name back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lan/cli_lan_support.h"
#include "lan/sim_state.h"
#include "protocol/message_types.h"

namespace
{

const std::string kFirst = "02:46:4d:00:00:01";
const std::string kSecond = "02:46:4d:00:00:02";
const std::string kThird = "02:46:4d:00:00:03";

class CliDeviceActionLan : public CliLan
{
protected:
    nlohmann::json DumpedState()
    {
        EXPECT_EQ(m_lan->Run("", {kSim, "control", m_control, "dump"}), 0);
        return SimState();
    }
};

TEST_F(CliDeviceActionLan, RebootedDevicesAreDoneOnceTheyAreBack)
{
    StartLan();
    StartSim({"--count", "3", "--heartbeat-interval", "2", "--reboot-silence", "8"});
    std::string output;
    const auto start = Clock::now();
    ASSERT_EQ(RunCli({"reboot", kFirst, "02-46-4D-00-00-02", kThird, "--format", "json"}, &output), 0) << output;
    const auto took = Clock::now() - start;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 3u) << output;
    const nlohmann::json state = DumpedState();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const std::string mac = "02:46:4d:00:00:0" + std::to_string(i + 1);
        EXPECT_EQ(rows[i]["mac"], mac);
        EXPECT_EQ(rows[i]["ip"], "10.77.1." + std::to_string(i + 1));
        EXPECT_EQ(rows[i]["result"], "done") << output;
        EXPECT_NE(Text(rows[i]["detail"]).find("sent reboot; answered, restarted and found again after"),
                  std::string::npos)
            << output;
        const nlohmann::json device = SimDeviceOf(state, mac);
        EXPECT_EQ(device["requests"].value(std::to_string(kMsgReboot), 0), 1) << mac;
        // Every simulated device starts up for 300 s at least: a small up time is the restart.
        EXPECT_LT(device.value("up_time", 1000), 60) << mac;
        // Asked once by the search and once more when heard again after its silence.
        EXPECT_EQ(device["requests"].value(std::to_string(kMsgConfigQuery), 0), 2) << mac;
    }
    // The command ends when the devices are back, not after the window's minute.
    EXPECT_LT(took, 60s) << output;
}

TEST_F(CliDeviceActionLan, ADeviceThatNeverAnswersIsNoAnswerAndAnAbsentOneNotFound)
{
    StartLan();
    StartSim({"--count", "1", "--never-answer", std::to_string(kMsgReboot)});
    const std::string absent = "02:46:4d:00:00:99";
    std::string output;
    EXPECT_EQ(RunCli({"reboot", kFirst, absent, "--seconds", "20", "--format", "json"}, &output), 5) << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 2u) << output;
    EXPECT_EQ(rows[0]["mac"], kFirst);
    EXPECT_EQ(rows[0]["ip"], "10.77.1.1");
    EXPECT_EQ(rows[0]["result"], "no answer") << output;
    EXPECT_EQ(rows[0]["detail"], "sent reboot; the request went unanswered") << output;
    EXPECT_EQ(rows[1]["mac"], absent);
    EXPECT_EQ(rows[1]["ip"], "");
    EXPECT_EQ(rows[1]["result"], "not found") << output;
    // Sent once and twice more by the engine, and never answered: it did not restart.
    const nlohmann::json device = SimDeviceOf(DumpedState(), kFirst);
    EXPECT_GE(device["requests"].value(std::to_string(kMsgReboot), 0), 1);
    EXPECT_GT(device.value("up_time", 0), 300);
}

TEST_F(CliDeviceActionLan, RestoreGivesARenamedDeviceItsFactoryNameBack)
{
    StartLan();
    // Silent for longer than the engine keeps a device without heartbeats: it leaves the store and
    // is found anew.
    StartSim({"--count", "2", "--heartbeat-interval", "2", "--reboot-silence", "45"});
    const std::string factoryName = Text(SimDeviceOf(DumpedState(), kSecond)["name"]);
    ASSERT_FALSE(factoryName.empty());
    std::string output;
    ASSERT_EQ(RunCli({"set", kSecond, "ap_name=renamed-roof"}, &output), 0) << output;
    ASSERT_EQ(SimDeviceOf(DumpedState(), kSecond)["name"], "renamed-roof");

    ASSERT_EQ(RunCli({"restore", kSecond, "--format", "json"}, &output), 0) << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0]["result"], "done") << output;
    EXPECT_EQ(rows[0]["ip"], "10.77.1.2") << "a restore keeps the address here";
    EXPECT_NE(Text(rows[0]["detail"]).find("sent restore; answered, restarted and found again after"),
              std::string::npos)
        << output;
    const nlohmann::json device = SimDeviceOf(DumpedState(), kSecond);
    EXPECT_EQ(device["name"], factoryName);
    EXPECT_EQ(device["requests"].value(std::to_string(kMsgRestore), 0), 1);
    EXPECT_EQ(SimDeviceOf(DumpedState(), kFirst)["requests"].value(std::to_string(kMsgRestore), 0), 0);

    ASSERT_EQ(RunCli({"show", kSecond, "--format", "json"}, &output), 0) << output;
    EXPECT_EQ(JsonOutput(output, '{')["ap_name"], factoryName) << output;
}

} // namespace
