// fieldmate-cli show and set against simulated devices: a change confirmed by the device's report
// (with and without reports of its own), a refused value that sends nothing, and the rows of the
// devices that never answer or never report.
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lan/cli_lan_support.h"
#include "lan/sim_state.h"
#include "protocol/message_types.h"
#include "store/store_schema.h"

namespace
{

const std::string kFirst = "02:46:4d:00:00:01";
const std::string kSecond = "02:46:4d:00:00:02";

// The message types of the requests the simulator received, from its datagram log.
std::multiset<unsigned> ReceivedTypes(const std::string& log)
{
    std::multiset<unsigned> types;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);)
    {
        const nlohmann::json datagram = nlohmann::json::parse(line, nullptr, false);
        if (datagram.is_object() && datagram["dir"] == "in")
            types.insert(datagram["type"].get<unsigned>());
    }
    return types;
}

// The simulator's own change reports: after 1 s (its default), or never, so that only the tool's
// own configuration query after the answer brings the new values.
class CliSetLan : public CliLan, public testing::WithParamInterface<const char*>
{
};

TEST_P(CliSetLan, NameAndAddressReachDoneAndShowPrintsTheNewRecord)
{
    StartLan();
    StartSim({"--count", "3", "--change-report", GetParam()});
    std::string output;
    ASSERT_EQ(RunCli({"set", "02-46-4D-00-00-02", "ap_name=Roof-east", "ip=10.77.1.50", "--format", "json"}, &output),
              0)
        << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0]["mac"], kSecond);
    EXPECT_EQ(rows[0]["result"], "done") << output;
    EXPECT_EQ(rows[0]["ip"], "10.77.1.50") << "the address at the end";
    EXPECT_NE(rows[0]["detail"].get<std::string>().find("sent name, IP"), std::string::npos) << output;

    ASSERT_EQ(m_lan->Run("", {kSim, "control", m_control, "dump"}), 0);
    const nlohmann::json device = SimDeviceOf(SimState(), kSecond);
    EXPECT_EQ(device["name"], "Roof-east");
    EXPECT_EQ(device["ip"], "10.77.1.50");

    // A second run finds it at its new address with the new name; the same values send nothing.
    ASSERT_EQ(RunCli({"show", kSecond, "--format", "json"}, &output), 0) << output;
    const nlohmann::json record = JsonOutput(output, '{');
    ASSERT_TRUE(record.is_object()) << output;
    // In the order of the table's columns.
    const nlohmann::ordered_json ordered = JsonOutput<nlohmann::ordered_json>(output, '{');
    std::vector<std::string> keys;
    for (const auto& [key, value] : ordered.items())
        keys.push_back(key);
    EXPECT_EQ(keys, std::vector<std::string>(kApInfoColumnNames.begin() + 1, kApInfoColumnNames.end()));
    EXPECT_EQ(record["ap_name"], "Roof-east");
    EXPECT_EQ(record["ip"], "10.77.1.50");
    EXPECT_EQ(record["ip_mask"], "255.255.0.0");
    EXPECT_EQ(record["ap_status"], 1);
    EXPECT_EQ(record["ap_status_str"], "Online");
    EXPECT_TRUE(record["ap_type"].is_number_integer());

    ASSERT_EQ(RunCli({"set", kSecond, "ap_name=Roof-east", "--seconds", "10"}, &output), 0) << output;
    EXPECT_NE(output.find("unchanged"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(ChangeReports, CliSetLan, testing::Values("1", "-1"),
                         [](const testing::TestParamInfo<const char*>& tested)
                         { return std::string(tested.param) == "1" ? "OwnReports" : "NoOwnReports"; });

TEST_F(CliLan, ARefusedValueExitsTwoWithTheChecksMessageAndSendsNothing)
{
    StartLan();
    const std::string log = m_program.Path() + "sim.jsonl";
    // Model 4 takes only the restricted name set: no comma.
    StartSim({"--count", "2", "--models", "1,4", "--log", log});
    std::string output;
    EXPECT_EQ(RunCli({"set", kFirst, kSecond, "ap_name=east,roof"}, &output), 2) << output;
    EXPECT_NE(output.find(kSecond + ": Device name maximum allowed 32 bytes, only support combination of Chinese, "
                                    "lowercase letters, 0-9 numbers"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find(kFirst + ":"), std::string::npos) << "model 1 takes the name: " << output;

    // Another device's address: the search has met it, so the table knows it.
    EXPECT_EQ(RunCli({"set", kFirst, "ip=10.77.1.2"}, &output), 2) << output;
    EXPECT_NE(output.find("The ip address is already in use, please respecify!"), std::string::npos) << output;
    EXPECT_EQ(RunCli({"set", kFirst, "ip_mask=255.255.0.255"}, &output), 2) << output;
    EXPECT_NE(output.find("The subnet mask is invalid!"), std::string::npos) << output;

    ASSERT_EQ(m_lan->Run("", {kSim, "control", m_control, "dump"}), 0);
    const std::multiset<unsigned> received = ReceivedTypes(log);
    EXPECT_GT(received.count(kMsgConfigQuery), 0u) << "the search ran";
    EXPECT_EQ(received.count(kMsgDeviceName), 0u);
    EXPECT_EQ(received.count(kMsgIpSet), 0u);
}

TEST_F(CliLan, ADeviceThatNeverAnswersGivesNoAnswerAndOneThatNeverReportsNotFound)
{
    StartLan();
    StartSim({"--count", "1", "--never-answer", std::to_string(kMsgDeviceName)});
    const std::string absent = "02:46:4d:00:00:99";
    std::string output;
    EXPECT_EQ(RunCli({"set", kFirst, absent, "ap_name=Roof", "--seconds", "12", "--format", "csv"}, &output), 5)
        << output;
    std::istringstream lines(output);
    std::vector<std::string> csv;
    for (std::string line; std::getline(lines, line);)
        csv.push_back(line);
    ASSERT_EQ(csv.size(), 3u) << output;
    EXPECT_EQ(csv[0], "mac,ip,result,detail\r");
    EXPECT_EQ(csv[1].rfind(kFirst + ",10.77.1.1,no answer,", 0), 0u) << csv[1];
    EXPECT_NE(csv[1].find("name request went unanswered"), std::string::npos) << csv[1];
    EXPECT_EQ(csv[2].rfind(absent + ",,not found,", 0), 0u) << csv[2];

    EXPECT_EQ(RunCli({"show", absent, "--seconds", "4"}, &output), 5) << output;
    EXPECT_NE(output.find(absent + " did not report"), std::string::npos) << output;
}

} // namespace
