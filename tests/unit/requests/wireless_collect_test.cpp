// The wireless tab's collect without a widget: its checks in order, the payload it builds from the
// record and the tab, the DFS extension, the changed flag, and what the sender makes of it.
#include <array>
#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/wireless_record.h"
#include "protocol/message_types.h"
#include "requests/send_plan.h"
#include "requests/wireless_settings.h"

namespace
{

// Country value handed to ChooseCountry in the China case; choosing it changes payload bytes 3 and
// 7.
constexpr int kChina = 4;

// Builds the device description that the Choose helpers take, with work mode 1 unless another is
// given.
wireless_device Radio(int apType, bool fiveGhz, int workMode = 1)
{
    return {apType, fiveGhz, workMode};
}

ap_info_stu Device(int apType = 1, bool fiveGhz = false)
{
    ap_info_stu device;
    // Zeroes the record before SetWirelessBlock fills the model's wireless settings. The cases
    // expect a 12-byte SSID starting "Orchard", the WPA2 key "fieldpass123" and "abcde" as the
    // first WEP key.
    std::memset(&device, 0, sizeof(device));
    SetInfoMacText(device, "02:00:00:00:00:07");
    SetWirelessBlock(device, apType, fiveGhz);
    return device;
}

class WirelessCollect : public testing::Test
{
protected:
    // Sets a UTF-8 C locale before each test, so any locale-dependent character conversion yields
    // the UTF-8 bytes the SSID checks expect.
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

} // namespace

namespace
{

// Keeps a copy of the record beside the result so Differences can compare against the block the
// payload was built from.
struct Collected
{
    ValidationResult failure;
    config_send_area area;
    ap_info_stu record;
};

template <typename Edit>
Collected Collect(ap_info_stu record, Edit edit)
{
    wireless_tab_input input = WirelessTabInputFromRecord(record);
    edit(input);
    // The failure starts empty and the area default-built. The record is stored before the collect
    // runs.
    Collected collected{std::nullopt, {}, record};
    collected.failure = CollectWirelessTab(record, input, collected.area);
    return collected;
}

// The payload offsets where the payload differs from the record's wireless block.
std::vector<size_t> Differences(const Collected& collected)
{
    // Compares byte by byte over the record's block length, so an empty result means the payload
    // repeats the record's block exactly.
    const std::span<const uint8_t> block = ConfigBlockBytes(collected.record.config, kConfigWirelessBlock);
    std::vector<size_t> offsets;
    for (size_t i = 0; i < block.size(); ++i)
        if (block[i] != collected.area.wireless[i])
            offsets.push_back(i);
    return offsets;
}

} // namespace

TEST_F(WirelessCollect, CollectChecksAndBuildsThePayload)
{
    struct Case
    {
        const char* what;
        std::function<void(ap_info_stu&)> record;
        std::function<void(wireless_tab_input&)> edit;
        std::string failure;         // the message key, or "" when the collect passes
        std::vector<size_t> differs; // payload offsets that differ from the record's block
    };
    const auto none = [](auto&) {};
    // Offsets as the cases use them: 0 rf_count, 3 country slot, 5 bandwidth, 6 channel, 7
    // expand_channel, 8 power, 22 ssid_rf_type, 24 hide, 31 SSID with its length at 63, 64
    // secure_mode, 65 PSK cipher, 66 PSK key with its length at 130, 254 RADIUS port, 326
    // ssid_count. Writing "Orchard" over the 12-byte SSID zeroes only bytes 38 to 42 and changes
    // length byte 63.
    const std::vector<Case> cases = {
        {"nothing changed: nothing differs", none, none, "", {}},
        {"the SSID alone",
         none,
         [](auto& in) { in.ssid = u"Orchard"; },
         "",
         {31 + 7, 31 + 8, 31 + 9, 31 + 10, 31 + 11, 63}},
        {"rf_count 0 in the record is sent as 1", [](auto& r) { r.config.rf_count = 0; }, none, "", {0}},
        {"ssid_count 0 in the record is sent as 1", [](auto& r) { r.config.ssid_count = 0; }, none, "", {326}},
        {"ssid_rf_type follows rf_type", [](auto& r) { r.config.ssid_rf_type = 1; }, none, "", {22}},
        {"Auto bandwidth on 2.4 GHz sends expand_channel 2",
         none,
         [](auto& in) { ChooseBandwidth(Radio(1, false), in, 2); },
         "",
         {5, 7}},
        {"20 MHz on 2.4 GHz sends expand_channel 2",
         none,
         [](auto& in) { ChooseBandwidth(Radio(1, false), in, 0); },
         "",
         {5, 7}},
        {"the lower extension channel", none, [](auto& in) { in.expand_channel = 0; }, "", {7}},
        {"WPA-PSK with TKIP-and-AES in the record writes AES",
         [](auto& r)
         {
             // The record holds WPA-PSK with cipher 2, so the collect changes only byte 65.
             r.config.secure_mode = 2;
             r.config.wpapsk_auth_type = 2;
         },
         none,
         "",
         {65}},
        {"WEP with default key 3 writes it again", [](auto& r) { r.config.secure_mode = 1; }, none, "", {}},
        {"None writes only secure_mode", none, [](auto& in) { in.security.mode = 0; }, "", {64}},
        {"None leaves a bad key unchecked",
         none,
         [](auto& in)
         {
             // With mode None, the key is not checked, so a 5-character key passes and only byte
             // 64 changes.
             in.security.mode = 0;
             in.security.psk_key = u"short";
         },
         "",
         {64}},
        {"a new WPA2 key", none, [](auto& in) { in.security.psk_key = u"fieldpass1234"; }, "", {66 + 12, 130}},
        {"WPA2 with the RADIUS port typed: its field",
         none,
         [](auto& in)
         {
             in.security.mode = 6;
             in.security.radius_port = u"1813";
         },
         "",
         {64, 254}},
        {"an empty RADIUS port fails",
         none,
         [](auto& in)
         {
             in.security.mode = 5;
             in.security.radius_port = u"";
         },
         "Please specify a valid RADIUS Port!",
         {}},
        {"a WEP key of 4 characters fails",
         none,
         [](auto& in)
         {
             in.security.mode = 1;
             in.security.wep_keys[0].text = u"abcd";
         },
         "WEP key is invalid! Please enter 5 or 13 ASCII characters!",
         {}},
        {"an empty SSID fails before a bad power",
         none,
         [](auto& in)
         {
             // The SSID is checked before the power, and the power before the key, so only the
             // first failure is reported.
             in.ssid = u"";
             in.tx_power = u"99";
         },
         "The ssid can not be empty!",
         {}},
        {"power above the device's maximum",
         none,
         [](auto& in) { in.tx_power = u"28"; },
         "Power value range:%d-%d",
         {}},
        {"power before the key",
         none,
         [](auto& in)
         {
             in.tx_power = u"";
             in.security.psk_key = u"short";
         },
         "Power value range:%d-%d",
         {}},
        {"a short WPA2 key",
         none,
         [](auto& in) { in.security.psk_key = u"short"; },
         "Please enter a key for 8~63 ASCII characters or 8~64 HEX characters!",
         {}},
        {"a Station changes its power only",
         [](auto& r) { r.config.work_mode = 2; },
         [](auto& in) { in.tx_power = u"27"; },
         "",
         {8}},
        {"the hide box", none, [](auto& in) { in.ssid_hide = true; }, "", {24}},
        {"China keeps the channel and writes its slot",
         none,
         [](auto& in) { ChooseCountry(Radio(1, false), in, kChina); },
         "",
         {3, 7}},
        {"a country the table lacks keeps its slot and channel",
         [](auto& r) { r.config.country_code = 7; },
         none,
         "",
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ap_info_stu record = Device();
        c.record(record);
        const Collected collected = Collect(record, c.edit);
        // Only the message key is compared, not the subject.
        EXPECT_EQ(collected.failure ? collected.failure->messageKey : "", c.failure);
        if (collected.failure)
        {
            // A failed collect leaves the tab unmarked, and its payload is not examined.
            EXPECT_FALSE(collected.area.wireless_changed);
            continue;
        }
        EXPECT_EQ(Differences(collected), c.differs);
        // The tab is marked changed exactly when some payload byte differs from the record's
        // block.
        EXPECT_EQ(collected.area.wireless_changed, !c.differs.empty());
    }
}

TEST_F(WirelessCollect, PayloadFieldsHoldTheTabsValues)
{
    const Collected wpa = Collect(Device(),
                                  [](auto& in)
                                  {
                                      // Two CJK characters at three UTF-8 bytes each, plus "-AP",
                                      // make the 9 in length byte 63.
                                      in.ssid = u"\u5317\u533A-AP"; // 9 bytes in UTF-8
                                      in.security.mode = 5;
                                      in.security.radius_cipher = 1;
                                      in.security.radius_server = "192.168.7.9";
                                      in.security.radius_port = u"1645";
                                      in.security.radius_key = u"s3cret";
                                      in.security.radius_interval = u"86400";
                                  });
    ASSERT_FALSE(wpa.failure);
    const auto& p = wpa.area.wireless;
    EXPECT_EQ(p[63], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[31]), 9), "\xE5\x8C\x97\xE5\x8C\xBA-AP");
    EXPECT_EQ(p[64], 5);
    EXPECT_EQ((std::vector<uint8_t>(&p[250], &p[257])), (std::vector<uint8_t>{192, 168, 7, 9, 0x6d, 0x06, 1}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[257]), 6), "s3cret");
    // The RADIUS key length 6 is at 321, and the interval 86400 = 0x00015180 is little-endian in
    // 322 to 325.
    EXPECT_EQ(p[321], 6);
    EXPECT_EQ((std::vector<uint8_t>(&p[322], &p[326])), (std::vector<uint8_t>{0x80, 0x51, 0x01, 0x00}));
    // The pre-shared key's fields keep the record's values.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[66]), 12), "fieldpass123");

    const Collected wep = Collect(Device(),
                                  [](auto& in)
                                  {
                                      in.security.mode = 1;
                                      in.security.wep_auth = 0;
                                      in.security.wep_default_key = 4;
                                      in.security.wep_keys[3] = {u"0123456789abcdef0123456789", 1};
                                  });
    ASSERT_FALSE(wep.failure);
    const auto& w = wep.area.wireless;
    EXPECT_EQ(w[135], 0);
    EXPECT_EQ(w[136], 4);
    // WEP key slots are 28 bytes each from offset 137: a type byte, the text from +1 and the
    // length at +27. Slot 3 has its type at 221, its text from 222 and its length 26 at 248.
    EXPECT_EQ(w[137 + 28 * 3], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&w[138 + 28 * 3]), 26), "0123456789abcdef0123456789");
    EXPECT_EQ(w[164 + 28 * 3], 26);
    // Slot 0 keeps the record's "abcde".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&w[138]), 5), "abcde");

    // 5 GHz keeps the record's expand_channel whatever the lists say.
    ap_info_stu fiveGhz = Device(10, true);
    fiveGhz.config.expand_channel = 7;
    const Collected high = Collect(fiveGhz, [](auto& in) { ChooseBandwidth(Radio(10, true), in, 1); });
    // On 5 GHz the 40 MHz choice writes bandwidth byte 5, while byte 7 keeps the record's 7.
    EXPECT_EQ(high.area.wireless[7], 7);
    EXPECT_EQ(high.area.wireless[5], 1);
}

TEST_F(WirelessCollect, AModeTheModelLacksKeepsTheRecordsModeAndFields)
{
    // Model 12 offers no WEP: the list selects nothing, nothing is checked or written.
    ap_info_stu record = Device(12, false);
    // The record is put in WEP with a 3-character second key. Model 12's list lacks WEP, so both
    // stay as they are and neither is checked.
    record.config.secure_mode = 1;
    record.config.wep_key_value2.Assign("bad");
    const Collected untouched = Collect(record, [](auto&) {});
    ASSERT_FALSE(untouched.failure);
    EXPECT_FALSE(untouched.area.wireless_changed);
    EXPECT_EQ(untouched.area.wireless[64], 1);

    const Collected renamed = Collect(record, [](auto& in) { in.ssid = u"Orchard-Link2"; });
    ASSERT_FALSE(renamed.failure);
    // "Orchard-Link2" is one byte longer than the record's 12-byte SSID, so only byte 43 and the
    // length byte change.
    EXPECT_EQ(Differences(renamed), (std::vector<size_t>{31 + 12, 63}));

    // Choosing an offered mode writes it.
    const Collected chosen = Collect(record, [](auto& in) { in.security.mode = 3; });
    ASSERT_FALSE(chosen.failure);
    EXPECT_EQ(chosen.area.wireless[64], 3);
}

TEST_F(WirelessCollect, DfsModelsSendTheBoxInTheExtension)
{
    ap_info_stu record = Device(14, true);
    const Collected same = Collect(record, [](auto&) {});
    EXPECT_FALSE(same.area.wireless_changed);
    EXPECT_EQ(same.area.wireless_extension, (std::array<uint8_t, 14>{}));

    const Collected checked = Collect(record, [](auto& in) { ChooseDfs(Radio(14, true), in, true); });
    ASSERT_FALSE(checked.failure);
    // Checking the box changes no block byte, yet the tab is marked changed through the extension.
    EXPECT_TRUE(Differences(checked).empty());
    EXPECT_TRUE(checked.area.wireless_changed);
    EXPECT_EQ(checked.area.wireless_extension[kWirelessExtensionDfsByte], 1);
    const std::vector<plan_request> plan = BuildSendPlan(checked.area, 14);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].msg_type, kMsgWirelessSet);
    // The 328 block bytes are followed by the 14-byte extension, so the extension's byte 12 lands
    // at payload offset 340.
    ASSERT_EQ(plan[0].payload.size(), 342u);
    EXPECT_EQ(plan[0].payload[328 + 12], 1);

    // Other models send no extension, whatever their record's wl_dfs.
    ap_info_stu other = Device(10, true);
    other.config.wl_dfs = 1;
    // Model 10 ignores both the DFS box and its record's wl_dfs: the extension stays zero and
    // nothing is marked changed.
    const Collected otherSave = Collect(other, [](auto& in) { in.dfs = true; });
    EXPECT_FALSE(otherSave.area.wireless_changed);
    EXPECT_EQ(otherSave.area.wireless_extension, (std::array<uint8_t, 14>{}));
}

TEST_F(WirelessCollect, TheSenderSendsAChineseSsidAsUtf8)
{
    // Two CJK characters encode to 6 UTF-8 bytes. Model 1's request is the 328-byte block alone,
    // with a zero byte after the SSID.
    const Collected collected = Collect(Device(), [](auto& in) { in.ssid = u"\u6C34\u5382"; });
    ASSERT_FALSE(collected.failure);
    const std::vector<plan_request> plan = BuildSendPlan(collected.area, 1);
    ASSERT_EQ(plan.size(), 1u);
    ASSERT_EQ(plan[0].payload.size(), 328u);
    EXPECT_EQ(plan[0].payload[63], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&plan[0].payload[31]), 6), "\xE6\xB0\xB4\xE5\x8E\x82");
    EXPECT_EQ(plan[0].payload[31 + 6], 0);
}
