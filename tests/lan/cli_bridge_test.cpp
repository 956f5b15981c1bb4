// fieldmate-cli survey and bridge against simulated devices: a station lists the access points it
// sees, is bridged to a simulated one with that access point's key ("Bridge success") and refused
// with a wrong one ("Bridge fail"); an access point it does not see and a value the wizard refuses
// send nothing.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lan/cli_lan_support.h"
#include "protocol/message_types.h"

namespace
{

const std::string kSimMacPrefix = "02:46:4d:";

class CliBridgeLan : public CliLan
{
protected:
    void StartBridgeLan()
    {
        m_log = m_program.Path() + "sim.log";
        StartLan();
        StartSim({"--count", "10", "--log", m_log});
    }

    // A station of the simulator, as discover lists it.
    std::string FindStation()
    {
        std::string output;
        EXPECT_EQ(RunCli({"discover", "--seconds", "4", "--format", "json"}, &output), 0) << output;
        for (const nlohmann::json& device : JsonOutput(output))
            if (device["work_mode"] == 2)
                return Text(device["mac"]);
        return {};
    }

    // What the simulator was sent, by message type, as its state file counts it.
    int RequestsTo(const std::string& mac, uint16_t type)
    {
        EXPECT_EQ(m_lan->Run("", {kSim, "control", m_control, "dump"}), 0);
        for (const nlohmann::json& device : SimState())
            if (device["mac"] == mac)
                return device["requests"].value(std::to_string(type), 0);
        return -1;
    }

    // The payloads of the bridge requests the device got, as hex, from the simulator's log.
    std::vector<std::string> BridgePayloads(const std::string& mac)
    {
        std::vector<std::string> payloads;
        std::ifstream log(m_log);
        for (std::string line; std::getline(log, line);)
        {
            const nlohmann::json datagram = nlohmann::json::parse(line, nullptr, false);
            if (datagram.is_object() && datagram["dir"] == "in" && datagram["type"] == kMsgBridgeSet &&
                datagram["mac"] == mac)
                payloads.push_back(Text(datagram["payload"]));
        }
        return payloads;
    }

    std::string m_log;
};

TEST_F(CliBridgeLan, AStationListsWhatItSeesAndIsBridgedWithTheAccessPointsKey)
{
    SKIP_WITHOUT_TEST_LAN();
    StartBridgeLan();
    const std::string station = FindStation();
    ASSERT_FALSE(station.empty());

    std::string output;
    ASSERT_EQ(RunCli({"survey", station, "--format", "json"}, &output), 0) << output;
    const nlohmann::json seen = JsonOutput(output);
    ASSERT_EQ(seen.size(), 12u) << "the simulator's devices see 12 access points: " << output;
    nlohmann::json target;
    for (size_t i = 0; i < seen.size(); ++i)
    {
        const nlohmann::json& entry = seen[i];
        for (const char* key :
             {"mac", "ssid", "signal", "channel", "secure_mode", "secure_mode_str", "exchannel", "bandwidth"})
            EXPECT_TRUE(entry.contains(key)) << key;
        EXPECT_NE(entry["mac"], station) << "a device does not see itself";
        if (i > 0)
        {
            EXPECT_GE(seen[i - 1]["signal"], entry["signal"]) << "strongest first";
        }
        const int code = entry["secure_mode"];
        // A simulated access point secured with a pre-shared key (survey codes 2 to 10).
        if (target.is_null() && Text(entry["mac"]).starts_with(kSimMacPrefix) && code >= 2 && code <= 10)
            target = entry;
    }
    ASSERT_FALSE(target.is_null()) << output;
    const std::string ap = Text(target["mac"]);

    // The survey tells what the access point itself reports.
    ASSERT_EQ(RunCli({"show", ap, "--format", "json"}, &output), 0) << output;
    const nlohmann::json apRecord = JsonOutput(output, '{');
    EXPECT_EQ(target["ssid"], apRecord["ssid"]);
    EXPECT_EQ(target["channel"], apRecord["channel"]);
    const std::string key = Text(apRecord["wpapsk_key_value"]);
    ASSERT_FALSE(key.empty());

    EXPECT_EQ(RunCli({"bridge", station, "--to", ap, "wpapsk_key_value=" + key + "x", "--format", "json"}, &output), 5)
        << output;
    nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0]["result"], "failed") << output;
    EXPECT_NE(Text(rows[0]["detail"]).find("answered: Bridge fail"), std::string::npos) << output;

    ASSERT_EQ(RunCli({"bridge", station, "--to", ap, "wpapsk_key_value=" + key, "--format", "json"}, &output), 0)
        << output;
    rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0]["mac"], station);
    EXPECT_EQ(rows[0]["result"], "done") << output;
    EXPECT_NE(Text(rows[0]["detail"])
                  .find("sent bridge to " + ap + " \"" + Text(target["ssid"]) + "\" on channel " +
                        std::to_string(int{target["channel"]})),
              std::string::npos)
        << output;
    EXPECT_NE(Text(rows[0]["detail"]).find("; answered: Bridge success"), std::string::npos) << output;

    // The station now reports the access point as its bridge, with the address it had.
    ASSERT_EQ(RunCli({"show", station, "--format", "json"}, &output), 0) << output;
    const nlohmann::json stationRecord = JsonOutput(output, '{');
    EXPECT_EQ(stationRecord["bridge_mac"], ap);
    EXPECT_EQ(stationRecord["bridge_ssid"], target["ssid"]);
    EXPECT_EQ(stationRecord["wpapsk_key_value"], key);
    EXPECT_EQ(stationRecord["ip"], rows[0]["ip"]);

    // Both requests as they travelled: 328 bytes, and byte 326 is 0.
    const std::vector<std::string> payloads = BridgePayloads(station);
    ASSERT_GE(payloads.size(), 2u);
    for (const std::string& payload : payloads)
    {
        ASSERT_EQ(payload.size(), 2u * 328u);
        EXPECT_EQ(payload.substr(2 * 326, 2), "00");
    }
}

TEST_F(CliBridgeLan, AnUnseenAccessPointAndARefusedValueSendNothing)
{
    SKIP_WITHOUT_TEST_LAN();
    StartBridgeLan();
    const std::string station = FindStation();
    ASSERT_FALSE(station.empty());

    const std::string unseen = "0a:5e:00:00:99:99";
    std::string output;
    EXPECT_EQ(RunCli({"bridge", station, "--to", unseen, "--format", "json"}, &output), 5) << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0]["result"], "refused") << output;
    const std::string detail = Text(rows[0]["detail"]);
    EXPECT_EQ(detail.rfind(unseen + " is not among the access points the device sees: ", 0), 0u) << detail;
    EXPECT_TRUE(detail.ends_with("; no bridge sent")) << detail;
    // The list names the access points, each with its SSID.
    EXPECT_GE(std::count(detail.begin(), detail.end(), '"'), 2 * 12) << detail;

    // A channel the station's list does not offer: the field and what the list offers, before sending.
    std::string ap;
    ASSERT_EQ(RunCli({"survey", station, "--format", "json"}, &output), 0) << output;
    for (const nlohmann::json& entry : JsonOutput(output))
        if (Text(entry["mac"]).starts_with(kSimMacPrefix))
            ap = Text(entry["mac"]);
    ASSERT_FALSE(ap.empty()) << output;
    EXPECT_EQ(RunCli({"bridge", station, "--to", ap, "channel=99", "wpapsk_key_value=anything-long"}, &output), 2)
        << output;
    EXPECT_NE(output.find("fieldmate-cli: " + station + ": channel: \"99\" is not offered; the device offers "),
              std::string::npos)
        << output;
    // A field the wizard has no control for is refused before the search.
    EXPECT_EQ(RunCli({"bridge", station, "--to", ap, "ap_name=roof"}, &output), 2) << output;
    EXPECT_NE(output.find("unknown field ap_name"), std::string::npos) << output;

    EXPECT_EQ(RequestsTo(station, kMsgBridgeSet), 0);
    EXPECT_GE(RequestsTo(station, kMsgSearchAp), 3) << "each bridge and the survey surveyed first";
}

} // namespace
