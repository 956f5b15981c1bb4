/*
 * Checks what the store writes for device records, survey reports, heartbeats, status changes and
 * deletes. Results are checked two ways: by reading back through the store's own getters, and by
 * reading raw columns and row counts on a separate connection through the fixture helpers. Each
 * test gets a fresh store in a new temporary directory, so row counts start at zero. Records are
 * built zeroed and then filled, so they can be compared byte by byte.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/text_convert.h"
#include "unit/store/store_test_support.h"

namespace
{

class StoreWrites : public StoreTest
{
};

// Every field of the record holds a value of its own; texts are plain and fill part of their field.
ap_info_stu DistinctRecord()
{
    ap_info_stu record;
    std::memset(&record, 0, sizeof(record));
    // The pattern i*7+3 gives neighbouring bytes different values and only repeats every 256
    // bytes, so a field written to or read from the wrong offset shows up as a mismatch.
    auto* bytes = reinterpret_cast<uint8_t*>(&record.config);
    for (size_t i = 0; i < sizeof(record.config); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    SetInfoMacText(record, "0a:1b:2c:3d:4e:5f");
    // A model code above 255, so it cannot pass through a single byte unchanged.
    record.ap_type = 265;
    record.ap_status = 0;
    ap_config_info& c = record.config;
    c.work_mode = 2;
    c.secure_mode = 3;
    // Both times exceed the largest signed 32-bit value, so a signed conversion anywhere would
    // make them negative.
    c.up_time = 3000000000u;
    c.wpapsk_key_time = 4000000000u;
    // The name ends in non-ASCII UTF-8 bytes, which the raw column must hold unchanged.
    c.ap_name.Assign("Roof North \xE5\x8C\x97");
    c.version.Assign("V2.3.1 build 77");
    // Leading and trailing spaces on the SSID must survive the round trip.
    c.ssid.Assign(" spaced ssid ");
    // 63 letters plus a trailing space make a 64-character key ending in whitespace.
    c.wpapsk_key_value.Assign(std::string(63, 'k') + " ");
    c.wep_key_value0.Assign("0123456789abcdef0123456789");
    c.wep_key_value1.Assign("k1");
    c.wep_key_value2.Assign("");
    c.wep_key_value3.Assign("key three");
    c.wpa_key.Assign("radius secret");
    c.bridge_ssid.Assign("bridge");
    return record;
}

// What a read gives back for a stored record: online, the model code in both places, unread
// bytes and the bridge fields zero.
ap_info_stu AsRead(const ap_info_stu& stored)
{
    // A read returns the record with status forced online, the outer model code copied into the
    // config, and every unread and bridge field zero. The bridge SSID is still written to its
    // column, as the raw checks below show.
    ap_info_stu expected = stored;
    ap_config_info& c = expected.config;
    expected.ap_status = kStatusOnline;
    c.ap_type = expected.ap_type;
    c.unread_29 = 0;
    std::memset(c.unread_111, 0, sizeof(c.unread_111));
    c.unread_349 = 0;
    c.unread_427 = 0;
    c.bridge_work_mode = 0;
    std::memset(c.bridge_mac, 0, sizeof(c.bridge_mac));
    c.bridge_channel = 0;
    std::memset(&c.bridge_ssid, 0, sizeof(c.bridge_ssid));
    std::memset(c.unread_469, 0, sizeof(c.unread_469));
    c.unread_733 = 0;
    std::memset(c.unread_740, 0, sizeof(c.unread_740));
    std::memset(c.unread_750, 0, sizeof(c.unread_750));
    c.unread_755 = 0;
    return expected;
}

ap_survey_info Survey(uint8_t packetCount, uint8_t packetId, const std::vector<config_otherwl_basic>& entries)
{
    ap_survey_info report;
    std::memset(&report, 0, sizeof(report));
    report.packet_count = packetCount;
    report.packet_id = packetId;
    // The count is the number of entries given, even above kSurveyMaxEntries, and it wraps modulo
    // 256; only the first kSurveyMaxEntries entries are copied.
    report.icount = static_cast<uint8_t>(entries.size());
    for (size_t i = 0; i < entries.size() && i < kSurveyMaxEntries; ++i)
        report.entries[i] = entries[i];
    return report;
}

config_otherwl_basic SurveyEntry(uint8_t last, int8_t signal, const std::string& ssid)
{
    config_otherwl_basic entry;
    std::memset(&entry, 0, sizeof(entry));
    // The MAC is 02:aa:00:00:00:<last>, so entries with the same last byte stand for the same
    // access point.
    const uint8_t mac[6] = {0x02, 0xaa, 0, 0, 0, last};
    std::memcpy(entry.mac, mac, sizeof(mac));
    entry.signal = signal;
    entry.channel = 36;
    entry.secure_mode = 2;
    entry.ssid.Assign(ssid);
    entry.exchannel = 1;
    entry.bandwidth = 2;
    return entry;
}

} // namespace

TEST_F(StoreWrites, DeviceRecordRoundTripsThroughItsRow)
{
    const ap_info_stu stored = DistinctRecord();
    ASSERT_TRUE(Store().SaveDeviceConfig(stored));

    ap_info_stu read;
    ASSERT_TRUE(Store().GetDeviceByMac("0a:1b:2c:3d:4e:5f", read));
    const ap_info_stu expected = AsRead(stored);
    const auto* got = reinterpret_cast<const uint8_t*>(&read);
    const auto* want = reinterpret_cast<const uint8_t*>(&expected);
    // The whole struct is compared, padding included, so the read must set every byte. The loop
    // stops at the first differing byte and reports its offset.
    for (size_t i = 0; i < sizeof(ap_info_stu); ++i)
        ASSERT_EQ(got[i], want[i]) << "first difference at byte " << i;

    // The columns as the file holds them: texts as UTF-8, display texts of the codes.
    const std::string mac = "0a:1b:2c:3d:4e:5f";
    EXPECT_EQ(RawColumn(mac, "ap_name"), "Roof North \xE5\x8C\x97");
    EXPECT_EQ(RawColumn(mac, "ap_type_str"), ModelLabel(265));
    EXPECT_EQ(RawColumn(mac, "ap_status_str"), StatusText(kStatusOnline));
    EXPECT_EQ(RawColumn(mac, "work_mode_str"), WorkModeText(2));
    EXPECT_EQ(RawColumn(mac, "secure_mode_str"), SecurityText(3));
    // Display columns are stored as the texts the display functions give for the stored codes, so
    // they change whenever those functions do.
    EXPECT_EQ(RawColumn(mac, "up_time_str"), UpTimeText(3000000000u));
    EXPECT_EQ(RawColumn(mac, "bridge_transparent_str"),
              TransparentBridgeText(265, 2, stored.config.bridge_transparent));
    EXPECT_EQ(RawColumn(mac, "tdmaEn_str"), TdmaText(265, stored.config.tdmaEn));
    EXPECT_EQ(RawColumn(mac, "ip"), IpBytesToText(stored.config.ip));
    EXPECT_EQ(RawColumn(mac, "ssid_mac"), MacBytesToText(stored.config.ssid_mac));
    EXPECT_EQ(RawColumn(mac, "bridge_mac"), MacBytesToText(stored.config.bridge_mac));
    // The column keeps the bridge SSID, even though the read back above returns it zeroed.
    EXPECT_EQ(RawColumn(mac, "bridge_ssid"), "bridge");
    // The unsigned key time is stored as its decimal value, not wrapped to a negative number.
    EXPECT_EQ(RawColumn(mac, "wpapsk_key_time"), "4000000000");
}

TEST_F(StoreWrites, ReadsTrimNamesButKeepSecretsAndSsidsExact)
{
    ap_info_stu device = TestDevice(1);
    device.config.ap_name.Assign("  padded name \t");
    device.config.ssid.Assign(" ssid ");
    device.config.wpa_key.Assign(" pass phrase ");
    ASSERT_TRUE(Store().SaveDeviceConfig(device));
    ap_info_stu read;
    ASSERT_TRUE(Store().GetDeviceByMac(TestMac(1), read));
    // Names lose leading and trailing spaces and tabs on read. SSIDs and keys come back with their
    // spaces, since those spaces are part of the value.
    EXPECT_EQ(read.config.ap_name.View(), "padded name");
    EXPECT_EQ(read.config.ssid.View(), " ssid ");
    EXPECT_EQ(read.config.wpa_key.View(), " pass phrase ");
}

TEST_F(StoreWrites, TextLengthsAreCutToTheirFields)
{
    struct Case
    {
        const char* what;
        void (*set)(ap_config_info& config);
        const char* column;
        std::string stored;
    };
    // Each case either gives a length byte larger than the text array or puts a zero byte inside
    // the text. The expected column shows the text cut to its array size (32 for the name, 26 for
    // a WEP key, 64 for the PSK), or ended at the first zero byte.
    const Case cases[] = {
        {"name whose length byte says 40",
         [](ap_config_info& c)
         {
             std::memset(c.ap_name.text, 'n', sizeof(c.ap_name.text));
             c.ap_name.len = 40;
         },
         "ap_name", std::string(32, 'n')},
        {"name with a zero byte at position 5",
         [](ap_config_info& c)
         {
             std::memcpy(c.ap_name.text, "abcde\0ghij", 10);
             c.ap_name.len = 10;
         },
         "ap_name", "abcde"},
        {"WEP key whose length byte says 200",
         [](ap_config_info& c)
         {
             std::memset(c.wep_key_value2.text, 'w', sizeof(c.wep_key_value2.text));
             c.wep_key_value2.len = 200;
         },
         "wep_key_value2", std::string(26, 'w')},
        {"PSK whose length byte says 255",
         [](ap_config_info& c)
         {
             std::memset(c.wpapsk_key_value.text, 'p', sizeof(c.wpapsk_key_value.text));
             c.wpapsk_key_value.len = 255;
         },
         "wpapsk_key_value", std::string(64, 'p')},
        {"version of length 0", [](ap_config_info& c) { c.version.len = 0; }, "version", ""},
    };
    for (const Case& c : cases)
    {
        // Every case saves the same MAC, so each save must replace the row. A count of 1 after
        // each save shows that no duplicate rows are made.
        ap_info_stu device = TestDevice(7);
        c.set(device.config);
        ASSERT_TRUE(Store().SaveDeviceConfig(device)) << c.what;
        EXPECT_EQ(RawColumn(TestMac(7), c.column), c.stored) << c.what;
        ap_info_stu read;
        ASSERT_TRUE(Store().GetDeviceByMac(TestMac(7), read));
        EXPECT_EQ(RowCount("ap_info"), 1) << c.what;
    }
    ap_info_stu read;
    ASSERT_TRUE(Store().GetDeviceByMac(TestMac(7), read));
    // The last case stored an empty version, and it reads back with length 0.
    EXPECT_EQ(read.config.version.len, 0);
}

TEST_F(StoreWrites, IllFormedTextsAreStoredAsWellFormedUtf8)
{
    // Each ill-formed byte becomes one UTF-8 replacement character. The two bad name bytes give
    // two; the cut-off lead byte of the version gives one; the three-byte surrogate encoding in
    // the SSID gives three; the lone continuation byte in the key gives one.
    const std::string fffd = "\xEF\xBF\xBD";
    ap_info_stu device = TestDevice(3);
    device.config.ap_name.Assign("Roof\xFF\xFE");
    device.config.version.Assign("V1\xC3");
    device.config.ssid.Assign("\xED\xA0\x80net");
    device.config.wpa_key.Assign("key\x80");
    ASSERT_TRUE(Store().SaveDeviceConfig(device));
    EXPECT_EQ(RawColumn(TestMac(3), "ap_name"), "Roof" + fffd + fffd);
    EXPECT_EQ(RawColumn(TestMac(3), "version"), "V1" + fffd);
    EXPECT_EQ(RawColumn(TestMac(3), "ssid"), fffd + fffd + fffd + "net");
    EXPECT_EQ(RawColumn(TestMac(3), "wpa_key"), "key" + fffd);

    // Survey SSIDs follow the same replacement rule and are looked up by MAC text in
    // ap_other_info.
    config_otherwl_basic entry = SurveyEntry(9, -50, "ap\xFF");
    ASSERT_TRUE(Store().SaveSurveyReport(Survey(1, 0, {entry})));
    const std::string surveyed = RawColumn(MacBytesToText(entry.mac), "ssid", "ap_other_info");
    EXPECT_EQ(surveyed, "ap" + fffd);
    EXPECT_TRUE(IsValidUtf8(surveyed));
}

TEST_F(StoreWrites, IpNumberIsTheUnsignedAddress)
{
    struct Case
    {
        const char* ip;
        const char* number;
    };
    const Case cases[] = {
        {"192.168.0.1", "3232235521.0"},
        {"128.0.0.0", "2147483648.0"},
        {"255.255.255.255", "4294967295.0"},
        {"10.0.0.1", "167772161.0"},
    };
    for (const Case& c : cases)
    {
        ap_info_stu device = TestDevice(3);
        SetIp(device, c.ip);
        ASSERT_TRUE(Store().SaveDeviceConfig(device));
        EXPECT_EQ(RawColumn(TestMac(3), "ip_num"), c.number) << c.ip;
        EXPECT_EQ(RawColumn(TestMac(3), "ip"), c.ip);
    }
    // A heartbeat also recomputes ip_num: 200·2^24 + 1·2^16 + 2·256 + 3 = 3355509251.
    ASSERT_TRUE(Store().UpdateHeartbeat(TestMac(3), "200.1.2.3", 5));
    EXPECT_EQ(RawColumn(TestMac(3), "ip_num"), "3355509251.0");
}

TEST_F(StoreWrites, ConfigurationOfAKnownMacReplacesItsRowAndSetsItOnline)
{
    ap_info_stu device = TestDevice(5);
    ASSERT_TRUE(Store().SaveDeviceConfig(device));
    ASSERT_TRUE(Store().SetDeviceStatus(TestMac(5), kStatusUpgrading));
    EXPECT_EQ(Store().GetDeviceStatus(TestMac(5)), kStatusUpgrading);

    // The record itself says upgrading, but saving a configuration sets the status to online
    // anyway, and the row is replaced rather than added.
    device.ap_status = kStatusUpgrading;
    device.config.ap_name.Assign("renamed");
    ASSERT_TRUE(Store().SaveDeviceConfig(device));
    EXPECT_EQ(RowCount("ap_info"), 1);
    EXPECT_EQ(Store().GetDeviceStatus(TestMac(5)), kStatusOnline);
    EXPECT_EQ(RawColumn(TestMac(5), "ap_status_str"), StatusText(kStatusOnline));
    EXPECT_EQ(RawColumn(TestMac(5), "ap_name"), "renamed");
}

TEST_F(StoreWrites, UpdateOnlyWritesOfAMissingRowCreateNothing)
{
    ASSERT_TRUE(Store().SaveDeviceConfig(TestDevice(1)));
    const std::string missing = TestMac(2);
    // Writes that only update a row return false when no row matches, and they add no row. A
    // missing MAC's status reads as 0.
    EXPECT_FALSE(Store().UpdateHeartbeat(missing, "10.0.0.50", 10));
    EXPECT_FALSE(Store().SetDeviceStatus(missing, kStatusRestarting));
    EXPECT_FALSE(Store().MarkUpgradeStarted(missing));
    EXPECT_FALSE(Store().ClearUpgradeFailure(missing));
    EXPECT_FALSE(Store().ClearUpgradeReport(missing));
    EXPECT_EQ(RowCount("ap_info"), 1);
    EXPECT_EQ(Store().GetDeviceStatus(missing), 0);
}

TEST_F(StoreWrites, HeartbeatSetsUpTimeAndAddressOnly)
{
    ASSERT_TRUE(Store().SaveDeviceConfig(TestDevice(4)));
    ASSERT_TRUE(Store().SetDeviceStatus(TestMac(4), kStatusRestarting));
    // 86400 + 3661 = 90061 seconds, one day, one hour, one minute and one second.
    ASSERT_TRUE(Store().UpdateHeartbeat(TestMac(4), "10.9.8.7", 86400 + 3661));
    ap_info_stu read;
    ASSERT_TRUE(Store().GetDeviceByMac(TestMac(4), read));
    EXPECT_EQ(read.config.up_time, 86400u + 3661u);
    EXPECT_EQ(IpBytesToText(read.config.ip), "10.9.8.7");
    EXPECT_EQ(RawColumn(TestMac(4), "up_time_str"), UpTimeText(86400 + 3661));
    // The heartbeat leaves the status set just before it and the stored name untouched.
    EXPECT_EQ(read.ap_status, kStatusRestarting);
    EXPECT_EQ(read.config.ap_name.View(), "device 4");
}

TEST_F(StoreWrites, HeartbeatsOfManyDevicesInOneCall)
{
    for (int number : {1, 2, 3})
        ASSERT_TRUE(Store().SaveDeviceConfig(TestDevice(number)));
    const std::vector<heartbeat_row> heartbeats = {{TestMac(1), "10.0.0.21", 100},
                                                   {TestMac(9), "10.0.0.29", 900}, // no row: none made
                                                   {TestMac(3), "10.0.0.23", 300},
                                                   {TestMac(1), "10.0.0.31", 101}}; // the later one wins
    // Heartbeats apply in list order. The result counts only the updates that matched a row: two
    // for MAC 1 and one for MAC 3, none for MAC 9, giving 3.
    EXPECT_EQ(Store().UpdateHeartbeats(heartbeats), 3);
    EXPECT_EQ(RawColumn(TestMac(1), "ip"), "10.0.0.31");
    EXPECT_EQ(RawColumn(TestMac(1), "up_time"), "101");
    // Device 2 got no heartbeat, so its up time is still the 2 that TestDevice set.
    EXPECT_EQ(RawColumn(TestMac(2), "up_time"), "2");
    EXPECT_EQ(RawColumn(TestMac(3), "up_time_str"), UpTimeText(300));
    EXPECT_EQ(RowCount("ap_info"), 3);
    EXPECT_EQ(Store().UpdateHeartbeats({}), 0);
}

TEST_F(StoreWrites, UpgradeTransitionsMoveOnlyFromTheirStatus)
{
    struct Case
    {
        int from;
        bool (CSqlManagement::*write)(const std::string&);
        bool result;
        int to;
    };
    // MarkUpgradeStarted moves only waiting to upgrading. ClearUpgradeFailure moves only failed to
    // online. ClearUpgradeReport moves waiting or succeeded to online. Any other starting status
    // returns false and leaves the status unchanged.
    const Case cases[] = {
        {kStatusOnline, &CSqlManagement::MarkUpgradeStarted, false, kStatusOnline},
        {kStatusUpgradeWait, &CSqlManagement::MarkUpgradeStarted, true, kStatusUpgrading},
        {kStatusUpgradeFail, &CSqlManagement::MarkUpgradeStarted, false, kStatusUpgradeFail},
        {kStatusUpgradeFail, &CSqlManagement::ClearUpgradeFailure, true, kStatusOnline},
        {kStatusUpgrading, &CSqlManagement::ClearUpgradeFailure, false, kStatusUpgrading},
        {kStatusOnline, &CSqlManagement::ClearUpgradeFailure, false, kStatusOnline},
        {kStatusUpgradeWait, &CSqlManagement::ClearUpgradeReport, true, kStatusOnline},
        {kStatusUpgradeSuccess, &CSqlManagement::ClearUpgradeReport, true, kStatusOnline},
        {kStatusUpgrading, &CSqlManagement::ClearUpgradeReport, false, kStatusUpgrading},
        {kStatusUpgradeFail, &CSqlManagement::ClearUpgradeReport, false, kStatusUpgradeFail},
        {kStatusOffline, &CSqlManagement::ClearUpgradeReport, false, kStatusOffline},
    };
    ASSERT_TRUE(Store().SaveDeviceConfig(TestDevice(9)));
    for (const Case& c : cases)
    {
        // Each case sets its starting status first, so no case depends on where the one before it
        // left the row.
        ASSERT_TRUE(Store().SetDeviceStatus(TestMac(9), c.from));
        EXPECT_EQ((Store().*c.write)(TestMac(9)), c.result) << c.from << " -> " << c.to;
        EXPECT_EQ(Store().GetDeviceStatus(TestMac(9)), c.to) << c.from;
        EXPECT_EQ(RawColumn(TestMac(9), "ap_status_str"), StatusText(c.to)) << c.from;
        // IsUpgradeWaiting is true exactly when the status that results is upgrade-wait.
        EXPECT_EQ(Store().IsUpgradeWaiting(TestMac(9)), c.to == kStatusUpgradeWait);
    }
}

TEST_F(StoreWrites, DeleteDeviceRemovesOnlyItsRow)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Store().SaveDeviceConfig(TestDevice(i)));
    EXPECT_TRUE(Store().DeleteDevice(TestMac(1)));
    // Deleting a MAC that is already gone still returns true.
    EXPECT_TRUE(Store().DeleteDevice(TestMac(1)));
    std::vector<std::string> macs;
    ASSERT_TRUE(Store().ListDeviceMacs(macs));
    // Only the deleted device's row is gone; the other two remain, listed in this order.
    EXPECT_EQ(macs, (std::vector<std::string>{TestMac(0), TestMac(2)}));
}

TEST_F(StoreWrites, SurveyAccessPointReportedTwiceKeepsOneRowWithTheLatestValues)
{
    // Twice in one datagram, then again in a later survey.
    ASSERT_TRUE(Store().SaveSurveyReport(
        Survey(2, 0, {SurveyEntry(1, -70, "first"), SurveyEntry(2, -60, "other"), SurveyEntry(1, -65, "second")})));
    EXPECT_EQ(RowCount("ap_other_info"), 2);
    config_otherwl_basic entry;
    ASSERT_TRUE(Store().GetSurveyEntry("02:aa:00:00:00:01", entry));
    EXPECT_EQ(entry.signal, -65);
    EXPECT_EQ(entry.ssid.View(), "second");

    // A later report replaces the row's values in place, including the packet count of the report
    // that carried it.
    ASSERT_TRUE(Store().SaveSurveyReport(Survey(1, 0, {SurveyEntry(1, -40, "third")})));
    EXPECT_EQ(RowCount("ap_other_info"), 2);
    ASSERT_TRUE(Store().GetSurveyEntry("02:aa:00:00:00:01", entry));
    EXPECT_EQ(entry.signal, -40);
    EXPECT_EQ(entry.ssid.View(), "third");
    EXPECT_EQ(RawColumn("02:aa:00:00:00:01", "signal", "ap_other_info"), "-40");
    EXPECT_EQ(RawColumn("02:aa:00:00:00:01", "packet_count", "ap_other_info"), "1");
    EXPECT_EQ(entry.channel, 36);
    EXPECT_EQ(entry.secure_mode, 2);
    EXPECT_EQ(entry.exchannel, 1);
    EXPECT_EQ(entry.bandwidth, 2);
}

TEST_F(StoreWrites, SurveyDatagramEdges)
{
    // An empty report succeeds and writes no rows.
    EXPECT_TRUE(Store().SaveSurveyReport(Survey(1, 0, {})));
    EXPECT_EQ(RowCount("ap_other_info"), 0);

    // A count beyond the record's 32 entries reads only those.
    ap_survey_info full = Survey(1, 0, {});
    for (size_t i = 0; i < kSurveyMaxEntries; ++i)
        full.entries[i] = SurveyEntry(static_cast<uint8_t>(i), -50, "ap");
    // A count of 200 is more than the 32 entries the record holds, so only those 32 are stored.
    full.icount = 200;
    EXPECT_TRUE(Store().SaveSurveyReport(full));
    EXPECT_EQ(RowCount("ap_other_info"), 32);

    EXPECT_TRUE(Store().ClearSurveyTable());
    EXPECT_EQ(RowCount("ap_other_info"), 0);
}

TEST_F(StoreWrites, SurveyRowsOfAnEarlierGenerationAreNotWritten)
{
    // A save that passes the generation it was let through under writes only while that generation
    // is current. Each clear adds one to the generation, and a stale save still returns true but
    // writes nothing.
    const uint64_t generation = Store().SurveyTableGeneration();
    ASSERT_TRUE(Store().SaveSurveyReport(Survey(1, 0, {SurveyEntry(1, -50, "a")}), generation));
    EXPECT_EQ(RowCount("ap_other_info"), 1);
    ASSERT_TRUE(Store().ClearSurveyTable());
    EXPECT_EQ(Store().SurveyTableGeneration(), generation + 1);
    // A report let through before the clear does not refill the emptied table.
    EXPECT_TRUE(Store().SaveSurveyReport(Survey(1, 0, {SurveyEntry(2, -50, "b")}), generation));
    EXPECT_EQ(RowCount("ap_other_info"), 0);
    EXPECT_TRUE(Store().SaveSurveyReport(Survey(1, 0, {SurveyEntry(2, -50, "b")}), generation + 1));
    EXPECT_EQ(RowCount("ap_other_info"), 1);
}
