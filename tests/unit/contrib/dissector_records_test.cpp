// The Wireshark dissector (contrib/wireshark/fieldmate.lua) run by tshark over captures made up here:
// every field of the records where the protocol's own structs put it, the requests that reuse their
// blocks, and what each side sends, named by direction.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/device_reports.h"
#include "protocol/model_table.h"
#include "protocol/packet_head.h"
#include "protocol/survey_info.h"
#include "unit/contrib/dissector_file.h"

namespace
{

// Builds captures from the protocol's own structs and checks how the dissector decodes them. Each
// test sends the datagrams through Dissect, which returns one TsharkFrame per datagram in the same
// order, holding the values of the fields it was asked for. First reads a field's first value, and
// ExpectClean is applied to frames that should decode without complaint. A configuration report is
// checked against record.expected field by field. Requests carry byte ranges of that same record,
// and each field is checked only where its offset falls in a range the request carries. The
// remaining tests cover messages named by direction, the upgrade order, the model table and ports
// that drop a message type.
TEST_F(DissectorFile, ConfigurationReportShowsEveryFieldWhereTheRecordHasIt)
{
    const NumberedRecord record = MakeNumberedRecord();
    // Asks for the record's field names plus three from the header, since only the fields named
    // here come back in the frame.
    std::vector<std::string> fields = ConfigFieldNames();
    fields.insert(fields.end(), {"fieldmate.mac", "fieldmate.device_type", "fieldmate.model"});
    const std::vector<TsharkFrame> frames = Dissect({FromDevice(kMsgConfigQuery, RecordBytes(record.config))}, fields);
    ASSERT_EQ(frames.size(), 1u);
    const TsharkFrame& frame = frames[0];
    EXPECT_EQ(First(frame, "fieldmate.message"), "configuration report");
    EXPECT_EQ(First(frame, "fieldmate.msg_name"), "configuration query");
    EXPECT_EQ(First(frame, "fieldmate.mac"), kMacText);
    // The report's header carries device type 14, and the model field must show that code's label.
    EXPECT_EQ(First(frame, "fieldmate.device_type"), "14");
    EXPECT_EQ(First(frame, "fieldmate.model"), "KV-C2540");
    // record.expected holds the text the dissector should print for each field; at() throws on a
    // name it lacks, which fails the test instead of passing silently.
    for (const RecordField& field : kConfigFields)
        EXPECT_EQ(First(frame, std::string("fieldmate.") + field.name), record.expected.at(field.name)) << field.name;
    ExpectClean(frame);
}

// A request carries blocks of the record (or, for the bridge, the record's security fields and IP block
// at offsets of its own): each named field inside them decodes to the record's value.
TEST_F(DissectorFile, RequestsShowTheRecordFieldsOfTheBlocksTheyCarry)
{
    const NumberedRecord record = MakeNumberedRecord();
    const ap_config_info& config = record.config;
    // Copies record bytes [from, to), so block(8, 30) is the 22-byte IP block.
    auto block = [&config](size_t from, size_t to)
    {
        const auto bytes = RecordBytes(config);
        return std::vector<uint8_t>(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
    };
    // Takes the first block by value, appends the second to it and returns the result, so the
    // calls can be nested.
    auto join = [](std::vector<uint8_t> first, const std::vector<uint8_t>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // config_bridge: the bridge head from the record's bridge fields, security fields 164-425 at 42,
    // the IP block at 304, then two bytes.
    std::vector<uint8_t> bridge = block(428, 469);
    // The bridge head is 41 bytes (428-469), and this pad byte makes the security fields start at
    // payload offset 42.
    bridge.push_back(0);
    bridge = join(join(bridge, block(164, 426)), block(8, 30));
    bridge.insert(bridge.end(), {0, 0});
    // 41 + 1 + 262 (164-426) + 22 (8-30) + 2 = 328, so the IP block sits at 42 + 262 = 304, as the
    // layout above requires.
    ASSERT_EQ(bridge.size(), 328u);

    struct Request
    {
        uint16_t type;
        std::vector<uint8_t> payload;
        // Ranges are record offsets, not payload offsets; for the bridge they land at other places
        // in the payload, yet each field must still decode to the record's value.
        std::vector<std::pair<size_t, size_t>> recordRanges;
        std::string message;
    };
    // Wireless and VLAN each appear twice, once without and once with the trailing 742-756 block
    // (VLAN is 10 bytes, then 24), so both payload lengths must decode.
    const std::vector<Request> requests = {
        {kMsgIpSet, block(8, 30), {{8, 30}}, "KAVRO_APIpSetRequest"},
        {kMsgDeviceName, block(30, 63), {{30, 63}}, "device name request"},
        {kMsgRebootSchedule, block(96, 100), {{96, 100}}, "scheduled reboot request"},
        {kMsgWirelessSet, block(100, 428), {{100, 428}}, "wireless settings request"},
        {kMsgWirelessSet,
         join(block(100, 428), block(742, 756)),
         {{100, 428}, {742, 756}},
         "wireless settings request"},
        {kMsgVlan, block(732, 742), {{732, 742}}, "VLAN request"},
        {kMsgVlan, block(732, 756), {{732, 756}}, "VLAN request"},
        {kMsgTransparentBridge, block(742, 756), {{742, 756}}, "KAVRO_APTransparentBridgeRequest"},
        {kMsgTdma, block(742, 756), {{742, 756}}, "KAVRO_APTdMaenRequest"},
        {kMsgBridgeSet, bridge, {{428, 469}, {164, 426}, {8, 30}}, "KAVRO_APBridgeSetRequest"},
    };
    std::vector<Datagram> datagrams;
    for (const Request& request : requests)
        datagrams.push_back(ToDevice(request.type, request.payload));
    std::vector<std::string> fields = ConfigFieldNames();
    // Adds the two request-only flags and the direction to the record fields.
    fields.insert(fields.end(), {"fieldmate.ip_apply", "fieldmate.vlan_apply_with_ip", "fieldmate.direction"});
    const std::vector<TsharkFrame> frames = Dissect(datagrams, fields);
    ASSERT_EQ(frames.size(), requests.size());

    for (size_t i = 0; i < requests.size(); ++i)
    {
        const Request& request = requests[i];
        const TsharkFrame& frame = frames[i];
        SCOPED_TRACE(request.message + ", " + std::to_string(request.payload.size()) + " bytes");
        EXPECT_EQ(First(frame, "fieldmate.message"), request.message);
        EXPECT_EQ(First(frame, "fieldmate.direction"), "tool to device");
        size_t checked = 0;
        for (const RecordField& field : kConfigFields)
        {
            const std::string name = std::string("fieldmate.") + field.name;
            bool inside = false;
            for (const auto& [from, to] : request.recordRanges)
                inside = inside || (field.offset >= from && field.offset < to);
            if (inside)
            {
                EXPECT_EQ(First(frame, name), record.expected.at(field.name)) << field.name;
                ++checked;
            }
            else
                EXPECT_EQ(frame.count(name), 0u) << field.name << " is not in this request";
        }
        // Ensures every request matched at least one field, so a wrong range cannot pass with
        // nothing checked.
        EXPECT_GT(checked, 0u);
        ExpectClean(frame);
    }
    // The bytes a request gives a meaning the record's unread bytes lack.
    EXPECT_EQ(First(frames[0], "fieldmate.ip_apply"), std::to_string(config.unread_29));
    // frames[0] is the IP set request and frames[5] the 10-byte VLAN request; each flag must show
    // the raw byte the record leaves unread at that place.
    EXPECT_EQ(First(frames[5], "fieldmate.vlan_apply_with_ip"), std::to_string(config.unread_740[0]));
}

TEST_F(DissectorFile, ReportsOfADeviceAndWhatTheToolSendsOnItsOwnAreNamedByDirection)
{
    ap_discover_info discover;
    std::memset(&discover, 0, sizeof(discover));
    discover.version.Assign("2.4.1");
    discover.work_mode = 2;
    discover.up_time = 93784;
    // A name with non-ASCII characters, so the text field and the Info column must keep UTF-8
    // intact.
    discover.ap_name.Assign("水厂 mast 3");
    discover.ssid.Assign("Orchard-Link");
    discover.channel = 149;
    discover.tdmaEn = 1;

    ap_heartbeat_info heartbeat;
    std::memset(&heartbeat, 0, sizeof(heartbeat));
    heartbeat.version.Assign("2.4.1");
    heartbeat.up_time = 4000000;

    ap_survey_info survey;
    std::memset(&survey, 0, sizeof(survey));
    // Packet 1 of 2 of a survey, with two entries.
    survey.packet_count = 2;
    survey.packet_id = 1;
    survey.icount = 2;
    const MacBytes first{0x02, 0x10, 0x00, 0x00, 0x00, 0x01};
    const MacBytes second{0x02, 0x10, 0x00, 0x00, 0x00, 0x02};
    std::memcpy(survey.entries[0].mac, first.data(), 6);
    survey.entries[0].signal = -61;
    survey.entries[0].channel = 36;
    survey.entries[0].secure_mode = 3;
    survey.entries[0].ssid.Assign("村委会WiFi");
    std::memcpy(survey.entries[1].mac, second.data(), 6);
    survey.entries[1].signal = -88;
    survey.entries[1].channel = 0;
    survey.entries[1].ssid.Assign("Ridge-PTP");
    // Keeps the 3-byte survey head and only the two filled entries, the length a device would
    // send.
    const auto surveyBytes = RecordBytes(survey).first(3 + 2 * sizeof(config_otherwl_basic));

    // Result bytes sent as one-byte payloads by the replies below.
    const uint8_t success = 0;
    const uint8_t failure = 1;
    const uint8_t upgraded = 2;
    // The first datagram is built by hand: the tool broadcasts on the discover port to a subnet
    // broadcast address with an empty payload. The others take the default ports of ToDevice and
    // FromDevice, unless a port is given.
    const std::vector<Datagram> datagrams = {
        {kToolIp, kDiscoverBroadcastPort, "10.77.255.255", kDiscoverBroadcastPort,
         *EncodePacket(kMsgDiscover, "", false)},
        FromDevice(kMsgDiscover, RecordBytes(discover), kDiscoverReportPort),
        ToDevice(kMsgDiscover),
        ToDevice(kMsgConfigQuery),
        FromDevice(kMsgHeartbeat, RecordBytes(heartbeat), kHeartbeatPort),
        ToDevice(kMsgHeartbeat),
        ToDevice(kMsgSearchAp),
        FromDevice(kMsgSearchAp, surveyBytes),
        FromDevice(kMsgBridgeSet, {&failure, 1}),
        FromDevice(kMsgReboot, {&success, 1}),
        FromDevice(kMsgUpgradeReport, {&upgraded, 1}),
        FromDevice(kMsgDeviceName, {&success, 1}),
        ToDevice(kMsgRelease),
    };
    // One expected message name per datagram, in the same order.
    const std::vector<std::string> messages = {
        "discover broadcast",
        "discover report",
        "discover acknowledge",
        "configuration query",
        "heartbeat",
        "KAVRO_APHeartbeatAck",
        "KAVRO_APSearchApRequest",
        "site survey report",
        "KAVRO_APBridgeSetRequest result",
        "reboot result",
        "upgrade report",
        "device name reply",
        "release",
    };
    const std::vector<TsharkFrame> frames = Dissect(
        datagrams, {"fieldmate.version", "fieldmate.work_mode", "fieldmate.up_time", "fieldmate.ap_name",
                    "fieldmate.ssid", "fieldmate.channel", "fieldmate.tdmaEn", "fieldmate.mac", "fieldmate.model",
                    "fieldmate.direction", "fieldmate.survey.packet_count", "fieldmate.survey.packet_id",
                    "fieldmate.survey.icount", "fieldmate.survey.mac", "fieldmate.survey.signal",
                    "fieldmate.survey.channel", "fieldmate.survey.ssid", "fieldmate.result", "_ws.col.Info"});
    ASSERT_EQ(frames.size(), messages.size());
    for (size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(First(frames[i], "fieldmate.message"), messages[i]) << "frame " << i + 1;
        ExpectClean(frames[i]);
    }

    const TsharkFrame& report = frames[1];
    EXPECT_EQ(First(report, "fieldmate.direction"), "device to tool");
    EXPECT_EQ(First(report, "fieldmate.version"), "2.4.1");
    EXPECT_EQ(First(report, "fieldmate.work_mode"), "2");
    EXPECT_EQ(First(report, "fieldmate.up_time"), "93784");
    EXPECT_EQ(First(report, "fieldmate.ap_name"), "水厂 mast 3");
    EXPECT_EQ(First(report, "fieldmate.ssid"), "Orchard-Link");
    EXPECT_EQ(First(report, "fieldmate.channel"), "149");
    EXPECT_EQ(First(report, "fieldmate.tdmaEn"), "1");
    EXPECT_EQ(First(report, "fieldmate.model"), "KV-C2540");
    // The Info column must carry the device's name, not only its field.
    EXPECT_NE(First(report, "_ws.col.Info").find("水厂 mast 3"), std::string::npos) << First(report, "_ws.col.Info");
    EXPECT_EQ(First(frames[0], "fieldmate.direction"), "tool to device");
    EXPECT_EQ(First(frames[0], "fieldmate.mac"), "00:00:00:00:00:00");
    EXPECT_EQ(First(frames[4], "fieldmate.up_time"), "4000000");
    EXPECT_EQ(First(frames[4], "fieldmate.version"), "2.4.1");

    const TsharkFrame& surveyFrame = frames[7];
    EXPECT_EQ(First(surveyFrame, "fieldmate.survey.packet_count"), "2");
    EXPECT_EQ(First(surveyFrame, "fieldmate.survey.packet_id"), "1");
    EXPECT_EQ(First(surveyFrame, "fieldmate.survey.icount"), "2");
    // Survey fields repeat once per entry, and their values come back in entry order.
    EXPECT_EQ(surveyFrame.at("fieldmate.survey.mac"),
              (std::vector<std::string>{MacBytesToText(first), MacBytesToText(second)}));
    EXPECT_EQ(surveyFrame.at("fieldmate.survey.signal"), (std::vector<std::string>{"-61", "-88"}));
    EXPECT_EQ(surveyFrame.at("fieldmate.survey.channel"), (std::vector<std::string>{"36", "0"}));
    EXPECT_EQ(surveyFrame.at("fieldmate.survey.ssid"), (std::vector<std::string>{"村委会WiFi", "Ridge-PTP"}));

    EXPECT_EQ(First(frames[8], "fieldmate.result"), "1");
    // Result 1 is shown as failure in the Info column, and result 0 in the next frame as success.
    EXPECT_NE(First(frames[8], "_ws.col.Info").find("failure"), std::string::npos);
    EXPECT_EQ(First(frames[9], "fieldmate.result"), "0");
    EXPECT_NE(First(frames[9], "_ws.col.Info").find("success"), std::string::npos);
    // Any upgrade result other than 0 (wait) and 1 (fail) is a success.
    EXPECT_NE(First(frames[10], "_ws.col.Info").find("Upgrade success"), std::string::npos);
}

TEST_F(DissectorFile, UpgradeOrderShowsTheFileNameAndSize)
{
    // The upgrade order is 268 bytes: the name at 0, its length at 260 (18 here) and the size at
    // 264.
    std::vector<uint8_t> order(268, 0);
    const std::string name = "kv-a5160_3.0.2.bin";
    std::memcpy(order.data(), name.data(), name.size());
    order[260] = static_cast<uint8_t>(name.size());
    // Writes 7340033 (0x700001) little-endian as 01 00 70 00.
    PutLe(order.data() + 264, 7340033, 4);
    // The upgrade start carries no payload and is checked only by its message name.
    const std::vector<TsharkFrame> frames = Dissect({ToDevice(kMsgUpgradeRequest, order), ToDevice(kMsgUpgradeStart)},
                                                    {"fieldmate.upgrade.file_name", "fieldmate.upgrade.file_size"});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(First(frames[0], "fieldmate.message"), "upgrade request");
    EXPECT_EQ(First(frames[0], "fieldmate.upgrade.file_name"), name);
    EXPECT_EQ(First(frames[0], "fieldmate.upgrade.file_size"), "7340033");
    EXPECT_EQ(First(frames[1], "fieldmate.msg_name"), "upgrade start");
    ExpectClean(frames[0]);
    ExpectClean(frames[1]);
}

// The dissector keeps its own copy of the model table; every code shows the tool's label.
TEST_F(DissectorFile, EveryModelCodeShowsItsLabel)
{
    ap_heartbeat_info heartbeat;
    std::memset(&heartbeat, 0, sizeof(heartbeat));
    std::vector<Datagram> datagrams;
    // One heartbeat per model table entry, with the entry's code placed in the device header.
    for (const ModelEntry& model : ModelTable())
        datagrams.push_back({kDeviceIp, kRequestPort, kToolIp, kHeartbeatPort,
                             *EncodeDevicePacket(model.code, kMsgHeartbeat, kMac, RecordBytes(heartbeat))});
    const std::vector<TsharkFrame> frames = Dissect(datagrams, {"fieldmate.device_type", "fieldmate.model"});
    ASSERT_EQ(frames.size(), ModelTable().size());
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // Frame i belongs to table entry i, because Dissect keeps the datagram order.
        EXPECT_EQ(First(frames[i], "fieldmate.device_type"), std::to_string(ModelTable()[i].code));
        EXPECT_EQ(First(frames[i], "fieldmate.model"), ModelTable()[i].label);
    }
}

// The tool's discover report socket takes type 1 only and its heartbeat socket type 15 only; the reply
// socket takes any type.
TEST_F(DissectorFile, ATypeTheReceivingPortDropsIsFlagged)
{
    ap_heartbeat_info heartbeat;
    std::memset(&heartbeat, 0, sizeof(heartbeat));
    ap_discover_info discover;
    std::memset(&discover, 0, sizeof(discover));
    // A heartbeat sent to the discover report port, a discover report sent to the heartbeat port,
    // and a discover report sent to the reply port.
    const std::vector<TsharkFrame> frames =
        Dissect({FromDevice(kMsgHeartbeat, RecordBytes(heartbeat), kDiscoverReportPort),
                 FromDevice(kMsgDiscover, RecordBytes(discover), kHeartbeatPort),
                 FromDevice(kMsgDiscover, RecordBytes(discover), kReplyPort)},
                {});
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(First(frames[0], "fieldmate.message"), "heartbeat");
    EXPECT_EQ(First(frames[0], "_ws.expert.message"),
              "Port 9785 takes message type 1 only: the tool drops this datagram");
    EXPECT_EQ(First(frames[1], "fieldmate.message"), "discover report");
    EXPECT_EQ(First(frames[1], "_ws.expert.message"),
              "Port 9787 takes message type 15 only: the tool drops this datagram");
    // The reply port takes every type, so this frame must carry no warning.
    ExpectClean(frames[2]);
}

} // namespace
