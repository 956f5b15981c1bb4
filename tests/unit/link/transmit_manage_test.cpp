// The engine's handlers fed with received records: what it sends, keeps and stores.
#include "link/transmit_manage.h"

#include <gtest/gtest.h>

#include "unit/link/engine_fixture.h"

namespace
{

const ap_send_route kFromTool{ApRoute::RequestFromAdapter, "10.77.0.1", "239.255.255.250", 9787};

void ExpectRoute(const SentDatagram& sent, const ap_send_route& route)
{
    EXPECT_EQ(sent.route.route, route.route);
    EXPECT_EQ(sent.route.source_ip, route.source_ip);
    EXPECT_EQ(sent.route.dest_ip, route.dest_ip);
    EXPECT_EQ(sent.route.dest_port, route.dest_port);
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Searching again from at + 1 counts overlapping matches, so "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(EngineTest, NewDeviceIsAcknowledgedQueriedConfiguredStoredAndItsHeartbeatsAcknowledged)
{
    // A discover from an unknown MAC brings two datagrams: the discover acknowledge and then a
    // configuration query, both on the tool's route.
    m_engine->ManageDiscoverPacket(kDeviceA.Discover());
    std::vector<SentDatagram> sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    ExpectRoute(sent[0], kFromTool);
    EXPECT_EQ(sent[0].bytes, ToolDatagram(kMsgDiscover, kDeviceA.mac));
    ExpectRoute(sent[1], kFromTool);
    EXPECT_EQ(sent[1].bytes, ToolDatagram(kMsgConfigQuery, kDeviceA.mac));

    // Pending, waiting for its configuration with the query registered for retransmission.
    std::optional<manage_ap_info> record = Managed(kDeviceA);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, kManageApPending);
    EXPECT_EQ(record->ip, "10.77.1.1");
    EXPECT_EQ(record->ap_type, 261);
    EXPECT_EQ(record->ap_name.Str(), "Roof \xc3\xa9 North");
    std::vector<retransmission_info> entries = m_engine->RetransmissionEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].msg_type, kMsgConfigQuery);
    // Three more sends are allowed before the query is given up, as the retransmission test shows.
    EXPECT_EQ(entries[0].remaining, 3);
    EXPECT_EQ(entries[0].mac, kDeviceA.MacText());
    // Nothing is stored until a configuration report is accepted.
    EXPECT_FALSE(Stored(kDeviceA));

    NewLog();
    m_engine->ManageConfigPacket(kDeviceA.ConfigReport());
    const std::string log = NewLog();
    EXPECT_NE(log.find("DeleteManageApRetransmission ip:10.77.1.1, msg_type:2, mac:00:1a:2b:3c:4d:01"),
              std::string::npos)
        << log;
    // The check finds no other device online at the report's address (index -1) and finds the
    // MAC's own record at index 0, so the report is accepted.
    EXPECT_NE(log.find("ip:10.77.1.1--ip_onlien:0--index:-1, mac:00:1a:2b:3c:4d:01--index:0"), std::string::npos)
        << log;
    EXPECT_NE(log.find("msg_type2--configuration exists"), std::string::npos) << log;
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
    // Accepting a report sends nothing back.
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Managed(kDeviceA)->state, kManageApConfigured);
    ap_info_stu stored;
    ASSERT_TRUE(m_store->GetDeviceByMac(kDeviceA.MacText(), stored));
    // Stored with status 1, which the result test calls Online.
    EXPECT_EQ(int{stored.ap_status}, 1);
    EXPECT_EQ(stored.ap_type, 261);
    EXPECT_EQ(stored.config.ap_name.Str(), "Roof \xc3\xa9 North");
    EXPECT_EQ(stored.config.ssid.Str(), "field-net");

    // Each heartbeat from a configured device gets exactly one acknowledge and updates the stored
    // up_time to its own value.
    for (uint32_t upTime : {700u, 710u})
    {
        m_engine->ManageHeartbeatPacket(kDeviceA.Heartbeat(upTime));
        sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        ExpectRoute(sent[0], kFromTool);
        EXPECT_EQ(sent[0].bytes, ToolDatagram(kMsgHeartbeat, kDeviceA.mac));
        ASSERT_TRUE(m_store->GetDeviceByMac(kDeviceA.MacText(), stored));
        EXPECT_EQ(uint32_t{stored.config.up_time}, upTime);
    }
    EXPECT_NE(NewLog().find("SendPacketMutilcast KAVRO_APHeartbeatAck ip:10.77.1.1, mac:00:1a:2b:3c:4d:01"),
              std::string::npos);
}

TEST_F(EngineTest, HeartbeatFromAnUnknownMacIsIgnored)
{
    NewLog();
    // A heartbeat neither creates a record nor gets an acknowledge; only a discover admits a
    // device.
    m_engine->ManageHeartbeatPacket(kDeviceA.Heartbeat(5));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(m_engine->ManagedDevices().empty());
    EXPECT_EQ(NewLog().find("HeartbeatAck"), std::string::npos);
}

TEST_F(EngineTest, DiscoverReportsOfKnownDevices)
{
    // A pending device is queried at every report; each answer ends one query.
    m_engine->ManageDiscoverPacket(kDeviceA.Discover());
    TakeSent();
    m_engine->ManageDiscoverPacket(kDeviceA.Discover());
    ASSERT_EQ(TakeSent().size(), 2u);
    EXPECT_EQ(m_engine->ManagedDevices().size(), 1u);
    // Two queries make two entries, and the two reports below end one each.
    EXPECT_EQ(m_engine->RetransmissionEntries().size(), 2u);
    m_engine->ManageConfigPacket(kDeviceA.ConfigReport());
    m_engine->ManageConfigPacket(kDeviceA.ConfigReport());
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());

    // A configured one from its own address: only the acknowledge.
    m_engine->ManageDiscoverPacket(kDeviceA.Discover());
    std::vector<SentDatagram> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), kMsgDiscover);

    // From a new address it is queried again there, and its report moves the record.
    m_engine->ManageDiscoverPacket(kDeviceA.Discover("10.77.1.9"));
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Type(), kMsgConfigQuery);
    EXPECT_EQ(m_engine->RetransmissionEntries().at(0).ip, "10.77.1.9");
    // The record keeps its old address until a report from the new one arrives.
    EXPECT_EQ(Managed(kDeviceA)->ip, "10.77.1.1");
    // Both the reported address and the sender are the new address.
    m_engine->ManageConfigPacket(kDeviceA.ConfigReport("10.77.1.9", "10.77.1.9"));
    EXPECT_EQ(Managed(kDeviceA)->ip, "10.77.1.9");
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
}

TEST_F(EngineTest, AllZeroMacIsRefusedButAcknowledged)
{
    const TestDevice nobody{{0, 0, 0, 0, 0, 0}, "10.77.1.50"};
    NewLog();
    // The report is logged as an error, yet the discover is still acknowledged. No record is made
    // and no query is sent.
    m_engine->ManageDiscoverPacket(nobody.Discover());
    const std::string log = NewLog();
    EXPECT_NE(log.find("[ERROR]"), std::string::npos);
    EXPECT_NE(log.find("pack mac is 0"), std::string::npos) << log;
    const std::vector<SentDatagram> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, ToolDatagram(kMsgDiscover, nobody.mac));
    EXPECT_TRUE(m_engine->ManagedDevices().empty());
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
}

TEST_F(EngineTest, ConfigurationReportWithAnAddressHeldByAnotherConfiguredDeviceIsRejected)
{
    Configure(kDeviceA);
    m_engine->ManageDiscoverPacket(kDeviceB.Discover());
    TakeSent();
    NewLog();
    m_engine->ManageConfigPacket(kDeviceB.ConfigReport("10.77.1.1"));
    EXPECT_NE(NewLog().find("ip:10.77.1.1--ip_onlien:1--index:0, mac:00:1a:2b:3c:4d:02--index:1"), std::string::npos);
    EXPECT_EQ(Managed(kDeviceB)->state, kManageApPending);
    EXPECT_FALSE(Stored(kDeviceB));
    // The answer still ended its query's retransmission.
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());

    // A report from a MAC the table does not know is rejected the same way.
    m_engine->ManageConfigPacket(kDeviceC.ConfigReport());
    EXPECT_NE(NewLog().find("mac:00:1a:2b:3c:4d:03--index:-1"), std::string::npos);
    EXPECT_FALSE(Stored(kDeviceC));
}

TEST_F(EngineTest, IpChangeMovesTheRecordWhenTheDeviceAnswers)
{
    Configure(kDeviceA);
    NewLog();
    // Only records the requested address as pending_ip; the record's ip changes when the device
    // answers the kMsgIpSet.
    m_engine->UpdateManageApIp(kDeviceA.MacText(), "10.77.1.1", "10.77.1.20");
    EXPECT_NE(NewLog().find("UpdateManageApIp(ip:10.77.1.1, mac:00:1a:2b:3c:4d:01, ipUpdate:10.77.1.20)"),
              std::string::npos);
    EXPECT_EQ(Managed(kDeviceA)->pending_ip, "10.77.1.20");

    // A request the page sends meanwhile is answered from the old address.
    const uint8_t payload[22] = {1, 10, 77, 1, 20};
    ASSERT_TRUE(
        m_engine->SendPacketMutilcast("10.77.1.1", kMsgIpSet, payload, sizeof(payload), kDeviceA.MacText(), true));
    EXPECT_EQ(TakeSent().at(0).bytes,
              ToolDatagram(kMsgIpSet, kDeviceA.mac, std::vector<uint8_t>(payload, payload + 22)));
    // The answer comes from the old address, which is where the request went.
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgIpSet));
    const std::string log = NewLog();
    EXPECT_NE(log.find("Start UpdateManageApIp(mac:00:1a:2b:3c:4d:01, ip:10.77.1.1)"), std::string::npos) << log;
    EXPECT_NE(log.find("msg_type:3, ip:10.77.1.1, mac:00:1a:2b:3c:4d:01--update manage ap"), std::string::npos) << log;
    EXPECT_EQ(Managed(kDeviceA)->ip, "10.77.1.20");
    EXPECT_EQ(Managed(kDeviceA)->pending_ip, "");
    // The answered request is done; the device is asked for its configuration at its new address.
    const std::vector<retransmission_info> waiting = m_engine->RetransmissionEntries();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].msg_type, kMsgConfigQuery);
    EXPECT_EQ(waiting[0].ip, "10.77.1.20");

    // A later reply finds no change to make.
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgIpSet, {}, "10.77.1.20"));
    EXPECT_EQ(Managed(kDeviceA)->ip, "10.77.1.20");

    // Asking for the address it has clears a waiting change.
    m_engine->UpdateManageApIp(kDeviceA.MacText(), "10.77.1.20", "10.77.1.30");
    m_engine->UpdateManageApIp(kDeviceA.MacText(), "10.77.1.20", "10.77.1.20");
    EXPECT_EQ(Managed(kDeviceA)->pending_ip, "");
}

TEST_F(EngineTest, ResultRepliesToRequestsSetTheStoredStatus)
{
    struct Case
    {
        uint16_t request; // what the tool sent
        uint16_t reply;
        uint8_t result;
        int status; // expected afterwards, starting from Online (1)
    };
    // An upgrade report answers both the upgrade request and the upgrade start. Rows expecting 1
    // are replies whose result leaves the status as reset.
    const Case cases[] = {
        {kMsgBridgeSet, kMsgBridgeSet, 0, 2},
        {kMsgBridgeSet, kMsgBridgeSet, 1, 3},
        {kMsgReboot, kMsgReboot, 0, 4},
        {kMsgReboot, kMsgReboot, 1, 1},
        {kMsgVlan, kMsgVlan, 0, 4},
        {kMsgVlan, kMsgVlan, 7, 1},
        {kMsgRestore, kMsgRestore, 0, 5},
        {kMsgRestore, kMsgRestore, 1, 1},
        {kMsgUpgradeRequest, kMsgUpgradeReport, 0, 6},
        {kMsgUpgradeRequest, kMsgUpgradeReport, 1, 9},
        {kMsgUpgradeStart, kMsgUpgradeReport, 2, 8},
        {kMsgWirelessSet, kMsgWirelessSet, 1, 1},
        {kMsgUpgradeStart, kMsgUpgradeStart, 0, 1},
    };
    Configure(kDeviceA);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.reply << " result " << int{c.result});
        // Reset before each row, so every row starts from status 1.
        ASSERT_TRUE(m_store->SetDeviceStatus(kDeviceA.MacText(), 1));
        // Sending the request first makes the reply an answer; without a request a reply counts
        // for nothing.
        ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, c.request, nullptr, 0, kDeviceA.MacText(), true));
        NewLog();
        m_engine->ManageConfigPacket(kDeviceA.Reply(c.reply, {c.result}));
        EXPECT_EQ(StoredStatus(kDeviceA), c.status);
        if (c.reply == kMsgBridgeSet)
        {
            // The bridge log shows the stored status, not the raw byte, so result 0 logs
            // "result:2".
            EXPECT_NE(NewLog().find("msg_type:7, mac:00:1a:2b:3c:4d:01, result:" + std::to_string(c.status) +
                                    "--bridge configuration"),
                      std::string::npos);
        }
    }

    // The upgrade start moves a waiting device on to upgrading.
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgUpgradeStart, nullptr, 0, kDeviceA.MacText(), true));
    // Report 0 sets 6, as in the table; the start reply then turns 6 into 7, while in the table
    // the same reply from status 1 left 1.
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgUpgradeReport, {0}));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgUpgradeStart));
    EXPECT_EQ(StoredStatus(kDeviceA), 7);
}

TEST_F(EngineTest, SettingsAnsweredWithSuccessAreFollowedByAConfigurationQuery)
{
    struct Case
    {
        uint16_t msgType;
        std::vector<uint8_t> payload;
        bool queried;
    };
    // A setting answered with success is followed by a query. Vlan with result 1, reboot, restore,
    // bridge set and upgrade start are answered without one.
    const Case cases[] = {
        {kMsgDeviceName, {}, true},  {kMsgWirelessSet, {}, true},   {kMsgRebootSchedule, {}, true},
        {kMsgVlan, {0}, true},       {kMsgVlan, {1}, false},        {kMsgTransparentBridge, {}, true},
        {kMsgTdma, {}, true},        {kMsgReboot, {0}, false},      {kMsgRestore, {0}, false},
        {kMsgBridgeSet, {0}, false}, {kMsgUpgradeStart, {}, false},
    };
    Configure(kDeviceA);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.msgType);
        // A reply counts only as the answer to a request.
        ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, c.msgType, nullptr, 0, kDeviceA.MacText(), true));
        TakeSent();
        m_engine->ManageConfigPacket(kDeviceA.Reply(c.msgType, c.payload));
        const std::vector<SentDatagram> sent = TakeSent();
        if (!c.queried)
        {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].bytes, ToolDatagram(kMsgConfigQuery, kDeviceA.mac));
        // The follow-up query goes to the multicast group, not to the device's own address.
        EXPECT_EQ(sent[0].route.dest_ip, "239.255.255.250");
        // Retransmitted until the report comes, which ends it.
        ASSERT_EQ(m_engine->RetransmissionEntries().size(), 1u);
        m_engine->ManageConfigPacket(kDeviceA.ConfigReport());
        EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
    }
}

TEST_F(EngineTest, SurveyIsCompleteOnlyOnceItsLastDatagramIsStored)
{
    Configure(kDeviceA);
    // Builds one of three survey datagrams with two entries, whose last MAC bytes are firstEntry
    // and firstEntry + 1. The payload is cut to the first 3 + 2 * 44 = 91 bytes of the record.
    const auto datagram = [](uint8_t id, uint8_t firstEntry)
    {
        ap_survey_info survey;
        std::memset(&survey, 0, sizeof(survey));
        survey.packet_count = 3;
        survey.packet_id = id;
        survey.icount = 2;
        for (uint8_t i = 0; i < 2; ++i)
        {
            survey.entries[i].mac[5] = static_cast<uint8_t>(firstEntry + i);
            survey.entries[i].signal = -60;
            survey.entries[i].ssid.Assign("caf\xc3\xa9");
        }
        return kDeviceA.Reply(
            kMsgSearchAp, std::vector<uint8_t>(RecordBytes(survey).begin(), RecordBytes(survey).begin() + 3 + 2 * 44));
    };
    // Completion follows the storing of datagram id 2, the last of a packet_count of 3, not the
    // number received. In order 0, 2, 1 it is already true after the second datagram.
    const std::vector<std::vector<uint8_t>> orders = {{0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
    for (const std::vector<uint8_t>& order : orders)
    {
        SCOPED_TRACE(testing::Message() << int{order[0]} << int{order[1]} << int{order[2]});
        // Each order starts from an empty survey table and a fresh request.
        m_store->ClearSurveyTable();
        ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgSearchAp, nullptr, 0, kDeviceA.MacText(), true));
        EXPECT_FALSE(m_engine->SurveyComplete());
        bool lastSeen = false;
        for (uint8_t id : order)
        {
            // firstEntry of id * 2 gives the three datagrams last MAC bytes 0 to 5, six distinct
            // rows in all.
            m_engine->ManageConfigPacket(datagram(id, static_cast<uint8_t>(id * 2)));
            lastSeen = lastSeen || id == 2;
            EXPECT_EQ(m_engine->SurveyComplete(), lastSeen);
        }
        std::vector<config_otherwl_basic> list;
        ASSERT_TRUE(m_store->QuerySurveyList(0, true, list));
        EXPECT_EQ(list.size(), 6u);
    }
    // A survey request never enters the retransmission list, nor does its answer touch it.
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
}

TEST_F(EngineTest, ConfiguredDeviceExpiresOnTheFourthCheckAndPendingOnesNever)
{
    Configure(kDeviceA);
    m_engine->ManageDiscoverPacket(kDeviceB.Discover());
    // Three checks without a heartbeat do not yet expire A.
    for (int check = 1; check <= 3; ++check)
        m_engine->CheckManageApHeartbeat();
    EXPECT_TRUE(Managed(kDeviceA));
    EXPECT_TRUE(Stored(kDeviceA));

    // A heartbeat starts the count again.
    m_engine->ManageHeartbeatPacket(kDeviceA.Heartbeat(900));
    for (int check = 1; check <= 3; ++check)
        m_engine->CheckManageApHeartbeat();
    EXPECT_TRUE(Managed(kDeviceA));
    NewLog();
    // The fourth check since the heartbeat deletes A from the engine's list and from the store,
    // and logs it once.
    m_engine->CheckManageApHeartbeat();
    EXPECT_EQ(Count(NewLog(), "manage ap heartbeat and delete ap info"), 1u);
    EXPECT_FALSE(Managed(kDeviceA));
    EXPECT_FALSE(Stored(kDeviceA));

    // B is still pending, and pending devices survive any number of checks.
    for (int check = 0; check < 10; ++check)
        m_engine->CheckManageApHeartbeat();
    EXPECT_TRUE(Managed(kDeviceB));
}

TEST_F(EngineTest, UnansweredRequestIsSentThreeTimesMoreThenGivenUp)
{
    const uint8_t payload[4] = {1, 2, 3, 4};
    // Unknown before any request for this MAC and type.
    EXPECT_EQ(m_engine->GetRequestOutcome(kDeviceA.MacText(), kMsgRebootSchedule), RequestOutcome::Unknown);
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgRebootSchedule, payload, 4, kDeviceA.MacText(), true));
    EXPECT_EQ(m_engine->GetRequestOutcome(kDeviceA.MacText(), kMsgRebootSchedule), RequestOutcome::Waiting);
    const std::vector<uint8_t> expected = ToolDatagram(kMsgRebootSchedule, kDeviceA.mac, {1, 2, 3, 4});
    EXPECT_EQ(TakeSent().at(0).bytes, expected);
    NewLog();
    // Each check resends once and logs the count left, 2, 1 and then 0: one send plus three
    // resends.
    for (int remaining : {2, 1, 0})
    {
        m_engine->CheckManageApRetransmission();
        const std::vector<SentDatagram> sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].bytes, expected);
        EXPECT_NE(NewLog().find("retransmission count:" + std::to_string(remaining)), std::string::npos);
    }
    // The fourth check finds no sends left. It sends nothing, removes the entry and records
    // GivenUp.
    m_engine->CheckManageApRetransmission();
    EXPECT_TRUE(TakeSent().empty());
    const std::string log = NewLog();
    EXPECT_NE(log.find("Retransmission times exceeded:ip:10.77.1.1, mac:00:1a:2b:3c:4d:01"), std::string::npos) << log;
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
    EXPECT_EQ(m_engine->GetRequestOutcome(kDeviceA.MacText(), kMsgRebootSchedule), RequestOutcome::GivenUp);
    // A late answer changes nothing; a new request starts a new outcome, which its answer ends.
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgRebootSchedule));
    EXPECT_EQ(m_engine->GetRequestOutcome(kDeviceA.MacText(), kMsgRebootSchedule), RequestOutcome::GivenUp);
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgRebootSchedule, payload, 4, kDeviceA.MacText(), true));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgRebootSchedule));
    EXPECT_EQ(m_engine->GetRequestOutcome(kDeviceA.MacText(), kMsgRebootSchedule), RequestOutcome::Answered);
    // Outcomes are kept per MAC and type, and B never sent a request.
    EXPECT_EQ(m_engine->GetRequestOutcome(kDeviceB.MacText(), kMsgRebootSchedule), RequestOutcome::Unknown);
}

TEST_F(EngineTest, AnsweredRequestIsNotSentAgain)
{
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgReboot, nullptr, 0, kDeviceA.MacText(), true));
    TakeSent();
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgReboot, {0}));
    NewLog();
    m_engine->CheckManageApRetransmission();
    EXPECT_TRUE(TakeSent().empty());
    // "etransmission" matches both "Retransmission" and "retransmission", so neither a resend nor
    // a give-up was logged.
    EXPECT_EQ(NewLog().find("etransmission"), std::string::npos);
}

// A sender after which the device's answer is handled at once, before the sending call returns, as
// the manage thread may do with a device on a fast LAN.
class CAnsweredAtOnceSender : public CApSender
{
public:
    // Holds a reference to the test's pointer, so the test can set it after building the engine
    // that owns this sender and clear it before the engine goes.
    explicit CAnsweredAtOnceSender(AcTransmitManage* const& engine) : m_engine(engine) {}

    bool SendPacket(const ap_send_route&, std::span<const uint8_t> datagram) override
    {
        // Only a reboot datagram brings an answer, and only while the pointer is set; the answer
        // is always device A's result 0.
        if (m_engine != nullptr && DatagramType(datagram) == kMsgReboot)
            m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgReboot, {0}));
        return true;
    }
    void RefreshCaptureDevices() override {}
    bool SendAnnouncement(const broadcast_target_info&) override { return true; }

private:
    // Bound to a variable of the test, which must outlive this sender.
    AcTransmitManage* const& m_engine;
};

TEST_F(EngineTest, AnAnswerHandledBeforeTheSendReturnsEndsTheRequest)
{
    AcTransmitManage* answering = nullptr;
    // This engine has no store; it is built on its own, apart from the fixture's engine.
    AcTransmitManage engine(std::make_unique<CAnsweredAtOnceSender>(answering), nullptr,
                            "/nonexistent/libLocalAdapter.so");
    // Set only after construction, because the engine must first take ownership of the sender.
    answering = &engine;
    engine.RebuildLocalIpList({Adapter("eth0", kToolMac, {{"10.77.0.1", "255.255.0.0"}})});
    ASSERT_TRUE(engine.SendPacketMutilcast(kDeviceA.ip, kMsgReboot, nullptr, 0, kDeviceA.MacText(), true));
    // The reply handled inside SendPacket still ends the request: nothing stays listed and the
    // outcome is Answered.
    EXPECT_TRUE(engine.RetransmissionEntries().empty()) << "nothing left to send again";
    EXPECT_EQ(engine.GetRequestOutcome(kDeviceA.MacText(), kMsgReboot), RequestOutcome::Answered);

    // A request that cannot leave is not listed, and has no outcome.
    EXPECT_FALSE(engine.SendPacketMutilcast("172.16.0.9", kMsgReboot, nullptr, 0, kDeviceB.MacText(), true));
    EXPECT_TRUE(engine.RetransmissionEntries().empty());
    EXPECT_EQ(engine.GetRequestOutcome(kDeviceB.MacText(), kMsgReboot), RequestOutcome::Unknown);
    // Cleared so that any send made while the engine is destroyed no longer calls back into it.
    answering = nullptr;
}

TEST_F(EngineTest, TwoIdenticalRequestsAreTwoEntriesAndOneAnswerEndsOne)
{
    // Each identical call adds its own entry.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgUpgradeRequest, nullptr, 0, kDeviceA.MacText(), true));
    EXPECT_EQ(m_engine->RetransmissionEntries().size(), 2u);
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgUpgradeRequest));
    EXPECT_EQ(m_engine->RetransmissionEntries().size(), 1u);
    TakeSent();
    // The remaining entry is still resent at the next check.
    m_engine->CheckManageApRetransmission();
    EXPECT_EQ(TakeSent().size(), 1u);
    // An answer from another device, or of another type, ends nothing.
    m_engine->ManageConfigPacket(kDeviceB.Reply(kMsgUpgradeRequest, {}, kDeviceA.ip));
    m_engine->ManageConfigPacket(kDeviceA.Reply(kMsgReboot, {0}));
    EXPECT_EQ(m_engine->RetransmissionEntries().size(), 1u);
}

TEST_F(EngineTest, MaximumOfZeroRemovesEntriesWithoutResending)
{
    // The first argument is the retransmission maximum, here 0, so a request is given up at its
    // first check without being resent.
    ASSERT_TRUE(m_engine->Init(0, 60000));
    // Init's adapter query found no library; the test's adapter again.
    m_engine->RebuildLocalIpList({Adapter("eth0", kToolMac, {{"10.77.0.1", "255.255.0.0"}})});
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgDeviceName, nullptr, 0, kDeviceA.MacText(), true));
    TakeSent();
    NewLog();
    m_engine->CheckManageApRetransmission();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_NE(NewLog().find("Retransmission times exceeded"), std::string::npos);
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
}

TEST_F(EngineTest, RequestsLeaveFromEveryLocalAddressOnTheDeviceSubnet)
{
    m_engine->RebuildLocalIpList(
        {Adapter("eth0", kToolMac, {{"10.77.0.1", "255.255.0.0"}, {"192.168.5.2", "255.255.255.0"}}),
         Adapter("eth1", {2, 0, 0, 0, 0, 2}, {{"10.77.0.2", "255.255.0.0"}})});
    ASSERT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgReboot, nullptr, 0, kDeviceA.MacText(), true));
    const std::vector<SentDatagram> sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].route.source_ip, "10.77.0.1");
    EXPECT_EQ(sent[1].route.source_ip, "10.77.0.2");
    EXPECT_EQ(sent[0].bytes, sent[1].bytes);
    EXPECT_EQ(m_engine->RetransmissionEntries().size(), 1u);

    // No local address on the device's subnet: nothing sent, false, nothing to retransmit.
    EXPECT_FALSE(m_engine->SendPacketMutilcast("172.16.0.9", kMsgReboot, nullptr, 0, kDeviceA.MacText(), true));
    EXPECT_FALSE(m_engine->SendPacketMutilcast("0.0.0.0", kMsgReboot, nullptr, 0, kDeviceA.MacText(), true));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(m_engine->RetransmissionEntries().size(), 1u);
}

TEST_F(EngineTest, MessagesThatAreNeverRetransmitted)
{
    // Discover, survey, heartbeat and release are sent but never listed for retransmission.
    for (uint16_t msgType : {kMsgDiscover, kMsgSearchAp, kMsgHeartbeat, kMsgRelease})
        EXPECT_TRUE(m_engine->SendPacketMutilcast(kDeviceA.ip, msgType, nullptr, 0, kDeviceA.MacText(), true));
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
    // One byte over kApPayloadMaxSize: refused, and not listed.
    const std::vector<uint8_t> tooLong(kApPayloadMaxSize + 1, 0);
    EXPECT_FALSE(m_engine->SendPacketMutilcast(kDeviceA.ip, kMsgWirelessSet, tooLong.data(), tooLong.size(),
                                               kDeviceA.MacText(), true));
    EXPECT_TRUE(m_engine->RetransmissionEntries().empty());
}

TEST_F(EngineTest, PendingListCountsOnlyMatchingRecordsTowardsTheMaximum)
{
    Configure(kDeviceA);
    for (const TestDevice& device : {kDeviceB, kDeviceC, TestDevice{{0, 0x1a, 0x2b, 0x3c, 0x4d, 0x04}, "10.77.2.4"}})
        m_engine->ManageDiscoverPacket(device.Discover());

    // Sized 5 beforehand; the sizes checked below show that each call replaces the contents.
    std::vector<ap_info_stu> rows(5);
    // Only the third pending record matches; the first two must not use up the maximum of 2.
    m_engine->GetPendingApList(rows, 2, "10.77.2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(InfoMacText(rows[0]), "00:1a:2b:3c:4d:04");

    // With no filter, the first two pending records in discovery order.
    m_engine->GetPendingApList(rows, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(InfoMacText(rows[0]), kDeviceB.MacText());
    EXPECT_EQ(InfoMacText(rows[1]), kDeviceC.MacText());
    // The filter also matches the MAC text, here C's alone.
    m_engine->GetPendingApList(rows, 10, "4d:03");
    EXPECT_EQ(rows.size(), 1u);
    m_engine->GetPendingApList(rows, 10, "build 77"); // the version text, beyond its line feed
    EXPECT_EQ(rows.size(), 3u);
    m_engine->GetPendingApList(rows, 10, "Roof"); // names are not searched
    EXPECT_TRUE(rows.empty());
    // A maximum of 0 gives no rows.
    m_engine->GetPendingApList(rows, 0);
    EXPECT_TRUE(rows.empty());
}

TEST_F(EngineTest, PendingRowCarriesTheReportedFields)
{
    m_engine->ManageDiscoverPacket(kDeviceB.Discover());
    std::vector<ap_info_stu> rows;
    m_engine->GetPendingApList(rows, 1);
    ASSERT_EQ(rows.size(), 1u);
    const ap_info_stu& row = rows[0];
    EXPECT_EQ(InfoMacText(row), kDeviceB.MacText());
    EXPECT_EQ(row.ap_type, 261);
    // A pending row carries status 10, unlike the 1 of a stored configured device.
    EXPECT_EQ(int{row.ap_status}, 10);
    EXPECT_EQ(row.config.work_mode, 2);
    EXPECT_EQ(row.config.mode_btn_status, 1);
    EXPECT_EQ(uint32_t{row.config.up_time}, 500u);
    EXPECT_EQ(IpBytesToText(std::span<const uint8_t, 4>(row.config.ip, 4)), "10.77.1.2");
    EXPECT_EQ(row.config.version.Str(), "V3.2.1");
    EXPECT_EQ(row.config.ap_name.Str(), "Roof \xc3\xa9 North");
    EXPECT_EQ(row.config.ssid.Str(), "field-net");
    EXPECT_EQ(row.config.channel, 11);
    EXPECT_EQ(row.config.bridge_transparent, 1);
    EXPECT_EQ(row.config.tdmaEn, 1);
    // The report never set secure_mode, so it stays zero.
    EXPECT_EQ(row.config.secure_mode, 0);
}

TEST_F(EngineTest, VersionOnlyDiscoverReportLeavesTheOtherFieldsZero)
{
    const ap_discover_info report = kDeviceB.Report();
    // Only the first 33 bytes of the report are sent. The version survives, and every later field
    // of the record reads as zero instead of the report being refused.
    m_engine->ManageDiscoverPacket(
        kDeviceB.Packet(kMsgDiscover, ApChannel::DiscoverReports, RecordBytes(report).first(33)));
    const std::optional<manage_ap_info> record = Managed(kDeviceB);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version.Str(), "V3.2.1\nbuild 77");
    EXPECT_EQ(record->up_time, 0u);
    EXPECT_EQ(record->ap_name.len, 0);
    EXPECT_EQ(record->channel, 0);
}

TEST_F(EngineTest, NewSearchReleasesAndForgetsPendingDevicesAndPurgesUnmanagedRows)
{
    Configure(kDeviceA);
    m_engine->ManageDiscoverPacket(kDeviceB.Discover());
    TakeSent();
    ap_info_stu orphan;
    std::memset(&orphan, 0, sizeof(orphan));
    // A stored row for a MAC the engine does not manage.
    SetInfoMacText(orphan, "00:1a:2b:3c:4d:99");
    ASSERT_TRUE(m_store->SaveDeviceConfig(orphan));

    // Only the pending device B gets a release; configured A does not.
    m_engine->ReleasePendingManageAp();
    const std::vector<SentDatagram> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, ToolDatagram(kMsgRelease, kDeviceB.mac));
    m_engine->DeletePendingManageAp();
    EXPECT_FALSE(Managed(kDeviceB));
    EXPECT_TRUE(Managed(kDeviceA));
    // Removes stored rows with no managed record, so the orphan goes and only A remains.
    m_engine->SyncStoreWithManageAp();
    std::vector<std::string> macs;
    m_store->ListDeviceMacs(macs);
    EXPECT_EQ(macs, std::vector<std::string>{kDeviceA.MacText()});
}

TEST_F(EngineTest, ShutdownReleasesEveryManagedDeviceOnce)
{
    Configure(kDeviceA);
    m_engine->ManageDiscoverPacket(kDeviceB.Discover());
    TakeSent();
    // Init's adapter query finds no library, so the test adapter is set again for the shutdown
    // sends.
    ASSERT_TRUE(m_engine->Init(3, 60000));
    m_engine->RebuildLocalIpList({Adapter("eth0", kToolMac, {{"10.77.0.1", "255.255.0.0"}})});
    // Destruction sends one 16-byte release, header only, to each managed device, configured and
    // pending alike, in list order.
    m_engine.reset();
    std::vector<std::string> released;
    for (const SentDatagram& sent : TakeSent())
    {
        EXPECT_EQ(sent.Type(), kMsgRelease);
        EXPECT_EQ(sent.bytes.size(), 16u);
        released.push_back(sent.Mac());
    }
    EXPECT_EQ(released, (std::vector<std::string>{kDeviceA.MacText(), kDeviceB.MacText()}));
}

TEST_F(EngineTest, DiscoverWithoutAdaptersGoesToTheLimitedBroadcast)
{
    // With no adapters, the refresh leaves no local address and no capture device.
    m_engine->RefreshCaptureDevices();
    m_engine->SendPacketBroadcast();
    const std::vector<SentDatagram> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    ExpectRoute(sent[0], {ApRoute::DiscoverAll, "", "255.255.255.255", 9786});
    // A bare header with type byte 1 and an all-zero MAC.
    EXPECT_EQ(sent[0].bytes, (std::vector<uint8_t>{0x88, 0x19, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(m_capture->Frames().empty());
    EXPECT_EQ(m_capture->Refreshes(), 1);
    // The query also rebuilt the local IP list from no adapters.
    EXPECT_TRUE(m_engine->LocalIpList().empty());
}

TEST_F(EngineTest, InitWithoutSocketsAndShutdownJoinEveryThread)
{
    NewLog();
    // A second argument of 0 still succeeds, with no failure text recorded.
    ASSERT_TRUE(m_engine->Init(3, 0));
    EXPECT_EQ(m_engine->LastInitFailure(), "");
    // A second Init replaces the threads of the first.
    ASSERT_TRUE(m_engine->Init(5, 1));
    // Destruction must stop the threads of the second Init without logging any error.
    m_engine.reset();
    EXPECT_EQ(NewLog().find("[ERROR]"), std::string::npos);
}
