// The wireless fields of the command line's set: each set as in the tab, refused where the tab would
// not offer the value or keeps the control closed.
#include "requests/wireless_fields.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/wireless_record.h"

namespace
{

using Fields = std::vector<std::pair<std::string, std::string>>;

// Outcome of Apply. After a refusal the collect does not run, so the failure stays empty and the
// area default-built.
struct Applied
{
    std::string refusal; // the first refusal, or ""
    ValidationResult failure;
    config_send_area area;
    ap_info_stu record;
};

// Sets the fields in the order the fields must be set, then collects as the dialog's Save would.
Applied Apply(const ap_info_stu& record, Fields fields)
{
    // Sorts the fields by their place in WirelessFieldNames, so secure_mode precedes the WEP
    // fields and bandwidth precedes channel whatever order the caller gives. stable_sort keeps
    // repeated names in order, and an unknown name ranks at the end of the list.
    const auto names = WirelessFieldNames();
    const auto rank = [&](const std::string& name)
    { return std::find(names.begin(), names.end(), name) - names.begin(); };
    std::stable_sort(fields.begin(), fields.end(),
                     [&](const auto& left, const auto& right) { return rank(left.first) < rank(right.first); });
    // The model, band and work mode of the record, against which each field is judged.
    const wireless_device device = WirelessDeviceOf(record);
    wireless_tab_input input = WirelessTabInputFromRecord(record);
    Applied applied{"", std::nullopt, {}, record};
    // The first refusal ends Apply, and later fields are not tried.
    for (const auto& [name, value] : fields)
        if (WirelessFieldRefusal refusal = SetWirelessField(device, input, name, value))
        {
            applied.refusal = *refusal;
            return applied;
        }
    applied.failure = CollectWirelessTab(record, input, applied.area);
    return applied;
}

std::vector<size_t> Differences(const Applied& applied)
{
    // Compares the record's block with the collected payload over the block's length.
    const std::span<const uint8_t> block = ConfigBlockBytes(applied.record.config, kConfigWirelessBlock);
    std::vector<size_t> offsets;
    for (size_t i = 0; i < block.size(); ++i)
        if (block[i] != applied.area.wireless[i])
            offsets.push_back(i);
    return offsets;
}

ap_info_stu Device(int apType, bool fiveGhz, int workMode = 1)
{
    ap_info_stu device;
    std::memset(&device, 0, sizeof(device));
    SetWirelessBlock(device, apType, fiveGhz);
    // The work mode goes into the config, where 2 is refused as Station and 6 as WISP below.
    device.config.work_mode = static_cast<uint8_t>(workMode);
    return device;
}

class WirelessFields : public testing::Test
{
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

} // namespace

TEST_F(WirelessFields, EveryWirelessColumnOfSetIsAField)
{
    // A sample of 24 names. The count below asserts 28 names in the full list, and vlan_id is not
    // a wireless field.
    for (const char* name : {"ssid",
                             "ssid_hide",
                             "country_code",
                             "network_mode",
                             "bandwidth",
                             "channel",
                             "expand_channel",
                             "tx_power",
                             "wl_dfs",
                             "secure_mode",
                             "wpapsk_auth_type",
                             "wpapsk_key_value",
                             "wpapsk_key_time",
                             "wep_auth_type",
                             "wep_key_index",
                             "wep_key_type0",
                             "wep_key_type3",
                             "wep_key_value0",
                             "wep_key_value3",
                             "wpa_auth_type",
                             "wpa_radius_ip",
                             "wpa_radius_port",
                             "wpa_key",
                             "wpa_key_time"})
        EXPECT_TRUE(IsWirelessField(name)) << name;
    EXPECT_EQ(WirelessFieldNames().size(), 28u);
    EXPECT_FALSE(IsWirelessField("vlan_id"));
}

TEST_F(WirelessFields, ValuesTheTabWouldNotOfferAreRefusedNamingWhatItOffers)
{
    struct Case
    {
        const char* what;
        ap_info_stu record;
        Fields fields;
        std::string refusal; // the refusal, or "" when the fields are set
        std::vector<size_t> differs;
    };
    // The record's 12-byte SSID starts "Orchard-", so writing "Orchard-" zeroes bytes 39 to 42 and
    // changes length byte 63.
    const std::vector<size_t> ssidOnly = {31 + 8, 31 + 9, 31 + 10, 31 + 11, 63};
    // In the second channel case, channel 165 comes first in the input but is checked after
    // bandwidth 1, against the 40 MHz list, which lacks 165. In the WEP case the reversed input
    // still passes, changing mode byte 64, default key byte 136, slot 1's text at 166 to 170 and
    // its length at 192.
    const std::vector<Case> cases = {
        {"the SSID alone differs only in the SSID", Device(1, false), {{"ssid", "Orchard-"}}, "", ssidOnly},
        {"a channel outside the country on 5 GHz",
         Device(10, true),
         {{"channel", "52"}},
         "\"52\" is not offered; the device offers 0 (Auto), 36, 40, 44, 48, 149, 153, 157, 161, 165",
         {}},
        {"the channel is checked against the bandwidth set with it",
         Device(10, true),
         {{"channel", "165"}, {"bandwidth", "1"}},
         "\"165\" is not offered; the device offers 0 (Auto), 36, 40, 44, 48, 149, 153, 157, 161",
         {}},
        {"a channel and a bandwidth", Device(10, true), {{"channel", "161"}, {"bandwidth", "1"}}, "", {5, 6}},
        {"an 80 MHz bandwidth model 1 lacks",
         Device(1, true),
         {{"bandwidth", "3"}},
         "\"3\" is not offered; the device offers 2 (Auto), 0 (20MHz), 1 (40MHz)",
         {}},
        {"WEP on model 12",
         Device(12, false),
         {{"secure_mode", "1"}},
         "\"1\" is not offered; the device offers 0 (None), 2 (WPA-PSK), 3 (WPA2-PSK), 4 (Mixed "
         "WPA/WPA2-PSK)",
         {}},
        {"a country by its code text", Device(1, false), {{"country_code", "cn"}}, "", {3, 7}},
        {"a country by its slot", Device(1, false), {{"country_code", "0"}}, "", {3, 7}},
        {"a slot the table has no country for",
         Device(1, false),
         {{"country_code", "7"}},
         "\"7\" is not offered; the countries offered are 44 (AU), 29 (AR), 28 (BR), 26 (CA)",
         {}},
        {"Station: only the power",
         Device(1, false, 2),
         {{"ssid", "Other"}},
         "cannot be changed in work mode 2 (Station); tx_power can",
         {}},
        {"Station: the power", Device(1, false, 2), {{"tx_power", "25"}}, "", {8}},
        {"WISP: no channel", Device(1, false, 6), {{"channel", "1"}}, "cannot be changed in work mode 6 (WISP)", {}},
        {"WISP: the SSID", Device(1, false, 6), {{"ssid", "Orchard-"}}, "", ssidOnly},
        {"no DFS on model 10", Device(10, true), {{"wl_dfs", "1"}}, "the model has no DFS setting", {}},
        {"DFS on model 14 in Station mode opens 100",
         Device(14, true, 2),
         {{"wl_dfs", "1"}, {"channel", "100"}},
         "cannot be changed in work mode 2 (Station)",
         {}},
        {"DFS and channel 100 on model 14", Device(14, true), {{"channel", "100"}, {"wl_dfs", "1"}}, "", {6}},
        {"a key of a mode not chosen",
         Device(1, false),
         {{"wep_key_value0", "abcde"}},
         "not used with secure_mode 3 (WPA2-PSK)",
         {}},
        {"the mode first, then its fields",
         Device(1, false),
         {{"wep_key_value1", "fghij"}, {"wep_key_index", "2"}, {"secure_mode", "1"}},
         "",
         {64, 136, 166, 167, 168, 169, 170, 192}},
        {"TKIP-and-AES with WPA-PSK",
         Device(1, false),
         {{"secure_mode", "2"}, {"wpapsk_auth_type", "2"}},
         "\"2\" is not offered; the device offers 0 (AES), 1 (TKIP)",
         {}},
        {"a power that is no number", Device(1, false), {{"tx_power", "high"}}, "takes a number, not \"high\"", {}},
        {"no extension channel on 5 GHz",
         Device(10, true),
         {{"expand_channel", "1"}},
         "not offered: only 2.4 GHz 11b/g/n at 40 MHz or Auto on a chosen channel has one",
         {}},
        {"the lower extension channel", Device(1, false), {{"expand_channel", "0"}}, "", {7}},
        {"the current channel and country keep the upper extension channel",
         Device(1, false),
         {{"channel", "6"}, {"country_code", "US"}, {"bandwidth", "1"}},
         "",
         {}},
        {"a RADIUS server that is no address",
         Device(1, false),
         {{"secure_mode", "6"}, {"wpa_radius_ip", "10.0.0"}},
         "takes an address a.b.c.d, not \"10.0.0\"",
         {}},
        {"an unknown network mode",
         Device(1, false),
         {{"network_mode", "3"}},
         "\"3\" is not offered; the device offers 1 (11b), 2 (11g), 0 (11b/g), 4 (11b/g/n)",
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Applied applied = Apply(c.record, c.fields);
        // Only the expected prefix is compared, so a refusal may carry more text after it.
        EXPECT_EQ(applied.refusal.substr(0, c.refusal.size()), c.refusal);
        if (!c.refusal.empty())
            continue;
        // An accepted case needs no refusal and a passing collect. The differing offsets then
        // decide wireless_changed.
        ASSERT_EQ(applied.refusal, "");
        ASSERT_FALSE(applied.failure) << applied.failure->messageKey;
        EXPECT_EQ(Differences(applied), c.differs);
        EXPECT_EQ(applied.area.wireless_changed, !c.differs.empty());
    }
}

TEST_F(WirelessFields, SsidChannelPowerAndWpa2KeyOnEachBand)
{
    struct Case
    {
        int apType;
        bool fiveGhz;
        const char* channel;
    };
    // One 2.4 GHz and two 5 GHz models, each given a channel its list offers.
    for (const Case c : {Case{1, false, "11"}, Case{10, true, "149"}, Case{14, true, "44"}})
    {
        SCOPED_TRACE(c.apType);
        ap_info_stu record = Device(c.apType, c.fiveGhz);
        // Security starts off, so the key is accepted only because secure_mode 3 is set first in
        // the same Apply.
        record.config.secure_mode = 0;
        const Applied applied = Apply(record, {{"ssid", "Ridge-PTP"},
                                               {"channel", c.channel},
                                               {"tx_power", "18"},
                                               {"secure_mode", "3"},
                                               {"wpapsk_key_value", "new-key-2024"}});
        ASSERT_EQ(applied.refusal, "");
        ASSERT_FALSE(applied.failure) << applied.failure->messageKey;
        const auto& p = applied.area.wireless;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[31]), p[63]), "Ridge-PTP");
        // Channel is at byte 6, power at byte 8, mode at byte 64, and the key text from 66 with
        // its length at 130.
        EXPECT_EQ(p[6], std::stoi(c.channel));
        EXPECT_EQ(p[8], 18);
        EXPECT_EQ(p[64], 3);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[66]), p[130]), "new-key-2024");
    }

    // A key the check refuses is the check's message at the collect.
    const Applied shortKey = Apply(Device(1, false), {{"wpapsk_key_value", "short"}});
    ASSERT_TRUE(shortKey.failure);
    EXPECT_EQ(shortKey.failure->messageKey, "Please enter a key for 8~63 ASCII characters or 8~64 HEX characters!");
}
