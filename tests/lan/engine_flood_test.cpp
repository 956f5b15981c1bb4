// The engine under a flood of malformed and unasked datagrams from a hostile or broken LAN peer:
// afterwards every stored device is what its device reports, byte for byte, the survey table is
// empty, the process has not grown and the log has stayed small.
#include <fstream>
#include <random>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/temp_dir.h"
#include "common/wait_for.h"
#include "lan/engine_lan_support.h"
#include "lan/sim_state.h"
#include "link/transmit_manage.h"
#include "store/sql_management.h"
#include "store/sqlite_database.h"
#include "store/sqlite_statement.h"
#include "store/store_records.h"
#include "support/log.h"
#include "support/operate_character.h"

// Sanitizers hold on to freed memory (quarantine, shadow), so only a plain build measures growth.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FLOOD_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FLOOD_UNDER_SANITIZER 1
#endif
#endif

namespace
{

using namespace std::chrono_literals;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";
constexpr size_t kDevices = 20;
constexpr int kFloodDatagrams = 60000;
constexpr int kFloodPerSecond = 8000;
const std::string kFloodIp = "10.77.200.1";

// Resident memory of this process, in KiB.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

long long FileSize(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

template <size_t N>
void ToLocalText(ap_text_field<N>& field)
{
    field.Assign(DeviceTextToLocal(field.View(), N));
}

// The row the store holds for a device that reported this record: what the engine makes of it.
device_row_values ExpectedRow(const std::string& mac, const ap_config_info& config)
{
    ap_info_stu record;
    std::memset(&record, 0, sizeof(record));
    SetInfoMacText(record, mac);
    record.config = config;
    record.ap_type = config.ap_type;
    ToLocalText(record.config.ap_name);
    ToLocalText(record.config.ssid);
    ToLocalText(record.config.bridge_ssid);
    return DeviceRecordToRow(record);
}

// The columns of the device's stored row that differ from the expected ones, by name. The up time
// moves with every heartbeat and is left out.
std::vector<std::string> RowDifferences(const std::string& databasePath, const std::string& mac,
                                        const device_row_values& expected)
{
    CSqliteDatabase database;
    if (!database.Open(databasePath, false))
        return {"<database>"};
    CSqliteStatement query;
    if (!query.Prepare(database, "select * from ap_info where mac=?1") || !query.BindText(1, mac) ||
        query.Next() != CSqliteStatement::Step::Row)
        return {"<no row>"};
    std::vector<std::string> differences;
    for (size_t column = 1; column < expected.size(); ++column)
    {
        if (column == AP_UP_TIME || column == AP_UP_TIME_STR)
            continue;
        const int index = static_cast<int>(column);
        const column_value& want = expected[column];
        bool same = false;
        if (const auto* number = std::get_if<int64_t>(&want))
            same = query.ColumnInt(index) == *number;
        else if (const auto* real = std::get_if<double>(&want))
            same = query.ColumnDouble(index) == *real;
        else
            same = query.ColumnText(index) == std::get<std::string>(want);
        if (!same)
            differences.push_back(query.ColumnName(index) + "=" + query.ColumnText(index));
    }
    return differences;
}

// What a hostile or broken peer sends: random bytes, unknown types, wrong lengths, configuration
// reports cut short from known MACs, survey reports from any MAC, replies to requests never sent.
class CFlood
{
public:
    CFlood(std::vector<MacBytes> known, std::vector<ap_config_info> records)
        : m_known(std::move(known)), m_records(std::move(records))
    {
    }

    // One datagram and the port it goes to.
    std::pair<std::vector<uint8_t>, uint16_t> Next()
    {
        switch (Pick(6))
        {
        case 0: // random bytes of any length, to any of the tool's ports
        {
            std::vector<uint8_t> bytes(1 + Pick(1500));
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(Pick(256));
            return {bytes, AnyPort()};
        }
        case 1: // a type the protocol does not have
        {
            const uint16_t types[] = {0, 14, 20, static_cast<uint16_t>(21 + Pick(65000))};
            return {Device(types[Pick(4)], RandomMac(), RandomBytes(Pick(200))), kReplyPort};
        }
        case 2: // a header whose length claim is not what follows
        {
            std::vector<uint8_t> datagram =
                Device(static_cast<uint16_t>(2 + Pick(18)), Known(), RandomBytes(Pick(300)));
            const uint16_t claim = static_cast<uint16_t>(Pick(65536));
            datagram[14] = static_cast<uint8_t>(claim);
            datagram[15] = static_cast<uint8_t>(claim >> 8);
            if (datagram[4] == kMsgConfigQuery && datagram.size() >= kApPacketHeadSize + 742)
                datagram.resize(kApPacketHeadSize + 741);
            return {datagram, kReplyPort};
        }
        case 3: // a known device's configuration report, cut short, with a name that must not be stored
        {
            const size_t device = Pick(m_known.size());
            ap_config_info record = m_records[device];
            record.ap_name.Assign("FLOODED");
            record.ssid.Assign("\xFF\xFE flood");
            const std::span<const uint8_t> bytes = RecordBytes(record);
            std::vector<uint8_t> datagram =
                Device(kMsgConfigQuery, m_known[device], std::vector<uint8_t>(bytes.begin(), bytes.end()));
            datagram.resize(kApPacketHeadSize + Pick(742)); // the claim stays 756
            return {datagram, kReplyPort};
        }
        case 4: // a survey report nobody asked for, from a known device or any other
        {
            ap_survey_info survey;
            std::memset(&survey, 0, sizeof(survey));
            survey.packet_count = static_cast<uint8_t>(1 + Pick(4));
            survey.packet_id = static_cast<uint8_t>(Pick(survey.packet_count));
            survey.icount = 32;
            for (config_otherwl_basic& entry : survey.entries)
            {
                const MacBytes mac = RandomMac();
                std::copy(mac.begin(), mac.end(), entry.mac);
                entry.signal = -50;
                entry.ssid.Assign("surveyed");
            }
            const std::span<const uint8_t> bytes = RecordBytes(survey);
            return {Device(kMsgSearchAp, Pick(2) == 0 ? Known() : RandomMac(),
                           std::vector<uint8_t>(bytes.begin(), bytes.end())),
                    kReplyPort};
        }
        default: // a result reply to a request the tool never sent
        {
            const uint16_t types[] = {3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 16, 18, 19};
            return {Device(types[Pick(std::size(types))], Known(), {static_cast<uint8_t>(Pick(3))}), kReplyPort};
        }
        }
    }

private:
    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(m_random); }
    uint16_t AnyPort()
    {
        const uint16_t ports[] = {kDiscoverReportPort, kHeartbeatPort, kReplyPort};
        return ports[Pick(3)];
    }
    MacBytes RandomMac()
    {
        MacBytes mac;
        for (uint8_t& byte : mac)
            byte = static_cast<uint8_t>(Pick(256));
        return mac;
    }
    MacBytes Known() { return m_known[Pick(m_known.size())]; }
    std::vector<uint8_t> RandomBytes(size_t count)
    {
        std::vector<uint8_t> bytes(count);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(Pick(256));
        return bytes;
    }
    static std::vector<uint8_t> Device(uint16_t msgType, const MacBytes& mac, const std::vector<uint8_t>& payload)
    {
        return EncodeDevicePacket(261, msgType, mac, payload).value();
    }

    std::mt19937 m_random{19};
    std::vector<MacBytes> m_known;
    std::vector<ap_config_info> m_records;
};

} // namespace

TEST(EngineFlood, MalformedAndUnaskedDatagramsLeaveTheStoredDevicesAsTheirDevicesReportThem)
{
    SKIP_WITHOUT_TEST_LAN();
    CTempDir program;
    ASSERT_TRUE(OpenLog(program.Path()));
    CSqlManagement store(program.Path());
    CTestLan lan("flood");
    ASSERT_TRUE(lan.IsUp());
    ASSERT_EQ(lan.Run("dev1", {"ip", "addr", "add", kFloodIp + "/16", "dev", "eth0"}), 0);
    const CNetnsSocket flooder(lan.Namespace("dev1"), kFloodIp, 0);
    ASSERT_TRUE(flooder.Valid());
    const std::string state = program.Path() + "sim-state.json";
    const std::string control = program.Path() + "sim.ctl";
    CLanProcess sim =
        lan.Start("dev1", {kSim, "--count", std::to_string(kDevices), "--state", state, "--control", control});
    ASSERT_TRUE(SimReady(sim)) << sim.Output();

    CNamespaceScope tool(lan.Namespace("tool"));
    ASSERT_TRUE(tool.Entered());
    AcTransmitManage engine(nullptr, &store, FIELDMATE_BINARY_DIR "/libLocalAdapter.so");
    ASSERT_TRUE(engine.Init(3, 2000));
    const auto stored = [&store]
    {
        std::vector<std::string> macs;
        store.ListDeviceMacs(macs);
        return macs.size();
    };
    for (int broadcast = 0; broadcast < 10 && stored() < kDevices; ++broadcast)
    {
        engine.SendPacketBroadcast();
        WaitFor([&] { return stored() == kDevices; }, 3s);
    }
    ASSERT_EQ(stored(), kDevices);
    ASSERT_TRUE(WaitFor([&] { return engine.RetransmissionEntries().empty(); }, 15s));

    const nlohmann::json devices = DumpSimState(lan, control, state);
    ASSERT_TRUE(devices.is_array() && devices.size() == kDevices) << ReadTextFile(state);
    std::vector<MacBytes> macs;
    std::vector<ap_config_info> records;
    for (const nlohmann::json& device : devices)
    {
        macs.push_back(MacTextToBytes(device.at("mac").get<std::string>()));
        records.push_back(RecordFromBytes<ap_config_info>(FromHex(device.at("config").get<std::string>())));
    }

    const long residentBefore = ResidentKiB();
    const long long logBefore = FileSize(CurrentLogPath());
    CFlood flood(macs, records);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFloodDatagrams; ++i)
    {
        if (i % 64 == 0)
            std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / kFloodPerSecond));
        const auto [datagram, port] = flood.Next();
        flooder.SendTo("10.77.0.1", port, datagram);
    }
    // A configuration query answered after the flood: once its answer is handled, so is everything
    // that reached the tool before it.
    const std::string first = MacBytesToText(macs[0]);
    ASSERT_TRUE(engine.SendPacketMutilcast(devices[0].at("ip"), kMsgConfigQuery, nullptr, 0, first, true));
    EXPECT_TRUE(WaitFor([&] { return engine.RetransmissionEntries().empty(); }, 30s));
    const long residentAfter = ResidentKiB();
    FlushLogRepeats();
    const long long logGrowth = FileSize(CurrentLogPath()) - logBefore;

    // Every stored device is what its device reports now, online; the flood added none.
    const nlohmann::json after = DumpSimState(lan, control, state);
    ASSERT_TRUE(after.is_array() && after.size() == kDevices);
    EXPECT_EQ(stored(), kDevices);
    for (const nlohmann::json& device : after)
    {
        const std::string mac = device.at("mac");
        SCOPED_TRACE(mac);
        const ap_config_info record = RecordFromBytes<ap_config_info>(FromHex(device.at("config").get<std::string>()));
        EXPECT_EQ(RowDifferences(store.DatabasePath(), mac, ExpectedRow(mac, record)), std::vector<std::string>{});
        EXPECT_EQ(store.GetDeviceStatus(mac), 1);
    }
    EXPECT_EQ(engine.ManagedDevices().size(), kDevices);
    std::vector<config_otherwl_basic> surveyed;
    ASSERT_TRUE(store.QuerySurveyList(0, true, surveyed));
    EXPECT_TRUE(surveyed.empty()) << surveyed.size() << " surveyed access points nobody asked for";

    std::printf("flood of %d datagrams: resident memory %ld KiB before, %ld KiB after; log grew by %lld bytes\n",
                kFloodDatagrams, residentBefore, residentAfter, logGrowth);
    EXPECT_LT(logGrowth, 64 * 1024) << ReadTextFile(CurrentLogPath()).substr(static_cast<size_t>(logBefore));
#ifndef FLOOD_UNDER_SANITIZER
    EXPECT_LT(residentAfter - residentBefore, 24 * 1024);
#endif
    EXPECT_EQ(sim.Stop(), 0) << sim.Output();
}
