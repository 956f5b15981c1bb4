// The Wireshark dissector over traffic captured on the tool host of a test LAN: fieldmate-cli discover
// against simulated devices, then a name change, a VLAN change and a site survey sent by a small
// helper that speaks the protocol inside the tool host (no command sends them yet), read back by
// tshark with contrib/wireshark/fieldmate.lua.
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/netns_socket.h"
#include "common/program_dir_copy.h"
#include "common/temp_dir.h"
#include "common/test_lan.h"
#include "common/tshark_run.h"
#include "common/wait_for.h"
#include "lan/sim_state.h"
#include "protocol/address_text.h"
#include "protocol/config_info.h"
#include "protocol/message_types.h"
#include "protocol/packet_head.h"
#include "protocol/survey_info.h"

namespace
{

using namespace std::chrono_literals;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
const std::string kTool = "10.77.0.1";

std::string TcpdumpProgram()
{
    // Returns the first of the two usual locations that is executable; an empty result makes SetUp
    // skip the test.
    for (const char* path : {"/usr/bin/tcpdump", "/usr/sbin/tcpdump"})
        if (access(path, X_OK) == 0)
            return path;
    return {};
}

// One device as the simulator writes it into its state file.
struct SimDevice
{
    std::string mac, ip, name, model, version, ssid;
    int type = 0;
};

// Frames whose field equals value.
std::vector<TsharkFrame> Where(const std::vector<TsharkFrame>& frames,
                               const std::map<std::string, std::string>& conditions)
{
    // A frame is kept only if, for each condition, the field's first value equals the wanted text;
    // an empty map keeps every frame.
    std::vector<TsharkFrame> found;
    for (const TsharkFrame& frame : frames)
    {
        bool all = true;
        for (const auto& [field, value] : conditions)
            all = all && First(frame, field) == value;
        if (all)
            found.push_back(frame);
    }
    return found;
}

class DissectorCapture : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_TEST_LAN();
        SKIP_WITHOUT_TSHARK();
        // The capture needs tcpdump as well as tshark, so a missing one skips the test and does
        // not fail it.
        if (TcpdumpProgram().empty())
            GTEST_SKIP() << "Dissector capture test skipped: tcpdump is not installed";
        // The CLI and the adapter library are copied into the test's folder and run from there
        // inside the tool host.
        CopyProgramFiles(m_program.Path(), {"fieldmate-cli", "libLocalAdapter.so"});
    }

    std::map<std::string, SimDevice> ReadSimState(const std::string& path)
    {
        std::ifstream file(path);
        // Parsing without exceptions gives a discarded value on a missing or broken file; it is
        // not an array, so the map comes back empty and the size check fails.
        const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
        std::map<std::string, SimDevice> devices;
        if (!state.is_array())
            return devices;
        for (const auto& device : state)
        {
            SimDevice read;
            read.mac = device["mac"];
            read.ip = device["ip"];
            read.name = device["name"];
            read.model = device["model"];
            read.version = device["version"];
            read.ssid = device["ssid"];
            read.type = device["type"];
            // Keyed by MAC, so a repeated MAC would keep only the last entry.
            devices[read.mac] = read;
        }
        return devices;
    }

    CTempDir m_program;
};

TEST_F(DissectorCapture, DiscoveryHeartbeatsSettingsAndSurveyAreDecodedByName)
{
    CTestLan lan("dissector");
    ASSERT_TRUE(lan.IsUp());
    const std::string state = m_program.Path() + "sim.json";
    // Fast heartbeats fill the capture with heartbeats and their acknowledgements, and each survey
    // reports five access points, which the count of surveyed MACs below expects.
    CLanProcess sim = lan.Start("dev1", {kSim, "--count", "3", "--models", "14,10,1", "--heartbeat-interval", "0.5",
                                         "--survey-aps", "5", "--state", state});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();

    // The capture runs on the tool host's own interface inside its namespace, as root throughout so that
    // it can write into the test's folder.
    const std::string capture = m_program.Path() + "session.pcap";
    // -U writes each packet as it arrives, so the file is complete once it stops growing; the
    // filter keeps only UDP on ports 9785 to 9788.
    CLanProcess tcpdump = lan.Start("tool", {TcpdumpProgram(), "-i", "eth0", "-n", "--immediate-mode", "-U", "-Z",
                                             "root", "-w", capture, "udp portrange 9785-9788"});
    // Without this wait the first discover packets could go out before tcpdump listens and be
    // missing from the capture.
    ASSERT_TRUE(WaitFor([&tcpdump] { return tcpdump.Output().find("listening on") != std::string::npos; }, 20s))
        << tcpdump.Output();

    std::string output;
    // XDG_RUNTIME_DIR points into the test's folder, so the CLI's runtime files stay there.
    ASSERT_EQ(lan.Run("tool", {m_program.Path() + "fieldmate-cli", "discover", "--seconds", "4"}, &output,
                      {{"XDG_RUNTIME_DIR", m_program.Path()}}),
              0)
        << output;
    const std::map<std::string, SimDevice> devices = ReadSimState(state);
    ASSERT_EQ(devices.size(), 3u);

    // Settings and a survey, as the configuration dialog and the bridge page will send them.
    std::vector<SimDevice> byModel;
    // Model 14 devices are gathered before model 10 ones, so with one of each, named is the type
    // 14 device and tagged the type 10 one.
    for (const int model : {14, 10})
        for (const auto& [mac, device] : devices)
            if (device.type == model)
                byModel.push_back(device);
    ASSERT_EQ(byModel.size(), 2u);
    const SimDevice& named = byModel[0];
    const SimDevice& tagged = byModel[1];
    // The name includes non-ASCII characters, to check that the dissector shows it as UTF-8.
    const std::string newName = "测试 roof 7";
    ap_text_field<32> nameBlock;
    nameBlock.Assign(newName);
    // The VLAN block with its extension: vlan_en, then little-endian identifiers at their offsets.
    std::vector<uint8_t> vlan(24, 0);
    vlan[0] = 1;
    for (const auto& [offset, value] :
         std::vector<std::pair<size_t, uint16_t>>{{2, 100}, {4, 200}, {6, 300}, {12, 42}, {14, 400}, {16, 500}})
    {
        vlan[offset] = static_cast<uint8_t>(value);
        vlan[offset + 1] = static_cast<uint8_t>(value >> 8);
    }

    // Requests and replies go through separate sockets, bound to the tool's address on the request
    // and reply ports.
    CNetnsSocket requests(lan.Namespace("tool"), kTool, kRequestPort);
    CNetnsSocket replies(lan.Namespace("tool"), kTool, kReplyPort);
    ASSERT_TRUE(requests.Valid() && replies.Valid());
    auto send = [&requests](uint16_t type, const std::string& mac, std::span<const uint8_t> payload)
    { return requests.SendTo(kRequestGroup, kRequestPort, *EncodePacket(type, mac, true, payload)); };
    ASSERT_TRUE(send(kMsgDeviceName, named.mac, RecordBytes(nameBlock)));
    ASSERT_TRUE(send(kMsgVlan, tagged.mac, vlan));
    ASSERT_TRUE(send(kMsgSearchAp, named.mac, {}));

    // Until both devices have reported their changed configuration and the survey is complete.
    std::vector<NetnsDatagram> received;
    std::set<std::string> reportedAgain;
    bool surveyDone = false;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    // The loop ends when both changed devices have sent a configuration report again and the
    // survey is finished, or after 15 s; the asserts below tell the two endings apart.
    while ((reportedAgain.size() < 2 || !surveyDone) && std::chrono::steady_clock::now() < deadline)
    {
        const std::optional<NetnsDatagram> datagram = replies.Receive(200ms);
        if (!datagram)
            continue;
        received.push_back(*datagram);
        // A set, so a device that reports more than once counts once.
        if (datagram->Type() == kMsgConfigQuery)
            reportedAgain.insert(datagram->Mac());
        // A survey reply counts as the last one when its second payload byte plus one equals its
        // first, e.g. bytes 3 and 2.
        if (datagram->Type() == kMsgSearchAp && datagram->bytes.size() >= kApPacketHeadSize + 2 &&
            datagram->bytes[kApPacketHeadSize + 1] + 1 == datagram->bytes[kApPacketHeadSize])
            surveyDone = true;
    }
    ASSERT_EQ(reportedAgain.size(), 2u);
    ASSERT_TRUE(surveyDone);
    // Nothing more is on its way (the devices were released); the capture has written the last of it
    // when the file stops growing.
    auto captureSize = [&capture]
    {
        struct stat status;
        // A failed stat gives -1, which still counts as a change in size.
        return stat(capture.c_str(), &status) == 0 ? status.st_size : off_t{-1};
    };
    off_t lastSize = -1;
    auto lastChange = std::chrono::steady_clock::now();
    WaitFor(
        [&]
        {
            const off_t size = captureSize();
            if (size != lastSize)
            {
                lastSize = size;
                lastChange = std::chrono::steady_clock::now();
            }
            // The file counts as settled after 500 ms with no change in size; the 5 s limit keeps
            // the test from waiting forever, and the result is not checked.
            return std::chrono::steady_clock::now() - lastChange > 500ms;
        },
        5s, 50ms);
    // tcpdump is stopped only after the file has settled, so tshark reads a capture that holds
    // every packet received.
    tcpdump.Stop();

    // The access points the device reported, as the protocol's own reader sees them.
    std::vector<std::string> surveyedMacs;
    std::vector<std::string> surveyedSsids;
    for (const NetnsDatagram& datagram : received)
    {
        if (datagram.Type() != kMsgSearchAp)
            continue;
        // Each survey reply is decoded by the protocol's own reader, which gives the reference
        // list the dissector must match.
        const std::optional<ap_packet_info> packet = DecodePacket(datagram.bytes, ApChannel::Replies, datagram.from);
        ASSERT_TRUE(packet);
        const ap_survey_info survey = ReadSurveyInfo(*packet);
        for (size_t i = 0; i < survey.icount; ++i)
        {
            surveyedMacs.push_back(MacBytesToText(survey.entries[i].mac));
            surveyedSsids.push_back(survey.entries[i].ssid.Str());
        }
    }
    // Five, the number the simulator was told to report with --survey-aps.
    ASSERT_EQ(surveyedMacs.size(), 5u);

    TsharkOutput run;
    const std::vector<TsharkFrame> frames = TsharkFields(
        capture, {"fieldmate.message",      "fieldmate.msg_name",     "fieldmate.direction",   "fieldmate.mac",
                  "fieldmate.device_type",  "fieldmate.model",        "fieldmate.ap_name",     "fieldmate.ip",
                  "fieldmate.ap_type",      "fieldmate.version",      "fieldmate.ssid",        "fieldmate.vlan_en",
                  "fieldmate.vlan_id",      "fieldmate.vlan_id_wlan", "fieldmate.vlan_id_lan", "fieldmate.vlan_pvid",
                  "fieldmate.vlan_id_lan3", "fieldmate.vlan_id_lan4", "fieldmate.result",      "fieldmate.survey.mac",
                  "fieldmate.survey.ssid",  "_ws.expert.message",     "_ws.malformed",         "frame.protocols"},
        &run);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // More than 20 frames: discover traffic, heartbeats and the three exchanges above together.
    ASSERT_GT(frames.size(), 20u) << run.out;

    // Live traffic is all well-formed: every frame decoded, none with expert info.
    for (const TsharkFrame& frame : frames)
    {
        // The capture filter keeps only the protocol's ports, so every frame must decode as
        // fieldmate and carry a message name.
        EXPECT_NE(First(frame, "frame.protocols").find("fieldmate"), std::string::npos) << First(frame, "frame.number");
        EXPECT_FALSE(First(frame, "fieldmate.message").empty()) << First(frame, "frame.number");
        EXPECT_EQ(frame.count("_ws.expert.message"), 0u)
            << First(frame, "frame.number") << " " << First(frame, "_ws.expert.message");
    }

    // What the tool sends on its own during a discover run, by name.
    for (const char* message :
         {"discover broadcast", "discover acknowledge", "configuration query", "KAVRO_APHeartbeatAck", "release",
          "device name request", "VLAN request", "KAVRO_APSearchApRequest"})
    {
        // The name, VLAN and survey requests here came from the helper sockets, which send from
        // the tool host as well.
        const auto sent = Where(frames, {{"fieldmate.message", message}, {"fieldmate.direction", "tool to device"}});
        EXPECT_FALSE(sent.empty()) << message;
    }

    for (const auto& [mac, device] : devices)
    {
        SCOPED_TRACE(mac + " " + device.model);
        // The first discover report and configuration report of each device must agree with the
        // simulator's state file.
        const auto reports = Where(frames, {{"fieldmate.message", "discover report"}, {"fieldmate.mac", mac}});
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(First(reports[0], "fieldmate.ap_name"), device.name);
        EXPECT_EQ(First(reports[0], "fieldmate.model"), device.model);
        EXPECT_EQ(First(reports[0], "fieldmate.device_type"), std::to_string(device.type));
        EXPECT_EQ(First(reports[0], "fieldmate.version"), device.version);
        EXPECT_EQ(First(reports[0], "fieldmate.ssid"), device.ssid);
        EXPECT_EQ(First(reports[0], "fieldmate.msg_name"), "discover");

        const auto configs = Where(frames, {{"fieldmate.message", "configuration report"}, {"fieldmate.mac", mac}});
        ASSERT_FALSE(configs.empty());
        EXPECT_EQ(First(configs[0], "fieldmate.ip"), device.ip);
        EXPECT_EQ(First(configs[0], "fieldmate.ap_type"), std::to_string(device.type));
        EXPECT_EQ(First(configs[0], "fieldmate.ap_name"), device.name);
        EXPECT_EQ(First(configs[0], "fieldmate.ssid"), device.ssid);

        EXPECT_FALSE(Where(frames, {{"fieldmate.message", "heartbeat"}, {"fieldmate.mac", mac}}).empty());
        EXPECT_FALSE(Where(frames, {{"fieldmate.message", "KAVRO_APHeartbeatAck"}, {"fieldmate.mac", mac}}).empty());
    }

    // The name change: request, reply, and the device's new configuration, the name decoded as UTF-8.
    const auto nameRequests = Where(frames, {{"fieldmate.message", "device name request"}});
    // Exactly one, because the helper sent the name request only once and nothing else sends one.
    ASSERT_EQ(nameRequests.size(), 1u);
    EXPECT_EQ(First(nameRequests[0], "fieldmate.mac"), named.mac);
    EXPECT_EQ(First(nameRequests[0], "fieldmate.ap_name"), newName);
    EXPECT_FALSE(Where(frames, {{"fieldmate.message", "device name reply"}, {"fieldmate.mac", named.mac}}).empty());
    EXPECT_FALSE(Where(frames, {{"fieldmate.message", "configuration report"},
                                {"fieldmate.mac", named.mac},
                                {"fieldmate.ap_name", newName}})
                     .empty());

    // The VLAN change with its extension, its result, and the identifiers in the next report.
    const auto vlanRequests = Where(frames, {{"fieldmate.message", "VLAN request"}, {"fieldmate.mac", tagged.mac}});
    ASSERT_EQ(vlanRequests.size(), 1u);
    // The expected values are the ones written into the VLAN bytes above, each at its offset.
    for (const auto& [field, value] : std::map<std::string, std::string>{{"fieldmate.vlan_en", "1"},
                                                                         {"fieldmate.vlan_id", "100"},
                                                                         {"fieldmate.vlan_id_wlan", "200"},
                                                                         {"fieldmate.vlan_id_lan", "300"},
                                                                         {"fieldmate.vlan_pvid", "42"},
                                                                         {"fieldmate.vlan_id_lan3", "400"},
                                                                         {"fieldmate.vlan_id_lan4", "500"}})
        EXPECT_EQ(First(vlanRequests[0], field), value) << field;
    const auto vlanResults = Where(frames, {{"fieldmate.message", "VLAN result"}, {"fieldmate.mac", tagged.mac}});
    ASSERT_EQ(vlanResults.size(), 1u);
    // The dissector shows the result field as 0 for the VLAN change.
    EXPECT_EQ(First(vlanResults[0], "fieldmate.result"), "0");
    // A later configuration report must carry the new identifiers, the first and the last of them
    // checked.
    EXPECT_FALSE(Where(frames, {{"fieldmate.message", "configuration report"},
                                {"fieldmate.mac", tagged.mac},
                                {"fieldmate.vlan_id", "100"},
                                {"fieldmate.vlan_id_lan4", "500"}})
                     .empty());

    // The survey: every access point the device reported, in order.
    std::vector<std::string> shownMacs;
    std::vector<std::string> shownSsids;
    // One report can hold several entries, so the values of each frame are appended in frame order
    // and compared with the decoder's list, order included.
    for (const TsharkFrame& frame : Where(frames, {{"fieldmate.message", "site survey report"}}))
    {
        EXPECT_EQ(First(frame, "fieldmate.mac"), named.mac);
        for (const char* field : {"fieldmate.survey.mac", "fieldmate.survey.ssid"})
            if (frame.count(field))
            {
                // Picks which list this field's values go to.
                auto& shown = std::string(field) == "fieldmate.survey.mac" ? shownMacs : shownSsids;
                shown.insert(shown.end(), frame.at(field).begin(), frame.at(field).end());
            }
    }
    EXPECT_EQ(shownMacs, surveyedMacs);
    EXPECT_EQ(shownSsids, surveyedSsids);
}

} // namespace
