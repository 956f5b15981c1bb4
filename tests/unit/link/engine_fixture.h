// An engine with a capturing sender and a store in a temporary program directory, and devices that
// hand it records as its receive threads would.
#pragma once

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capturing_sender.h"
#include "common/temp_dir.h"
#include "link/transmit_manage.h"
#include "protocol/device_protocol.h"
#include "protocol/socket_address.h"
#include "store/sql_management.h"
#include "support/log.h"

// Builds an up adapter record (state 1) with a name, a MAC and IPv4 address and mask pairs. The
// record starts value-initialized, and each strncpy copies at most one byte less than it could, so
// every text field keeps a zero terminator. Each pair fills the next address slot.
inline local_adapter_info Adapter(const char* name, MacBytes mac,
                                  const std::vector<std::pair<std::string, std::string>>& addresses)
{
    local_adapter_info adapter{};
    adapter.state = 1;
    std::copy(mac.begin(), mac.end(), adapter.mac);
    std::strncpy(adapter.name, name, sizeof(adapter.name) - 1);
    for (const auto& [ip, mask] : addresses)
    {
        // 15 characters is the longest dotted quad, as in 255.255.255.255.
        std::strncpy(adapter.addresses[adapter.address_count].ip, ip.c_str(), 15);
        std::strncpy(adapter.addresses[adapter.address_count].mask, mask.c_str(), 15);
        ++adapter.address_count;
    }
    return adapter;
}

// A device as the engine sees it: its MAC, the address it sends from and its model code.
struct TestDevice
{
    MacBytes mac;
    std::string ip;
    // Default model code; the tests expect it back as ap_type in managed, stored and pending
    // records.
    uint16_t apType = 261;

    std::string MacText() const { return MacBytesToText(mac); }

    // Encodes a device datagram and decodes it as a receive thread would. The sender is fromIp, or
    // the device's own ip when that is empty, at port 40000. A failed decode fails the test and
    // yields an empty record.
    ap_packet_info Packet(uint16_t msgType, ApChannel channel, std::span<const uint8_t> payload = {},
                          const std::string& fromIp = {}) const
    {
        const sockaddr_in from = ParseSocketAddress(fromIp.empty() ? ip : fromIp, 40000).value();
        const std::optional<ap_packet_info> packet =
            DecodePacket(EncodeDevicePacket(apType, msgType, mac, payload).value(), channel, from);
        EXPECT_TRUE(packet);
        return packet.value_or(ap_packet_info{});
    }

    // Zeroed first so that fields not set here, and the padding of each text field, read as zero.
    // The version carries a second line: the pending-list search matches text after the line feed,
    // while the pending row shows only V3.2.1.
    ap_discover_info Report() const
    {
        ap_discover_info report;
        std::memset(&report, 0, sizeof(report));
        report.version.Assign("V3.2.1\nbuild 77");
        report.work_mode = 2;
        report.mode_btn_status = 1;
        report.up_time = 500;
        report.ap_name.Assign("Roof \xc3\xa9 North"); // UTF-8 on the wire
        report.ssid.Assign("field-net");
        report.channel = 11;
        report.bridge_transparent = 1;
        report.tdmaEn = 1;
        return report;
    }
    // A discover report arrives on the DiscoverReports channel and carries the full report record.
    ap_packet_info Discover(const std::string& fromIp = {}) const
    {
        const ap_discover_info report = Report();
        return Packet(kMsgDiscover, ApChannel::DiscoverReports, RecordBytes(report), fromIp);
    }

    ap_config_info Config(const std::string& reportIp = {}) const
    {
        ap_config_info config;
        std::memset(&config, 0, sizeof(config));
        config.ap_type = apType;
        config.work_mode = 2;
        config.up_time = 600;
        const Ipv4Bytes address = IpTextToBytes(reportIp.empty() ? ip : reportIp);
        std::copy(address.begin(), address.end(), config.ip);
        const uint8_t mask[4] = {255, 255, 0, 0};
        std::memcpy(config.ip_mask, mask, 4);
        config.ap_name.Assign("Roof \xc3\xa9 North");
        config.version.Assign("V3.2.1");
        config.ssid.Assign("field-net");
        config.bridge_ssid.Assign("uplink");
        config.channel = 11;
        config.tdmaEn = 1;
        return config;
    }
    // The answer to a configuration query, on the Replies channel. reportIp and fromIp can each
    // differ from the device's ip, as in the address-change tests.
    ap_packet_info ConfigReport(const std::string& reportIp = {}, const std::string& fromIp = {}) const
    {
        const ap_config_info config = Config(reportIp);
        return Packet(kMsgConfigQuery, ApChannel::Replies, RecordBytes(config), fromIp);
    }

    // The upTime lets a test check that the stored up_time follows each heartbeat.
    ap_packet_info Heartbeat(uint32_t upTime, const std::string& fromIp = {}) const
    {
        ap_heartbeat_info heartbeat;
        std::memset(&heartbeat, 0, sizeof(heartbeat));
        heartbeat.version.Assign("V3.2.1");
        heartbeat.up_time = upTime;
        return Packet(kMsgHeartbeat, ApChannel::Heartbeats, RecordBytes(heartbeat), fromIp);
    }

    // Any other answer on the Replies channel. In the result tests, the payload's single byte is
    // the result code.
    ap_packet_info Reply(uint16_t msgType, std::vector<uint8_t> payload = {}, const std::string& fromIp = {}) const
    {
        return Packet(msgType, ApChannel::Replies, payload, fromIp);
    }
};

// Three devices on 10.77.1.x whose MACs differ only in the last byte; kToolMac is the MAC of the
// tool's own test adapter.
inline const TestDevice kDeviceA{{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x01}, "10.77.1.1"};
inline const TestDevice kDeviceB{{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x02}, "10.77.1.2"};
inline const TestDevice kDeviceC{{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x03}, "10.77.1.3"};
inline const MacBytes kToolMac{0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

// A clock that moves only when a test moves it.
inline CRecentRequests::Clock::time_point g_engineFakeNow{std::chrono::hours(1)};
// A plain function, so it can be handed to SetClock as the engine's clock. The time point is
// shared by every test and never reset, so time moved by one test carries into the next.
inline CRecentRequests::Clock::time_point EngineFakeNow()
{
    return g_engineFakeNow;
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenLog(m_program.Path()));
        m_store = std::make_unique<CSqlManagement>(m_program.Path());
        ASSERT_TRUE(m_store->IsUsable());
        MakeEngine();
        m_engine->RebuildLocalIpList({Adapter("eth0", kToolMac, {{"10.77.0.1", "255.255.0.0"}})});
    }
    // Destroys the engine, with its shutdown sends, while the store it was given and the shared
    // capture still exist.
    void TearDown() override { m_engine.reset(); }

    void MakeEngine()
    {
        // The capture is shared between the test and the sender the engine owns, so TakeSent sees
        // every datagram the engine sends. The adapter library path does not exist, so the
        // engine's own adapter query finds no library.
        m_capture = std::make_shared<CSendCapture>();
        m_engine = std::make_unique<AcTransmitManage>(std::make_unique<CCapturingSender>(m_capture), m_store.get(),
                                                      "/nonexistent/libLocalAdapter.so");
    }

    // The engine reads the test's clock from now on.
    void SetFakeClock() { m_engine->SetClock(EngineFakeNow); }
    static void AdvanceFakeClock(std::chrono::milliseconds step) { g_engineFakeNow += step; }

    // What was sent since the last call.
    std::vector<SentDatagram> TakeSent() { return m_capture->Take(); }

    // The log written since the last call.
    std::string NewLog()
    {
        const std::string text = ReadTextFile(CurrentLogPath());
        // std::min keeps substr from throwing when the log is shorter than what was already seen;
        // it then returns an empty string.
        const std::string fresh = text.substr(std::min(m_logSeen, text.size()));
        m_logSeen = text.size();
        return fresh;
    }

    // A device that answered discover and whose configuration report was accepted.
    void Configure(const TestDevice& device)
    {
        m_engine->ManageDiscoverPacket(device.Discover());
        m_engine->ManageConfigPacket(device.ConfigReport());
        // Drops the discover acknowledge and the query, so the test starts with nothing captured.
        TakeSent();
    }

    int StoredStatus(const TestDevice& device) { return m_store->GetDeviceStatus(device.MacText()); }
    // Looks for the MAC among every MAC the store lists.
    bool Stored(const TestDevice& device)
    {
        std::vector<std::string> macs;
        m_store->ListDeviceMacs(macs);
        return std::find(macs.begin(), macs.end(), device.MacText()) != macs.end();
    }

    // Copies the matching record out of the engine's list; nullopt when the engine holds no record
    // for the MAC.
    std::optional<manage_ap_info> Managed(const TestDevice& device)
    {
        for (const manage_ap_info& record : m_engine->ManagedDevices())
            if (record.mac == device.MacText())
                return record;
        return std::nullopt;
    }

    CTempDir m_program;
    std::unique_ptr<CSqlManagement> m_store;
    std::shared_ptr<CSendCapture> m_capture;
    std::unique_ptr<AcTransmitManage> m_engine;
    size_t m_logSeen = 0;
};

// The exact datagram the tool sends to one device: header only, or header and payload.
inline std::vector<uint8_t> ToolDatagram(uint16_t msgType, const MacBytes& mac, std::vector<uint8_t> payload = {})
{
    // A 16-byte header followed by the payload. Offset 4 holds only the low byte of msgType,
    // offsets 8 to 13 hold the MAC, and offsets 14 and 15 hold the payload length low byte first,
    // so 22 payload bytes give 0x16, 0x00.
    std::vector<uint8_t> bytes = {0x88,
                                  0x19,
                                  0x00,
                                  0x00,
                                  static_cast<uint8_t>(msgType),
                                  0x00,
                                  0x01,
                                  0x00,
                                  mac[0],
                                  mac[1],
                                  mac[2],
                                  mac[3],
                                  mac[4],
                                  mac[5],
                                  static_cast<uint8_t>(payload.size()),
                                  static_cast<uint8_t>(payload.size() >> 8)};
    for (uint8_t byte : payload)
        bytes.push_back(byte);
    return bytes;
}
