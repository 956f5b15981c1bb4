// The device simulator seen from the tool's host through raw sockets: discover, requests and their
// answers, heartbeats, moves, reboots, surveys, upgrades, loss and silence.
#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "common/netns_socket.h"
#include "common/test_lan.h"
#include "common/wait_for.h"
#include "lan/sim_state.h"
#include "protocol/device_protocol.h"
#include "protocol/model_table.h"
#include "requests/bridge_settings.h"
#include "requests/config_save.h"
#include "requests/send_plan.h"
#include "support/text_convert.h"

namespace
{

using namespace std::chrono_literals;

// The simulator binary; each test starts it in the dev1 host and Control runs it again to send
// commands to a running instance.
const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
// The tool host's address in the test LAN. The discover and request sockets bind it, so the
// simulator sees requests coming from it and sends heartbeats to it.
const std::string kTool = "10.77.0.1";

// Only the last byte varies, so this matches the simulator's MACs for indexes 0 to 254. The
// thousand-device test builds its larger MACs itself.
std::string MacOf(int index) // the simulator's default MACs, from 02:46:4d:00:00:01
{
    char text[18];
    std::snprintf(text, sizeof(text), "02:46:4d:00:00:%02x", index + 1);
    return text;
}

std::string IpOf(int index)
{
    return "10.77.1." + std::to_string(index + 1);
}

// Every datagram read on the reply socket is decoded as the reply channel, and the sender address
// is checked along with it.
std::optional<ap_packet_info> Decode(const NetnsDatagram& datagram)
{
    return DecodePacket(datagram.bytes, ApChannel::Replies, datagram.from);
}

// A datagram that does not decode yields 0, so Reply skips it when it waits for any nonzero type.
uint16_t TypeOf(const NetnsDatagram& datagram)
{
    const auto packet = Decode(datagram);
    return packet ? uint16_t{ReadPacketHead(*packet).msg_type} : 0;
}

// Each test calls StartSim before anything else. Until then the LAN and the sockets are null, and
// TearDown checks the LAN before it stops the simulator.
class SimLan : public testing::Test
{
protected:
    void StartSim(std::vector<std::string> arguments, const TestLanOptions& options = {})
    {
        // The LAN is named after the running test, so each test gets its own hosts.
        m_lan = std::make_unique<CTestLan>(testing::UnitTest::GetInstance()->current_test_info()->name(), options);
        ASSERT_TRUE(m_lan->IsUp());
        // The control socket and log paths carry the process id, so test processes running at the
        // same time do not share them.
        m_control = "/tmp/fmtest-sim-" + std::to_string(getpid()) + ".ctl";
        m_log = "/tmp/fmtest-sim-" + std::to_string(getpid()) + ".jsonl";
        std::vector<std::string> command = {kSim, "--control", m_control, "--log", m_log};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // Options the test passes are appended after the control and log options. The sockets open
        // only once the simulator reports its devices up, so no early datagram is missed.
        m_sim = m_lan->Start("dev1", command);
        ASSERT_TRUE(SimReady(m_sim)) << m_sim.Output();
        const std::string tool = m_lan->Namespace("tool");
        m_discover = std::make_unique<CNetnsSocket>(tool, kTool, kDiscoverBroadcastPort);
        // Reports and replies are received on any address, since the simulator may address them to
        // the broadcast rather than to the tool's own address.
        m_reports = std::make_unique<CNetnsSocket>(tool, "0.0.0.0", kDiscoverReportPort);
        m_requests = std::make_unique<CNetnsSocket>(tool, kTool, kRequestPort); // heartbeats arrive here too
        m_replies = std::make_unique<CNetnsSocket>(tool, "0.0.0.0", kReplyPort);
        ASSERT_TRUE(m_discover->Valid() && m_reports->Valid() && m_requests->Valid() && m_replies->Valid());
    }

    void TearDown() override
    {
        // The simulator is stopped only when StartSim created the LAN, and it must exit with
        // status 0. The log file is removed either way.
        if (m_lan)
        {
            EXPECT_EQ(m_sim.Stop(), 0) << m_sim.Output();
        }
        std::remove(m_log.c_str());
    }

    void Broadcast()
    {
        const auto datagram = EncodePacket(kMsgDiscover, "", false);
        ASSERT_TRUE(m_discover->SendTo("10.77.255.255", kDiscoverBroadcastPort, *datagram));
    }

    void Request(const std::string& mac, uint16_t type, std::span<const uint8_t> payload = {})
    {
        // The request is addressed by the device's MAC inside the packet and sent to the request
        // group, not to the device's address. Every device receives it and the MAC selects which
        // one acts.
        const auto datagram = EncodePacket(type, mac, true, payload);
        ASSERT_TRUE(datagram);
        ASSERT_TRUE(m_requests->SendTo(kRequestGroup, kRequestPort, *datagram));
    }

    // The next datagram of the type on the reply port, skipping others.
    std::optional<NetnsDatagram> Reply(uint16_t type, std::chrono::milliseconds timeout = 3s)
    {
        // One deadline covers the whole wait. Each Receive gets only the time that is left, so a
        // stream of unwanted datagrams cannot stretch it. Skipped datagrams are consumed, and a
        // later Reply for their type will not see them.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end)
        {
            auto datagram = m_replies->Receive(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
            if (datagram && TypeOf(*datagram) == type)
                return datagram;
        }
        return std::nullopt;
    }

    // The optional sender lets tests see at which address the device answered. This is how they
    // tell where a moved device now lives.
    std::optional<ap_config_info> QueryConfig(const std::string& mac, std::string* from = nullptr)
    {
        Request(mac, kMsgConfigQuery);
        const auto reply = Reply(kMsgConfigQuery);
        if (!reply)
            return std::nullopt;
        if (from != nullptr)
            *from = reply->FromIp();
        // Reply returns only datagrams whose TypeOf matched, so they decoded and the dereference
        // holds.
        return ReadConfigInfo(*Decode(*reply));
    }

    int Control(const std::string& command)
    {
        // The command text is split on whitespace into separate arguments. It runs in the root
        // host (the empty namespace), and the simulator's exit status is returned.
        std::vector<std::string> full = {kSim, "control", m_control};
        std::istringstream words(command);
        for (std::string word; words >> word;)
            full.push_back(word);
        return m_lan->Run("", full);
    }

    std::unique_ptr<CTestLan> m_lan;
    CLanProcess m_sim;
    std::string m_control;
    std::string m_log;
    std::unique_ptr<CNetnsSocket> m_discover, m_reports, m_requests, m_replies;
};

TEST_F(SimLan, AThousandDevicesAnswerOneBroadcastEachFromItsOwnAddress)
{
    SKIP_WITHOUT_TEST_LAN();
    constexpr int kCount = 1000;
    StartSim({"--count", std::to_string(kCount)});
    Broadcast();
    std::map<std::string, NetnsDatagram> reports;
    WaitFor(
        [&]
        {
            // Everything queued is drained with 10 ms reads before the count is checked again. The
            // map key is the MAC at bytes 8 to 13 of the raw datagram, and emplace keeps the first
            // report, so a repeated report never adds a device.
            while (auto datagram = m_reports->Receive(10ms))
                reports.emplace(MacBytesToText(std::span<const uint8_t, 6>(datagram->bytes.data() + 8, 6)),
                                std::move(*datagram));
            return reports.size() == kCount;
        },
        10s, 1ms);
    ASSERT_EQ(reports.size(), static_cast<size_t>(kCount));
    const auto& models = ModelTable();
    for (int i = 0; i < kCount; ++i)
    {
        char mac[18];
        // Device i has MAC ending in the two low bytes of i + 1. For example i = 999 gives 1000 =
        // 0x03e8, so the MAC ends 00:03:e8.
        std::snprintf(mac, sizeof(mac), "02:46:4d:00:%02x:%02x", (i + 1) >> 8, (i + 1) & 0xff);
        const auto report = reports.find(mac);
        ASSERT_NE(report, reports.end()) << mac;
        const auto packet = DecodePacket(report->second.bytes, ApChannel::DiscoverReports, report->second.from);
        ASSERT_TRUE(packet) << mac;
        // Models are assigned in turn: device i has entry i modulo the table size.
        EXPECT_EQ(ReadPacketHead(*packet).ap_type, models[static_cast<size_t>(i) % models.size()].code) << mac;
        // Reports come from the request port, and that is where the tool later sends its requests.
        EXPECT_EQ(report->second.FromPort(), kRequestPort);
        const ap_discover_info info = ReadDiscoverInfo(*packet);
        EXPECT_FALSE(info.ap_name.View().empty()) << mac;
        EXPECT_EQ(info.version.View().substr(0, 1), "V") << mac;
        EXPECT_GT(uint32_t{info.up_time}, 0u) << mac;
    }
    // Addresses count up from 10.77.1.1, one per device.
    EXPECT_EQ(reports[MacOf(0)].FromIp(), "10.77.1.1");
    EXPECT_EQ(reports["02:46:4d:00:01:00"].FromIp(), "10.77.2.0");
    EXPECT_EQ(reports["02:46:4d:00:03:e8"].FromIp(), "10.77.4.232");
}

TEST_F(SimLan, RequestsAreAnsweredWithTheirTypeAndHeartbeatsFollowTheAcknowledgeUntilRelease)
{
    SKIP_WITHOUT_TEST_LAN();
    // With a 0.3 s interval, the 1.5 s window below holds about five heartbeats, so at least three
    // leave margin.
    StartSim({"--count", "3", "--heartbeat-interval", "0.3"});
    const std::string mac = MacOf(1);

    Request(mac, kMsgDiscover); // the acknowledge of a discover report
    // Heartbeats arrive on the request socket, since the device sends them to the tool's request
    // port.
    const auto heartbeats = m_requests->ReceiveFor(1500ms);
    ASSERT_GE(heartbeats.size(), 3u);
    for (const NetnsDatagram& heartbeat : heartbeats)
    {
        const auto packet = DecodePacket(heartbeat.bytes, ApChannel::Heartbeats, heartbeat.from);
        ASSERT_TRUE(packet);
        EXPECT_EQ(PacketMacText(*packet), mac);
        EXPECT_EQ(heartbeat.FromIp(), IpOf(1));
        EXPECT_EQ(ReadHeartbeatInfo(*packet).version.View().substr(0, 1), "V");
    }

    std::string from;
    const auto config = QueryConfig(mac, &from);
    ASSERT_TRUE(config);
    EXPECT_EQ(from, IpOf(1));
    EXPECT_EQ(IpBytesToText(config->ip), IpOf(1));
    // Device 1 has model table entry 1, by the same turn-taking as in the broadcast test.
    EXPECT_EQ(uint16_t{config->ap_type}, ModelTable()[1].code);

    ap_config_info renamed = *config;
    renamed.ap_name.Assign("北区-新名字");
    // Only the name block of the configuration goes out. The non-ASCII name checks that the name
    // is stored and returned unchanged, and the result byte 0 marks acceptance.
    Request(mac, kMsgDeviceName, ConfigBlockBytes(renamed, kConfigNameBlock));
    const auto answer = Reply(kMsgDeviceName);
    ASSERT_TRUE(answer);
    EXPECT_EQ(ReadResultByte(*Decode(*answer)), 0);
    EXPECT_EQ(QueryConfig(mac)->ap_name.View(), "北区-新名字");

    // Switches change only their own field.
    const uint8_t tdmaOn[14] = {0, 1};
    // Each switch payload is 14 bytes: TDMA is byte 1 and the bridge is byte 0. The bridge request
    // carries TDMA as 0, yet TDMA must stay on afterwards.
    Request(mac, kMsgTdma, tdmaOn);
    ASSERT_TRUE(Reply(kMsgTdma));
    const uint8_t bridgeOn[14] = {1, 0};
    Request(mac, kMsgTransparentBridge, bridgeOn);
    ASSERT_TRUE(Reply(kMsgTransparentBridge));
    const auto switched = QueryConfig(mac);
    EXPECT_EQ(switched->tdmaEn, 1);
    EXPECT_EQ(switched->bridge_transparent, 1);

    Request(mac, kMsgRelease);
    // One heartbeat may already be in flight after the release, so half a second is drained before
    // a full second of silence is required.
    m_requests->ReceiveFor(500ms); // one may be on its way
    EXPECT_TRUE(m_requests->ReceiveFor(1000ms).empty());
    EXPECT_FALSE(Reply(kMsgRelease, 500ms)) << "a release is not answered";
}

TEST_F(SimLan, AnIpChangeIsAnsweredFromTheOldAddressAndMovesTheDeviceWhenApplied)
{
    SKIP_WITHOUT_TEST_LAN();
    // Reboots keep the device silent for 1.5 s, which the sleep after the reboot below matches.
    StartSim({"--count", "2", "--reboot-silence", "1.5"});
    const std::string mac = MacOf(0);
    auto config = QueryConfig(mac);
    ASSERT_TRUE(config);

    ap_config_info moved = *config;
    std::memcpy(moved.ip, IpTextToBytes("10.77.9.9").data(), 4);
    // With the apply byte set to 1, the answer still comes from the old address, but the next
    // query is answered from the new one.
    moved.unread_29 = 1; // the apply byte
    Request(mac, kMsgIpSet, ConfigBlockBytes(moved, kConfigIpBlock));
    auto answer = Reply(kMsgIpSet);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->FromIp(), IpOf(0));
    std::string from;
    ASSERT_TRUE(QueryConfig(mac, &from));
    EXPECT_EQ(from, "10.77.9.9");

    // Apply byte 0: answered, but the address changes only when the device restarts.
    std::memcpy(moved.ip, IpTextToBytes("10.77.9.10").data(), 4);
    moved.unread_29 = 0;
    Request(mac, kMsgIpSet, ConfigBlockBytes(moved, kConfigIpBlock));
    ASSERT_TRUE(Reply(kMsgIpSet));
    ASSERT_TRUE(QueryConfig(mac, &from));
    EXPECT_EQ(from, "10.77.9.9");

    Request(mac, kMsgReboot);
    answer = Reply(kMsgReboot);
    ASSERT_TRUE(answer);
    EXPECT_EQ(ReadResultByte(*Decode(*answer)), 0);
    // This query spends its full 3 s wait unanswered. With the 1.5 s sleep after it, the silence
    // is over before the next query, and the up time must be below 5 s.
    EXPECT_FALSE(QueryConfig(mac)) << "silent while rebooting";
    std::this_thread::sleep_for(1500ms);
    const auto restarted = QueryConfig(mac, &from);
    ASSERT_TRUE(restarted);
    EXPECT_EQ(from, "10.77.9.10");
    EXPECT_LT(uint32_t{restarted->up_time}, 5u);

    // A broken request is refused and changes nothing.
    const uint8_t shortBlock[5] = {1, 10, 77, 9, 11};
    Request(mac, kMsgIpSet, shortBlock);
    answer = Reply(kMsgIpSet);
    ASSERT_TRUE(answer);
    EXPECT_EQ(ReadResultByte(*Decode(*answer)), 1);
    ASSERT_TRUE(QueryConfig(mac, &from));
    EXPECT_EQ(from, "10.77.9.10");
}

TEST_F(SimLan, AVlanChangeMadeWithAnIpChangeTakesEffectWithIt)
{
    SKIP_WITHOUT_TEST_LAN();
    StartSim({"--count", "1", "--models", "10"}); // port-rich: the VLAN request carries the extension
    const std::string mac = MacOf(0);
    auto config = QueryConfig(mac);
    ASSERT_TRUE(config);

    // The bytes the configuration dialog sends for a new address, VLAN on with every port, and a
    // schedule, in its order.
    ap_info_stu record{};
    SetInfoMacText(record, mac);
    record.ap_type = 10;
    // The record stands in for what the tool's store holds for this device: its MAC, model 10 and
    // the configuration just queried.
    record.config = *config;
    config_dialog_input input = ConfigDialogInputFromRecord(record);
    input.ip.ip = "10.77.9.20";
    input.vlan.enabled = true;
    // The six fields are given 7 to 12 in order. The checks after the address request map Lan2 to
    // vlan_id_lan, Lan3 to vlan_id_lan3 and Lan4 to vlan_id_lan4.
    const std::pair<VlanField, const char16_t*> fields[] = {{VlanField::Pvid, u"7"},  {VlanField::Manage, u"8"},
                                                            {VlanField::Wlan, u"9"},  {VlanField::Lan2, u"10"},
                                                            {VlanField::Lan3, u"11"}, {VlanField::Lan4, u"12"}};
    for (const auto& [field, text] : fields)
        input.vlan.Field(field) = text;
    input.reboot = {true, u"3", u"30", {true, false, false, false, true, false, false}, false};
    config_send_area area;
    // SaveConfiguration must report nothing for this input, and the empty list handed to it is its
    // callback's answer.
    ASSERT_FALSE(SaveConfiguration(
        record, input, [] { return std::vector<std::string>{}; }, area));
    // For model 10 the plan has three requests, in the order schedule, VLAN, address. The loop
    // sends the first two.
    const std::vector<plan_request> plan = BuildSendPlan(area, 10);
    ASSERT_EQ(plan.size(), 3u);

    // Schedule, then VLAN: answered from the old address; the VLAN waits for the address.
    for (size_t i = 0; i < 2; ++i)
    {
        Request(mac, plan[i].msg_type, plan[i].payload);
        const auto answer = Reply(plan[i].msg_type);
        ASSERT_TRUE(answer);
        EXPECT_EQ(ReadResultByte(*Decode(*answer)), 0);
    }
    std::string from;
    config = QueryConfig(mac, &from);
    ASSERT_TRUE(config);
    EXPECT_EQ(from, IpOf(0));
    EXPECT_EQ(config->restart_en, 1);
    EXPECT_EQ(config->restart_type, 0x22);
    // The expected 210 is 3 × 60 + 30, from the two texts of the schedule input.
    EXPECT_EQ(uint16_t{config->restart_time}, 210);
    EXPECT_EQ(uint16_t{config->vlan_id}, 1) << "a VLAN applied with the address waits for it";

    // The address request (its own apply byte 0) moves the device and applies the VLAN with it.
    Request(mac, plan[2].msg_type, plan[2].payload);
    ASSERT_TRUE(Reply(plan[2].msg_type));
    config = QueryConfig(mac, &from);
    ASSERT_TRUE(config);
    EXPECT_EQ(from, "10.77.9.20");
    EXPECT_EQ(config->vlan_en, 1);
    EXPECT_EQ(uint16_t{config->vlan_pvid}, 7);
    EXPECT_EQ(uint16_t{config->vlan_id}, 8);
    EXPECT_EQ(uint16_t{config->vlan_id_wlan}, 9);
    EXPECT_EQ(uint16_t{config->vlan_id_lan}, 10);
    EXPECT_EQ(uint16_t{config->vlan_id_lan3}, 11);
    EXPECT_EQ(uint16_t{config->vlan_id_lan4}, 12);
}

TEST_F(SimLan, ASurveyLargerThanOneDatagramArrivesInSeveral)
{
    SKIP_WITHOUT_TEST_LAN();
    // 70 access points do not fit one datagram. The test expects 32, 32 and 6 entries in three
    // datagrams, each telling packet_count 3.
    StartSim({"--count", "4", "--survey-aps", "70"});
    Request(MacOf(2), kMsgSearchAp);
    std::map<int, int> entriesById;
    for (int i = 0; i < 3; ++i)
    {
        const auto report = Reply(kMsgSearchAp);
        ASSERT_TRUE(report);
        const ap_survey_info survey = ReadSurveyInfo(*Decode(*report));
        EXPECT_EQ(survey.packet_count, 3);
        // Keying by packet_id makes the check independent of the order in which the datagrams
        // arrive.
        entriesById[survey.packet_id] = survey.icount;
        for (int e = 0; e < survey.icount; ++e)
            EXPECT_FALSE(survey.entries[e].ssid.View().empty());
    }
    EXPECT_EQ(entriesById, (std::map<int, int>{{0, 32}, {1, 32}, {2, 6}}));
}

TEST_F(SimLan, NeverAnsweredTypesAndMutedDevicesStaySilent)
{
    SKIP_WITHOUT_TEST_LAN();
    // The test expects the IP and wireless settings to go unanswered under this option, while the
    // reboot schedule is still answered.
    StartSim({"--count", "2", "--never-answer", "3,4"});
    const std::string mac = MacOf(0);
    auto config = QueryConfig(mac);
    ASSERT_TRUE(config);
    Request(mac, kMsgIpSet, ConfigBlockBytes(*config, kConfigIpBlock));
    Request(mac, kMsgWirelessSet, ConfigBlockBytes(*config, kConfigWirelessBlock));
    Request(mac, kMsgRebootSchedule, ConfigBlockBytes(*config, kConfigRebootBlock));
    // The schedule reply is awaited first, so by then the other two had time to answer. Each is
    // then given a further second.
    EXPECT_TRUE(Reply(kMsgRebootSchedule));
    EXPECT_FALSE(Reply(kMsgIpSet, 1s));
    EXPECT_FALSE(Reply(kMsgWirelessSet, 1s));

    // A muted device answers neither queries nor broadcasts, so only device 1 reports. An unknown
    // MAC makes the control command exit nonzero.
    ASSERT_EQ(Control("mute " + mac), 0);
    EXPECT_FALSE(QueryConfig(mac));
    Broadcast();
    const auto reports = m_reports->ReceiveFor(1s);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].FromIp(), IpOf(1));
    ASSERT_EQ(Control("unmute " + mac), 0);
    EXPECT_TRUE(QueryConfig(mac));
    EXPECT_NE(Control("mute 00:00:00:00:00:99"), 0);
}

TEST_F(SimLan, TheDropOptionLosesDatagramsBothWays)
{
    SKIP_WITHOUT_TEST_LAN();
    // Jitter spreads the replies, so the 150 ms windows below also see reports that arrive late.
    StartSim({"--count", "20", "--drop", "0.5", "--reply-jitter", "50"});
    size_t reports = 0;
    for (int i = 0; i < 10; ++i)
    {
        Broadcast();
        reports += m_reports->ReceiveFor(150ms).size();
    }
    // Each report survives the broadcast's loss and its own: a quarter of 200 on average.
    EXPECT_GT(reports, 0u);
    EXPECT_LT(reports, 200u);
    std::ifstream log(m_log);
    std::string line;
    size_t droppedIn = 0, droppedOut = 0;
    // Each log line is a JSON record and is matched as text. A dropped record whose direction is
    // not "in" counts as outgoing.
    while (std::getline(log, line))
        if (line.find("\"dropped\":true") != std::string::npos)
            ++(line.find("\"dir\":\"in\"") != std::string::npos ? droppedIn : droppedOut);
    EXPECT_GT(droppedIn, 0u);
    EXPECT_GT(droppedOut, 0u);
}

// A minimal TFTP server for one file in the tool's namespace: plain 512-byte blocks, no options.
class CTinyTftpServer
{
public:
    // The server binds TFTP's port 69 at the tool address in the given host and starts serving at
    // once. The destructor joins the thread, which notices the stop after at most one 100 ms read,
    // or after a running transfer ends.
    CTinyTftpServer(const std::string& ns, size_t size) : m_socket(ns, kTool, 69), m_ns(ns), m_size(size)
    {
        m_thread = std::thread([this] { Serve(); });
    }
    ~CTinyTftpServer()
    {
        m_stop = true;
        m_thread.join();
    }
    // The number of read requests served. Each upgrade fetch counts one.
    int requests = 0;

private:
    void Serve()
    {
        while (!m_stop)
        {
            const auto request = m_socket.Receive(100ms);
            // Only TFTP read requests (opcode 1) are served. The file name is ignored, and every
            // request gets the same m_size bytes of 0x5a.
            if (!request || request->bytes.size() < 4 || request->bytes[1] != 1)
                continue;
            ++requests;
            // Each transfer uses a fresh socket on a system-chosen port, as TFTP moves a transfer
            // off port 69.
            CNetnsSocket transfer(m_ns, kTool, 0);
            // Blocks are numbered from 1 in big-endian bytes 2 and 3, and hold up to 512 bytes
            // each. A block is sent only after any datagram answers the previous one, and a silent
            // 2 s ends the transfer. For 1300 bytes the blocks are 512, 512 and 276, and the short
            // third block ends it.
            for (size_t block = 1, sent = 0;; ++block)
            {
                const size_t length = std::min<size_t>(512, m_size - sent);
                std::vector<uint8_t> data = {0, 3, static_cast<uint8_t>(block >> 8), static_cast<uint8_t>(block)};
                data.resize(4 + length, 0x5a);
                transfer.SendTo(request->FromIp(), request->FromPort(), data);
                if (!transfer.Receive(2s))
                    break;
                sent += length;
                if (length < 512)
                    break;
            }
        }
    }
    CNetnsSocket m_socket;
    std::string m_ns;
    size_t m_size;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The order is 268 bytes: the file name from the start, its length in byte 260, and the size
// little-endian in bytes 264 to 267. For example 1300 = 0x514 gives 0x14, 0x05, 0, 0.
std::vector<uint8_t> UpgradeOrder(const std::string& file, uint32_t size)
{
    std::vector<uint8_t> order(268, 0);
    std::memcpy(order.data(), file.data(), file.size());
    order[260] = static_cast<uint8_t>(file.size());
    for (int i = 0; i < 4; ++i)
        order[264 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return order;
}

TEST_F(SimLan, AnUpgradeFetchesTheFileReportsThenFlashesANewVersionAndRestarts)
{
    SKIP_WITHOUT_TEST_LAN();
    // Flashing takes 0.3 s and the restart silence 1 s, which the sleep after the success report
    // covers.
    StartSim({"--count", "2", "--flash-seconds", "0.3", "--reboot-silence", "1"});
    CTinyTftpServer server(m_lan->Namespace("tool"), 1300);

    // The announced size matches the server's 1300 bytes, so the fetch succeeds and the report's
    // result byte is 0.
    Request(MacOf(0), kMsgUpgradeRequest, UpgradeOrder("fw-5.9.1.bin", 1300));
    ASSERT_TRUE(Reply(kMsgUpgradeRequest));
    auto report = Reply(kMsgUpgradeReport, 10s);
    ASSERT_TRUE(report);
    EXPECT_EQ(ReadResultByte(*Decode(*report)), 0) << "image fetched: upgrade wait";

    Request(MacOf(0), kMsgUpgradeStart);
    ASSERT_TRUE(Reply(kMsgUpgradeStart));
    report = Reply(kMsgUpgradeReport, 5s);
    ASSERT_TRUE(report);
    EXPECT_EQ(ReadResultByte(*Decode(*report)), 2) << "flashed: success";
    EXPECT_FALSE(QueryConfig(MacOf(0))) << "restarting";
    std::this_thread::sleep_for(1s);
    const auto config = QueryConfig(MacOf(0));
    ASSERT_TRUE(config);
    // The new version carries the numbers of the announced file name.
    EXPECT_EQ(config->version.View(), "V5.9.1");

    // An image shorter than announced fails.
    Request(MacOf(1), kMsgUpgradeRequest, UpgradeOrder("fw-5.9.1.bin", 4000));
    report = Reply(kMsgUpgradeReport, 10s);
    ASSERT_TRUE(report);
    EXPECT_EQ(ReadResultByte(*Decode(*report)), 1);
    EXPECT_EQ(server.requests, 2);
}

// A device bridged to a simulated access point it surveyed answers 0 and becomes its station, and
// tells nothing on its own (the tool reads the outcome from the answer); the wrong key, an access
// point it cannot see and a mode switch at the AP position answer 1 and change nothing.
TEST_F(SimLan, ABridgeJoinsAnAccessPointTheDeviceSawWithItsKey)
{
    SKIP_WITHOUT_TEST_LAN();
    constexpr int kCount = 10;
    StartSim({"--count", std::to_string(kCount)});
    // The records are built as the tool stores them: zeroed, then given the MAC, the model and the
    // queried configuration.
    std::vector<ap_info_stu> devices(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        const auto config = QueryConfig(MacOf(i));
        ASSERT_TRUE(config) << i;
        std::memset(&devices[i], 0, sizeof(ap_info_stu));
        SetInfoMacText(devices[i], MacOf(i));
        devices[i].ap_type = config->ap_type;
        devices[i].config = *config;
    }
    // This test counts as a protected access point a device in work mode 1 whose secure mode is 2,
    // 3 or 4.
    const auto isProtectedAp = [&](int i)
    {
        return devices[i].config.work_mode == 1 && devices[i].config.secure_mode >= 2 &&
               devices[i].config.secure_mode <= 4;
    };
    int station = -1;
    int switchedAp = -1;
    // The last device with the switch at 1 becomes the switched access point. The first device
    // that has neither that switch nor a protected access point becomes the station.
    for (int i = 0; i < kCount; ++i)
    {
        if (devices[i].config.mode_btn_status == 1)
            switchedAp = i;
        else if (station < 0 && !isProtectedAp(i))
            station = i;
    }
    ASSERT_GE(station, 0);
    ASSERT_GE(switchedAp, 0) << "the simulator leaves some access points with the switch at AP";

    Request(MacOf(station), kMsgSearchAp);
    // Only the first survey datagram is read. With ten devices the test relies on a protected
    // access point being listed in it.
    const auto report = Reply(kMsgSearchAp);
    ASSERT_TRUE(report);
    const ap_survey_info survey = ReadSurveyInfo(*Decode(*report));
    std::optional<config_otherwl_basic> seen;
    int ap = -1;
    // The outer loop stops at the first entry whose MAC belongs to a protected simulated access
    // point.
    for (int e = 0; e < survey.icount && !seen; ++e)
        for (int i = 0; i < kCount; ++i)
            if (isProtectedAp(i) && MacBytesToText(std::span<const uint8_t, 6>(survey.entries[e].mac, 6)) == MacOf(i))
            {
                seen = survey.entries[e];
                ap = i;
            }
    ASSERT_TRUE(seen) << "the station sees a protected simulated access point";

    // The request as the wizard builds it: the survey code preselects the access point's security.
    const auto request = [&](const ap_info_stu& device, const config_otherwl_basic& target, const std::string& key)
    {
        bridge_security_input input = InitialBridgeSecurityInput();
        OpenBridgeSecurity(BridgeDeviceOf(device), target, input);
        input.security.psk_key = LocalToWide(key);
        config_bridge blocks{};
        FillBridgeSecurityBlock(target, input, blocks);
        EXPECT_EQ(CollectBridgeIp(device, IpTabInputFromRecord(device), {}, blocks), std::nullopt);
        return BridgeRequest(blocks);
    };
    const std::string key(devices[ap].config.wpapsk_key_value.View());
    // The security mode preselected from the survey entry must equal the access point's own.
    EXPECT_EQ(request(devices[station], *seen, key).secure_mode, devices[ap].config.secure_mode);

    const auto answer = [&](int device, const config_bridge& bridge)
    {
        Request(MacOf(device), kMsgBridgeSet, RecordBytes(bridge));
        const auto reply = Reply(kMsgBridgeSet);
        // A missing reply gives nullopt, so it fails the comparisons below rather than reading as
        // either result.
        return reply ? std::optional<int>(ReadResultByte(*Decode(*reply))) : std::nullopt;
    };
    EXPECT_EQ(answer(station, request(devices[station], *seen, key + "x")), 1) << "wrong key";
    config_otherwl_basic unseen = *seen;
    // Flipping the top bit of the last MAC byte gives an access point absent from the station's
    // survey.
    unseen.mac[5] ^= 0x80;
    EXPECT_EQ(answer(station, request(devices[station], unseen, key)), 1) << "an access point it does not see";
    EXPECT_EQ(answer(switchedAp, request(devices[switchedAp], *seen, key)), 1) << "switch at AP";
    // After the three refusals the station's work mode is still the one it started with.
    EXPECT_EQ(QueryConfig(MacOf(station))->work_mode, devices[station].config.work_mode);

    EXPECT_EQ(answer(station, request(devices[station], *seen, key)), 0);
    // After the bridge, no configuration datagram arrives for 2 s without being asked for.
    EXPECT_FALSE(Reply(kMsgConfigQuery, 2s)) << "no report of its own after a bridge";
    const auto bridged = QueryConfig(MacOf(station));
    ASSERT_TRUE(bridged);
    EXPECT_EQ(bridged->work_mode, 2);
    EXPECT_EQ(bridged->bridge_work_mode, 2);
    EXPECT_EQ(MacBytesToText(std::span<const uint8_t, 6>(bridged->bridge_mac, 6)), MacOf(ap));
    EXPECT_EQ(bridged->bridge_ssid.View(), devices[ap].config.ssid.View());
    EXPECT_EQ(bridged->secure_mode, devices[ap].config.secure_mode);
    EXPECT_EQ(bridged->wpapsk_key_value.View(), key);
    // Bridging leaves the station's address unchanged.
    EXPECT_EQ(std::memcmp(bridged->ip, devices[station].config.ip, 4), 0);
}

} // namespace
