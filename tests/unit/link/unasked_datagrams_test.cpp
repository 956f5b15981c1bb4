// What the engine does with datagrams that nobody asked for: replies to requests never sent, survey
// reports from devices not surveyed, configuration reports cut short, texts that are not UTF-8.
#include <gtest/gtest.h>

#include "link/transmit_manage.h"
#include "unit/link/engine_fixture.h"

namespace
{

// Counts the occurrences of part in text. The search resumes one byte after each match, so
// overlapping matches count: "aaa" holds "aa" twice. The flood test uses it to count the "\r\n"
// line ends in the log.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// One survey datagram of count entries, access points first, first + 1, ...
std::vector<uint8_t> SurveyPayload(uint8_t packetCount, uint8_t packetId, int first, int count, int8_t signal = -60)
{
    // The whole record is zeroed first, so entries past count and any padding stay zero and only
    // the count entries carry data.
    ap_survey_info survey;
    std::memset(&survey, 0, sizeof(survey));
    survey.packet_count = packetCount;
    survey.packet_id = packetId;
    survey.icount = static_cast<uint8_t>(count);
    for (int i = 0; i < count; ++i)
    {
        const int number = first + i;
        // The access point's number fills the last two MAC bytes, high byte first. Number 0 gives
        // 02:ee:00:00:00:00, which the flood test looks up. The flood test's highest number, 39 *
        // 32 + 31 = 1279, needs both bytes.
        const uint8_t mac[6] = {0x02, 0xee, 0, 0, static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
        std::memcpy(survey.entries[i].mac, mac, 6);
        survey.entries[i].signal = signal;
        survey.entries[i].ssid.Assign("ap-" + std::to_string(number));
    }
    const std::span<const uint8_t> bytes = RecordBytes(survey);
    // Only the 3 counter bytes and count entries of 44 bytes each are kept: 4 entries make 3 + 176
    // = 179 bytes.
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3 + 44 * count);
}

} // namespace

TEST_F(EngineTest, SurveyReportsCountOnlyFromTheDeviceAskedUntilTheTableIsCleared)
{
    Configure(kDeviceA);
    Configure(kDeviceB);
    // Counts the stored survey rows after each datagram.
    const auto rows = [this]
    {
        std::vector<config_otherwl_basic> list;
        m_store->QuerySurveyList(0, true, list);
        return list.size();
    };
    NewLog();
    // No survey has been sent yet, so even the configured device's report is dropped, and one log
    // line says so.
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgSearchAp, SurveyPayload(1, 0, 0, 4)));
    EXPECT_EQ(rows(), 0u) << "no survey was asked for";
    EXPECT_NE(NewLog().find("msg_type:6--survey report not from the device surveyed, dropped"), std::string::npos);

    // Surveys device A only; from here on, a report counts only when it comes from A.
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgSearchAp, nullptr, 0, kDeviceA.MacText(), false));
    m_engine->ManageConfigPacket(kDeviceB.Reply(kMsgSearchAp, SurveyPayload(1, 0, 10, 4)));
    EXPECT_EQ(rows(), 0u) << "a report from another device than the one asked";
    EXPECT_FALSE(m_engine->SurveyComplete());
    // A's single datagram is one of one (packet count 1, id 0), so it stores its four entries and
    // completes the survey.
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgSearchAp, SurveyPayload(1, 0, 0, 4)));
    EXPECT_EQ(rows(), 4u);
    EXPECT_TRUE(m_engine->SurveyComplete());

    // The page clears the table when it is done: the device's later reports find it closed.
    ASSERT_TRUE(m_store->ClearSurveyTable());
    // After the table is cleared, a report from the surveyed device stores nothing.
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgSearchAp, SurveyPayload(1, 0, 20, 4)));
    EXPECT_EQ(rows(), 0u);

    // Another survey starts: the first device's reports no longer count.
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgSearchAp, nullptr, 0, kDeviceA.MacText(), false));
    // The later send to B replaces A as the device surveyed. A's report right after stores
    // nothing, while B's three entries are stored.
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceB.ip, kMsgSearchAp, nullptr, 0, kDeviceB.MacText(), false));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgSearchAp, SurveyPayload(1, 0, 30, 4)));
    EXPECT_EQ(rows(), 0u);
    m_engine->ManageConfigPacket(kDeviceB.Reply(kMsgSearchAp, SurveyPayload(1, 0, 40, 3)));
    EXPECT_EQ(rows(), 3u);
}

TEST_F(EngineTest, SurveyFloodFromTheDeviceAskedStopsAtTheRowBound)
{
    Configure(kDeviceA);
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgSearchAp, nullptr, 0, kDeviceA.MacText(), false));
    // Packet count 255 keeps the survey open through all 40 datagrams. Each datagram brings 32 new
    // access points, numbers datagram * 32 to datagram * 32 + 31, 1280 in all, and the table must
    // stop at kSurveyRowLimit rows.
    for (int datagram = 0; datagram < 40; ++datagram)
        m_engine->ManageConfigPacket(
            kDeviceA.Reply(kMsgSearchAp, SurveyPayload(255, static_cast<uint8_t>(datagram), datagram * 32, 32)));
    std::vector<config_otherwl_basic> list;
    ASSERT_TRUE(m_store->QuerySurveyList(0, true, list));
    EXPECT_EQ(static_cast<int64_t>(list.size()), kSurveyRowLimit);

    // A full table still takes the latest values of the access points it holds.
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgSearchAp, SurveyPayload(255, 0, 0, 1, -42)));
    config_otherwl_basic first;
    ASSERT_TRUE(m_store->GetSurveyEntry("02:ee:00:00:00:00", first));
    EXPECT_EQ(first.signal, -42);
    list.clear();
    ASSERT_TRUE(m_store->QuerySurveyList(0, true, list));
    EXPECT_EQ(static_cast<int64_t>(list.size()), kSurveyRowLimit);
}

TEST_F(EngineTest, ConfigurationReportCutShortIsRefusedAndOneWithoutItsExtensionKept)
{
    m_engine->ManageDiscoverPacket(kDeviceA.Discover());
    ap_config_info config = kDeviceA.Config();
    config.ap_name.Assign("Wiped");
    // The name is changed to "Wiped" so that a wrongly kept report would show in the stored name.
    const std::span<const uint8_t> record = RecordBytes(config);
    // A datagram of the report with its header's length claim and its received size set apart.
    const auto report = [&](size_t claimed, size_t received)
    {
        std::vector<uint8_t> datagram =
            EncodeDevicePacket(kDeviceA.apType, kMsgConfigQuery, kDeviceA.mac, record).value();
        // Header bytes 14 and 15 hold the payload length claim, low byte first: 500 becomes 0xF4,
        // 0x01.
        datagram[14] = static_cast<uint8_t>(claimed);
        datagram[15] = static_cast<uint8_t>(claimed >> 8);
        // Keeps the header plus only the received payload bytes, so the claim and what arrived can
        // differ.
        datagram.resize(kApPacketHeadSize + received);
        const sockaddr_in from = ParseSocketAddress(kDeviceA.ip, 40000).value();
        return DecodePacket(datagram, ApChannel::Replies, from).value();
    };

    NewLog();
    // 500 bytes claimed and received is shorter than the record, so the report is dropped. The
    // device stays pending, nothing is stored, and its configuration query stays in the
    // retransmission list.
    m_engine->ManageConfigPacket(report(500, 500));
    EXPECT_NE(NewLog().find("msg_type:2--configuration report shorter than its record, dropped"), std::string::npos);
    EXPECT_EQ(Managed(kDeviceA)->state, kManageApPending);
    EXPECT_FALSE(Stored(kDeviceA));
    EXPECT_EQ(m_engine->RetransmissionEntries().size(), 1u) << "the query goes on until a whole report comes";

    // A whole report stores the device, so every cut report below must leave that stored row as it
    // is.
    m_engine->ManageConfigPacket(kDeviceA.ConfigReport());
    ASSERT_TRUE(Stored(kDeviceA));
    // Each pair is short on one side or both: the claim, the received bytes, or both at 741, one
    // byte below the 742 accepted further down. None replaces the stored name or tdmaEn.
    for (const auto& [claimed, received] : {std::pair<size_t, size_t>{500, 500}, {756, 600}, {500, 756}, {741, 741}})
    {
        SCOPED_TRACE(testing::Message() << claimed << " claimed, " << received << " received");
        m_engine->ManageConfigPacket(report(claimed, received));
        ap_info_stu stored;
        ASSERT_TRUE(m_store->GetDeviceByMac(kDeviceA.MacText(), stored));
        EXPECT_EQ(stored.config.ap_name.Str(), "Roof \xc3\xa9 North");
        EXPECT_EQ(stored.config.tdmaEn, 1);
    }

    // Older devices send the record without its 14-byte extension: kept, the extension zero.
    config.ap_name.Assign("Short");
    config.vlan_pvid = 7;
    // 742 bytes is the 756-byte record less its last 14 bytes, where bridge_transparent, tdmaEn,
    // vlan_pvid and the fields after them lie. Those read as zero, so vlan_pvid 7 is lost, while
    // the name and ssid before the cut are kept.
    m_engine->ManageConfigPacket(kDeviceA.Packet(kMsgConfigQuery, ApChannel::Replies, RecordBytes(config).first(742)));
    ap_info_stu stored;
    ASSERT_TRUE(m_store->GetDeviceByMac(kDeviceA.MacText(), stored));
    EXPECT_EQ(stored.config.ap_name.Str(), "Short");
    EXPECT_EQ(stored.config.ssid.Str(), "field-net");
    EXPECT_EQ(stored.config.tdmaEn, 0);
    EXPECT_EQ(stored.config.bridge_transparent, 0);
    EXPECT_EQ(uint16_t{stored.config.vlan_pvid}, 0);
}

TEST_F(EngineTest, IllFormedNamesFromDevicesAreStoredAsWellFormedText)
{
    m_engine->ManageDiscoverPacket(kDeviceA.Discover());
    ap_config_info config = kDeviceA.Config();
    // Bytes 0xFF and 0xFE never occur in well-formed UTF-8, so each of these 28 bytes becomes a
    // 3-byte replacement character. That makes 4 + 28 * 3 = 88 bytes, more than the 32-byte field.
    config.ap_name.Assign("Roof\xFF" + std::string(27, '\xFE'));
    config.ssid.Assign("net\xC0\xAF");
    m_engine->ManageConfigPacket(kDeviceA.Packet(kMsgConfigQuery, ApChannel::Replies, RecordBytes(config)));
    ap_info_stu stored;
    ASSERT_TRUE(m_store->GetDeviceByMac(kDeviceA.MacText(), stored));
    // The UTF-8 encoding of U+FFFD, the replacement character.
    const std::string fffd = "\xEF\xBF\xBD";
    std::string name = "Roof";
    // Adds whole replacement characters while they fit: 4 + 9 * 3 = 31 bytes, since a tenth would
    // make 34.
    while (name.size() + fffd.size() <= 32)
        name += fffd;
    EXPECT_EQ(stored.config.ap_name.Str(), name) << "cut to its field on a character boundary";
    // Each of the two bytes after "net" is replaced on its own, which gives two replacement
    // characters.
    EXPECT_EQ(stored.config.ssid.Str(), "net" + fffd + fffd);
}

TEST_F(EngineTest, ReplyThatAnswersNoRequestChangesNothing)
{
    Configure(kDeviceA);
    Configure(kDeviceB);
    // Gives A a pending IP, which an IP-set reply would apply if it counted.
    m_engine->UpdateManageApIp(kDeviceA.MacText(), kDeviceA.ip, "10.77.1.20");
    // A request to another device, and one of another type, are no request for these replies.
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceB.ip, kMsgReboot, nullptr, 0, kDeviceB.MacText(), true));
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgRestore, nullptr, 0, kDeviceA.MacText(), true));
    const std::vector<retransmission_info> before = m_engine->RetransmissionEntries();
    NewLog();
    // Named types and bare numbers (14, 77) all reply from A with no matching request, so A's
    // stored status stays 1 after each.
    for (uint16_t type : {kMsgIpSet, kMsgBridgeSet, kMsgReboot, kMsgVlan, kMsgUpgradeReport, kMsgUpgradeStart,
                          kMsgTransparentBridge, kMsgTdma, kMsgWirelessSet, kMsgRelease, uint16_t{14}, uint16_t{77}})
    {
        SCOPED_TRACE(type);
        m_engine->ManageConfigPacket(kDeviceA.Reply(type, {0}));
        EXPECT_EQ(StoredStatus(kDeviceA), 1);
    }
    EXPECT_EQ(Managed(kDeviceA)->ip, kDeviceA.ip) << "an unasked IP reply moved the device";
    EXPECT_EQ(Managed(kDeviceA)->pending_ip, "10.77.1.20");
    // Unasked replies neither remove retransmission entries nor log a deletion.
    EXPECT_EQ(m_engine->RetransmissionEntries().size(), before.size());
    const std::string log = NewLog();
    EXPECT_EQ(log.find("DeleteManageApRetransmission"), std::string::npos) << log;
    // A known type is logged by its number; a type the engine does not know is logged as "msg_type
    // unknown".
    EXPECT_NE(log.find("msg_type:9--answers no request of the tool, dropped"), std::string::npos) << log;
    EXPECT_NE(log.find("msg_type unknown--answers no request of the tool, dropped"), std::string::npos) << log;

    // The same reply right after its request sets the status.
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgReboot, nullptr, 0, kDeviceA.MacText(), true));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgReboot, {0}));
    EXPECT_EQ(StoredStatus(kDeviceA), 4);
}

TEST_F(EngineTest, AnswerCountsWithinTheRetransmissionWindowOfTheLastSend)
{
    // The default settings: 3 x 2000 ms + 5000 ms from the latest send.
    SetFakeClock();
    Configure(kDeviceA);
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgReboot, nullptr, 0, kDeviceA.MacText(), true));
    // One millisecond past the 3 * 2000 + 5000 = 11000 ms window, the reply is too late and the
    // status stays 1.
    AdvanceFakeClock(std::chrono::milliseconds(11001));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgReboot, {0}));
    EXPECT_EQ(StoredStatus(kDeviceA), 1) << "an answer after the window counts as none";

    // A resend of the retransmission list is a send: the answer to it counts.
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgVlan, nullptr, 0, kDeviceA.MacText(), true));
    AdvanceFakeClock(std::chrono::milliseconds(10000));
    // 10000 ms after the VLAN request, the check resends it. The reply comes 10000 ms later, 20000
    // ms after the first send but within the window of the resend, so it sets status 4.
    m_engine->CheckManageApRetransmission();
    AdvanceFakeClock(std::chrono::milliseconds(10000));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgVlan, {0}));
    EXPECT_EQ(StoredStatus(kDeviceA), 4);

    // Upgrade reports come minutes after the upgrade request.
    ASSERT_TRUE(m_store->SetDeviceStatus(kDeviceA.MacText(), 1));
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgUpgradeRequest, nullptr, 0, kDeviceA.MacText(), true));
    // Three minutes after the upgrade request, the report still counts and sets status 6.
    AdvanceFakeClock(std::chrono::minutes(3));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgUpgradeReport, {0}));
    EXPECT_EQ(StoredStatus(kDeviceA), 6);
    // Fourteen minutes after the request, the next report is taken as unasked, so the status stays
    // 6.
    AdvanceFakeClock(std::chrono::minutes(11));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgUpgradeReport, {1}));
    EXPECT_EQ(StoredStatus(kDeviceA), 6) << "a device asked to upgrade long ago";
}

TEST_F(EngineTest, FloodOfUnaskedRepliesIsAFewLogLines)
{
    Configure(kDeviceA);
    NewLog();
    for (int i = 0; i < 1000; ++i)
    {
        // Each of the 1000 senders has its own MAC (02:99:00:00, then i in two bytes) and one of
        // 250 IPs, and none of them is configured.
        const TestDevice sender{{0x02, 0x99, 0, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)},
                                "10.77.9." + std::to_string(i % 250 + 1)};
        // The types cycle over three known ones and a new unknown type each time (300 + i).
        const uint16_t types[] = {kMsgReboot, kMsgBridgeSet, kMsgRestore, uint16_t(300 + i)};
        m_engine->ManageConfigPacket(sender.Reply(types[i % 4], {0}));
    }
    // Writes out the repeats held back, so their summary lines are counted too.
    FlushLogRepeats();
    const std::string log = NewLog();
    // A thousand drops make at most 8 log lines, counted by their "\r\n" ends.
    EXPECT_LE(Count(log, "\r\n"), 8u) << log;
    EXPECT_EQ(StoredStatus(kDeviceA), 1);
}
