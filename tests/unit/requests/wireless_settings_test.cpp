// The wireless tab without a widget: its lists for each model, band and country, how they follow the
// user's choices, the security modes, and the wireless request the collect builds.
#include "requests/wireless_settings.h"

#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/wireless_record.h"
#include "protocol/message_types.h"
#include "requests/send_plan.h"
#include "requests/wireless_countries.h"

namespace
{

constexpr int kAustralia = 0, kCanada = 3, kChina = 4, kGermany = 10, kUnitedStates = 31;

wireless_device Radio(int apType, bool fiveGhz, int workMode = 1)
{
    return {apType, fiveGhz, workMode};
}

// The items' texts joined by ",", and the selected one's text ("-" for none).
std::string Texts(const choice_list& list)
{
    std::string texts;
    for (const choice_item& item : list.items)
        texts += (texts.empty() ? "" : ",") + item.text;
    return texts;
}

std::string SelectedText(const choice_list& list)
{
    return list.selected ? list.items.at(*list.selected).text : "-";
}

choice_list A1Channels()
{
    return ChannelChoices(Radio(1, false), kAustralia, 1, 0, false);
}

choice_list Extension(int channel, int networkMode = 4, int bandwidth = 1)
{
    return ExtensionChannelChoices(false, networkMode, bandwidth, channel, HighestChannelOf(A1Channels()),
                                   std::nullopt);
}

ap_info_stu Device(int apType = 1, bool fiveGhz = false)
{
    ap_info_stu device;
    std::memset(&device, 0, sizeof(device));
    SetInfoMacText(device, "02:00:00:00:00:07");
    SetWirelessBlock(device, apType, fiveGhz);
    return device;
}

class WirelessTab : public testing::Test
{
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

} // namespace

TEST_F(WirelessTab, ListsOfferWhatModelBandCountryAndBandwidthAllow)
{
    struct Case
    {
        const char* what;
        std::function<choice_list()> list;
        const char* texts;
        const char* selected;
    };
    const char* const kAu20 = "Auto,36,40,44,48,149,153,157,161,165";
    const std::vector<Case> cases = {
        {"model 12 in China: 1 to 13 without Auto",
         [] { return ChannelChoices(Radio(12, false), kChina, 0, 0, false); }, "1,2,3,4,5,6,7,8,9,10,11,12,13", "1"},
        {"model 12 in Canada: Auto and 1 to 11", [] { return ChannelChoices(Radio(12, false), kCanada, 0, 11, false); },
         "Auto,1,2,3,4,5,6,7,8,9,10,11", "11"},
        {"model 10 in Australia at 20 MHz: B1 without 52-64 and 100-144",
         [] { return ChannelChoices(Radio(10, true), kAustralia, 0, 149, false); }, kAu20, "149"},
        {"model 10 is no DFS model: the box does not open 100-144",
         [] { return ChannelChoices(Radio(10, true), kAustralia, 0, 100, true); }, kAu20, "Auto"},
        {"model 10 in Australia at 40 MHz: C1 read without its letters",
         [] { return ChannelChoices(Radio(10, true), kAustralia, 1, 0, false); }, "Auto,36,40,44,48,149,153,157,161",
         "Auto"},
        {"model 10 at 10 MHz draws from the 20 MHz list",
         [] { return ChannelChoices(Radio(10, true), kAustralia, 4, 0, false); }, kAu20, "Auto"},
        {"model 14 in Australia (group 2) with DFS",
         [] { return ChannelChoices(Radio(14, true), kAustralia, 0, 116, true); },
         "Auto,36,40,44,48,100,104,108,112,116,132,136,140,149,153,157,161,165", "116"},
        {"model 14 in Australia without DFS", [] { return ChannelChoices(Radio(14, true), kAustralia, 0, 116, false); },
         kAu20, "Auto"},
        {"model 14 in Germany (group 0) at 80 MHz",
         [] { return ChannelChoices(Radio(14, true), kGermany, 3, 44, false); }, "Auto,36,40,44,48", "44"},
        {"model 14 in Germany at 80 MHz with DFS", [] { return ChannelChoices(Radio(14, true), kGermany, 3, 0, true); },
         "Auto,36,40,44,48,100,104,108,112,116", "Auto"},
        {"model 14 at Auto bandwidth takes the group's 20 MHz list",
         [] { return ChannelChoices(Radio(14, true), kGermany, 2, 0, false); }, "Auto,36,40,44,48", "Auto"},
        {"the Test country keeps 8, 52-64 and 100-144 for model 1",
         [] { return ChannelChoices(Radio(1, true), kTestCountry, 0, 8, false); },
         "Auto,8,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,165,179,181,"
         "188",
         "8"},
        {"the Test country without 8, 179, 181 and 188 for model 10",
         [] { return ChannelChoices(Radio(10, true), kTestCountry, 0, 8, false); },
         "Auto,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,165", "Auto"},
        {"no country: only the device's own channel",
         [] { return ChannelChoices(Radio(1, true), std::nullopt, 0, 52, false); }, "52", "52"},

        {"extension of channel 3: only 7", [] { return Extension(3); }, "7", "7"},
        {"extension of channel 6 in A1: 2 and 10", [] { return Extension(6); }, "2,10", "2"},
        {"extension of channel 11 in A1: only 7", [] { return Extension(11); }, "7", "7"},
        {"extension at Auto bandwidth is filled too", [] { return Extension(6, 4, 2); }, "2,10", "2"},
        {"no extension at 20 MHz", [] { return Extension(6, 4, 0); }, "", "-"},
        {"no extension for 11g", [] { return Extension(6, 2, 1); }, "", "-"},
        {"no extension on the Auto channel", [] { return Extension(0); }, "", "-"},
        {"the record's upper extension stays selected", [] { return ExtensionChannelChoices(false, 4, 1, 6, 13, 1); },
         "2,10", "10"},
        {"model 12's list has no Auto: channel 9 still pairs with 13",
         []
         {
             const choice_list channels = ChannelChoices(Radio(12, false), kChina, 1, 9, false);
             return ExtensionChannelChoices(false, 4, 1, 9, HighestChannelOf(channels), std::nullopt);
         },
         "5,13", "5"},

        {"2.4 GHz modes", [] { return NetworkModeChoices(Radio(1, false), 4); }, "11b,11g,11b/g,11b/g/n", "11b/g/n"},
        {"5 GHz modes of model 1", [] { return NetworkModeChoices(Radio(1, true), 3); }, "11a,11n,11a/n", "11n"},
        {"model 10 adds 11ac", [] { return NetworkModeChoices(Radio(10, true), 2); }, "11a,11n,11a/n,11ac", "11ac"},
        {"model 13 has 11ac instead of 11n; an unoffered mode selects the third item",
         [] { return NetworkModeChoices(Radio(13, true), 3); }, "11a,11a/n,11ac", "11ac"},

        {"2.4 GHz 11g: 20 MHz only", [] { return BandwidthChoices(Radio(1, false), 2, 1); }, "20MHz", "20MHz"},
        {"2.4 GHz 11b/g/n", [] { return BandwidthChoices(Radio(1, false), 4, 1); }, "Auto,20MHz,40MHz", "40MHz"},
        {"model 10 with 11ac", [] { return BandwidthChoices(Radio(10, true), 2, 3); },
         "Auto,10MHz,20MHz,30MHz,40MHz,50MHz,60MHz,80MHz", "80MHz"},
        {"model 10 with 11a/n: an unoffered bandwidth selects the first item",
         [] { return BandwidthChoices(Radio(10, true), 1, 3); }, "Auto,10MHz,20MHz,30MHz,40MHz", "Auto"},
        {"model 6", [] { return BandwidthChoices(Radio(6, true), 2, 5); }, "Auto,10MHz,20MHz,30MHz,40MHz", "30MHz"},
        {"model 13 with 11a", [] { return BandwidthChoices(Radio(13, true), 0, 0); }, "Auto,20MHz", "20MHz"},
        {"model 13 with 11a/n", [] { return BandwidthChoices(Radio(13, true), 1, 1); }, "Auto,20MHz,40MHz", "40MHz"},
        {"model 13 with 11ac", [] { return BandwidthChoices(Radio(13, true), 2, 3); }, "Auto,20MHz,40MHz,80MHz",
         "80MHz"},
        {"model 14 with 11ac", [] { return BandwidthChoices(Radio(14, true), 2, 3); }, "Auto,20MHz,40MHz,80MHz",
         "80MHz"},
        {"model 14 with 11a/n", [] { return BandwidthChoices(Radio(14, true), 1, 3); }, "Auto,20MHz,40MHz", "Auto"},
        {"model 1 on 5 GHz", [] { return BandwidthChoices(Radio(1, true), 2, 1); }, "Auto,20MHz,40MHz", "40MHz"},

        {"model 12 with WPA2-PSK: four modes", [] { return SecurityModeChoices(12, 3); },
         "None,WPA-PSK,WPA2-PSK,Mixed WPA/WPA2-PSK", "WPA2-PSK"},
        {"model 12 with WEP: nothing selected", [] { return SecurityModeChoices(12, 1); },
         "None,WPA-PSK,WPA2-PSK,Mixed WPA/WPA2-PSK", "-"},
        {"model 1 offers all seven", [] { return SecurityModeChoices(1, 6); },
         "None,WEP,WPA-PSK,WPA2-PSK,Mixed WPA/WPA2-PSK,WPA,WPA2", "WPA2"},
        {"a mode above 6 selects nothing", [] { return SecurityModeChoices(1, 7); },
         "None,WEP,WPA-PSK,WPA2-PSK,Mixed WPA/WPA2-PSK,WPA,WPA2", "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const choice_list list = c.list();
        EXPECT_EQ(Texts(list), c.texts);
        EXPECT_EQ(SelectedText(list), c.selected);
    }
}

TEST_F(WirelessTab, ItemsCarryTheCodesTheDeviceGets)
{
    EXPECT_EQ(NetworkModeChoices(Radio(1, false), 0).Codes(), (std::vector<int>{1, 2, 0, 4}));
    EXPECT_EQ(NetworkModeChoices(Radio(13, true), 0).Codes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(BandwidthChoices(Radio(10, true), 2, 0).Codes(), (std::vector<int>{2, 4, 0, 5, 1, 6, 7, 3}));
    EXPECT_EQ(Extension(6).Codes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Extension(3).Codes(), (std::vector<int>{1}));
    EXPECT_EQ(Extension(11).Codes(), (std::vector<int>{0}));
    EXPECT_TRUE(Extension(6).enabled);
    EXPECT_FALSE(Extension(6, 4, 0).enabled);

    // "Auto" and the country names are language keys; channel numbers and mode texts are not.
    const choice_list channels = A1Channels();
    EXPECT_TRUE(channels.items[0].translated);
    EXPECT_FALSE(channels.items[1].translated);
    EXPECT_EQ(CountryChoices(kUnitedStates).items[kUnitedStates].text, "United States");
    EXPECT_TRUE(CountryChoices(std::nullopt).items[0].translated);
    EXPECT_FALSE(CountryChoices(std::nullopt).selected);
    EXPECT_FALSE(SecurityModeChoices(1, 0).items[0].translated);
    EXPECT_EQ(WepDefaultKeyChoices(3).Codes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SelectedText(WepDefaultKeyChoices(3)), "Key 3");
    EXPECT_EQ(SelectedText(WepDefaultKeyChoices(0)), "-");
}

TEST_F(WirelessTab, CountryTablesMatchTheDevicesCodeSlots)
{
    ASSERT_EQ(CountryCodeTable().size(), 62u);
    ASSERT_EQ(CountryTable().size(), 42u);
    int withoutCountry = 0;
    for (int slot = 0; slot < 62; ++slot)
        if (!CountryForCodeSlot(slot))
            ++withoutCountry;
    EXPECT_EQ(withoutCountry, 20); // NL, EE, SE, ... have a slot but no channel lists
    for (int country = 0; country < 42; ++country)
        EXPECT_EQ(CountryForCodeSlot(CodeSlotForCountry(country).value_or(-1)), country) << country;
    EXPECT_EQ(CodeSlotForCountry(kUnitedStates), 1);
    EXPECT_EQ(CodeSlotForCountry(kTestCountry), 61);
    EXPECT_FALSE(CodeSlotForCountry(42));
    EXPECT_EQ(CountryForCodeSlot(44), kAustralia);
    EXPECT_FALSE(CountryForCodeSlot(62));
    EXPECT_FALSE(CountryForCodeSlot(255));
    EXPECT_EQ(CountryForCodeText("us"), kUnitedStates);
    EXPECT_EQ(CountryForCodeText("AUT"), 39);
    EXPECT_FALSE(CountryForCodeText("NL"));
    EXPECT_EQ(ReadChannelList("0,36l,40u,149"), (std::vector<int>{0, 36, 40, 149}));
}

TEST_F(WirelessTab, TheTabOpensWithTheRecordsValues)
{
    const ap_info_stu device = Device();
    const wireless_tab_input input = WirelessTabInputFromRecord(device);
    EXPECT_EQ(input.ssid, u"Orchard-Link");
    EXPECT_EQ(input.country, kUnitedStates);
    EXPECT_EQ(input.network_mode, 4);
    EXPECT_EQ(input.bandwidth, 1);
    EXPECT_EQ(input.channel, 6);
    EXPECT_EQ(input.expand_channel, 1);
    EXPECT_EQ(input.tx_power, u"20");
    EXPECT_EQ(input.security.mode, 3);
    EXPECT_EQ(input.security.psk_key, u"fieldpass123");
    EXPECT_EQ(input.security.psk_interval, u"3600");
    EXPECT_EQ(input.security.wep_default_key, 3);
    EXPECT_EQ(input.security.wep_keys[2].text, u"0123456789");
    EXPECT_EQ(input.security.radius_server, "10.0.0.5");
    EXPECT_EQ(input.security.radius_port, u"1812");

    const wireless_choices choices = WirelessTabChoices(WirelessDeviceOf(device), input);
    EXPECT_EQ(SelectedText(choices.countries), "United States");
    EXPECT_EQ(SelectedText(choices.channels), "6");
    EXPECT_EQ(SelectedText(choices.extension_channels), "10");
    EXPECT_EQ(SelectedText(choices.security_modes), "WPA2-PSK");

    // A country the table lacks (slot 7) selects none and keeps the channel.
    ap_info_stu elsewhere = Device();
    elsewhere.config.country_code = 7;
    const wireless_tab_input noCountry = WirelessTabInputFromRecord(elsewhere);
    EXPECT_FALSE(noCountry.country);
    EXPECT_EQ(noCountry.channel, 6);

    // A channel the country does not offer opens on the first item.
    ap_info_stu outside = Device(10, true);
    outside.config.channel = 52;
    EXPECT_EQ(WirelessTabInputFromRecord(outside).channel, 0);

    // The DFS box only for the DFS models.
    ap_info_stu dfs = Device(14, true);
    dfs.config.wl_dfs = 1;
    EXPECT_TRUE(WirelessTabInputFromRecord(dfs).dfs);
    ap_info_stu notDfs = Device(10, true);
    notDfs.config.wl_dfs = 1;
    EXPECT_FALSE(WirelessTabInputFromRecord(notDfs).dfs);
}

TEST_F(WirelessTab, ChoicesRefillTheListsThatDependOnThem)
{
    const wireless_device ap = Radio(1, false);
    wireless_tab_input input = WirelessTabInputFromRecord(Device());

    // Channel 6 is offered in China too: kept; the extension list starts again on its first item.
    EXPECT_EQ(ChooseCountry(ap, input, kChina), (wireless_refill{false, true, true}));
    EXPECT_EQ(input.channel, 6);
    EXPECT_EQ(input.expand_channel, 0);

    // Channel 13 is not offered in the United States: the first item.
    ChooseChannel(ap, input, 13);
    EXPECT_EQ(input.expand_channel, 0);
    ChooseCountry(ap, input, kUnitedStates);
    EXPECT_EQ(input.channel, 0);
    EXPECT_FALSE(input.expand_channel);

    // 11g offers 20 MHz only; the extension list empties.
    ChooseChannel(ap, input, 3);
    EXPECT_EQ(input.expand_channel, 1);
    EXPECT_EQ(ChooseNetworkMode(ap, input, 2), (wireless_refill{true, true, true}));
    EXPECT_EQ(input.bandwidth, 0);
    EXPECT_FALSE(input.expand_channel);

    // The DFS box refills the channels only.
    const wireless_device dfsModel = Radio(14, true);
    wireless_tab_input dfs = WirelessTabInputFromRecord(Device(14, true));
    ChooseDfs(dfsModel, dfs, true);
    ChooseChannel(dfsModel, dfs, 100);
    EXPECT_EQ(ChooseDfs(dfsModel, dfs, false), (wireless_refill{false, true, false}));
    EXPECT_EQ(dfs.channel, 0);

    // WISP: the bandwidths follow the mode, the channels stay; Station: a bandwidth refills nothing.
    wireless_tab_input wisp = WirelessTabInputFromRecord(Device(10, true));
    EXPECT_EQ(ChooseNetworkMode(Radio(10, true, 6), wisp, 2), (wireless_refill{true, false, false}));
    EXPECT_EQ(ChooseBandwidth(Radio(10, true, 6), wisp, 3), wireless_refill{});
    EXPECT_EQ(wisp.channel, 36);
    EXPECT_EQ(ChooseBandwidth(Radio(10, true, 2), wisp, 1), wireless_refill{});
    EXPECT_EQ(ChooseBandwidth(Radio(10, true, 1), wisp, 3), (wireless_refill{false, true, true}));
}

TEST_F(WirelessTab, WorkModesDisableAllButThePowerAndTheDfsBox)
{
    struct Case
    {
        int apType;
        int workMode;
        bool inputs;
        bool countryAndChannels;
        bool dfs;
    };
    for (const Case c :
         {Case{1, 1, true, true, false}, Case{1, 2, false, false, false}, Case{1, 3, false, false, false},
          Case{1, 6, true, false, false}, Case{14, 2, false, false, true}, Case{14, 6, true, false, true},
          Case{14, 7, true, true, true}})
    {
        SCOPED_TRACE(std::to_string(c.apType) + " in work mode " + std::to_string(c.workMode));
        const wireless_enabling enabling = WirelessEnabling(Radio(c.apType, true, c.workMode));
        EXPECT_EQ(enabling.inputs, c.inputs);
        EXPECT_EQ(enabling.countryAndChannels, c.countryAndChannels);
        EXPECT_TRUE(enabling.txPower);
        EXPECT_EQ(enabling.dfsShown, c.dfs);
        EXPECT_EQ(enabling.dfsEnabled, c.dfs);
    }
}

TEST_F(WirelessTab, EachModeShowsItsControlsAndKeepsTheOthersInput)
{
    wireless_security_input input = SecurityInputFromRecord(Device());
    const security_view psk{true, true, true, false, false};
    EXPECT_EQ(ShowSecurityForMode(0, input), security_view{});
    EXPECT_EQ(ShowSecurityForMode(1, input), (security_view{false, false, false, true, false}));
    EXPECT_EQ(ShowSecurityForMode(3, input), psk);
    EXPECT_EQ(ShowSecurityForMode(4, input), psk);
    EXPECT_EQ(ShowSecurityForMode(5, input), (security_view{false, false, false, false, true}));
    EXPECT_EQ(ShowSecurityForMode(6, input), (security_view{false, false, false, false, true}));
    EXPECT_FALSE(ShowSecurityForMode(7, input));
    EXPECT_EQ(input.psk_key, u"fieldpass123");

    // WPA-PSK has no TKIP-and-AES: AES takes its place; TKIP stays.
    input.psk_cipher = kCipherTkipAndAes;
    EXPECT_EQ(ShowSecurityForMode(2, input), (security_view{true, true, false, false, false}));
    EXPECT_EQ(input.psk_cipher, kCipherAes);
    input.psk_cipher = kCipherTkip;
    ShowSecurityForMode(2, input);
    EXPECT_EQ(input.psk_cipher, kCipherTkip);

    ap_info_stu mode2 = Device();
    mode2.config.secure_mode = 2;
    mode2.config.wpapsk_auth_type = 2;
    EXPECT_EQ(SecurityInputFromRecord(mode2).psk_cipher, kCipherAes);
    mode2.config.wpapsk_auth_type = 9;
    mode2.config.secure_mode = 3;
    EXPECT_FALSE(SecurityInputFromRecord(mode2).psk_cipher);
}

namespace
{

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
    Collected collected{std::nullopt, {}, record};
    collected.failure = CollectWirelessTab(record, input, collected.area);
    return collected;
}

// The payload offsets where the payload differs from the record's wireless block.
std::vector<size_t> Differences(const Collected& collected)
{
    const std::span<const uint8_t> block = ConfigBlockBytes(collected.record.config, kConfigWirelessBlock);
    std::vector<size_t> offsets;
    for (size_t i = 0; i < block.size(); ++i)
        if (block[i] != collected.area.wireless[i])
            offsets.push_back(i);
    return offsets;
}

} // namespace

TEST_F(WirelessTab, CollectChecksAndBuildsThePayload)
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
        EXPECT_EQ(collected.failure ? collected.failure->messageKey : "", c.failure);
        if (collected.failure)
        {
            EXPECT_FALSE(collected.area.wireless_changed);
            continue;
        }
        EXPECT_EQ(Differences(collected), c.differs);
        EXPECT_EQ(collected.area.wireless_changed, !c.differs.empty());
    }
}

TEST_F(WirelessTab, PayloadFieldsHoldTheTabsValues)
{
    const Collected wpa = Collect(Device(),
                                  [](auto& in)
                                  {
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
    EXPECT_EQ(w[137 + 28 * 3], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&w[138 + 28 * 3]), 26), "0123456789abcdef0123456789");
    EXPECT_EQ(w[164 + 28 * 3], 26);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&w[138]), 5), "abcde");

    // 5 GHz keeps the record's expand_channel whatever the lists say.
    ap_info_stu fiveGhz = Device(10, true);
    fiveGhz.config.expand_channel = 7;
    const Collected high = Collect(fiveGhz, [](auto& in) { ChooseBandwidth(Radio(10, true), in, 1); });
    EXPECT_EQ(high.area.wireless[7], 7);
    EXPECT_EQ(high.area.wireless[5], 1);
}

TEST_F(WirelessTab, AModeTheModelLacksKeepsTheRecordsModeAndFields)
{
    // Model 12 offers no WEP: the list selects nothing, nothing is checked or written.
    ap_info_stu record = Device(12, false);
    record.config.secure_mode = 1;
    record.config.wep_key_value2.Assign("bad");
    const Collected untouched = Collect(record, [](auto&) {});
    ASSERT_FALSE(untouched.failure);
    EXPECT_FALSE(untouched.area.wireless_changed);
    EXPECT_EQ(untouched.area.wireless[64], 1);

    const Collected renamed = Collect(record, [](auto& in) { in.ssid = u"Orchard-Link2"; });
    ASSERT_FALSE(renamed.failure);
    EXPECT_EQ(Differences(renamed), (std::vector<size_t>{31 + 12, 63}));

    // Choosing an offered mode writes it.
    const Collected chosen = Collect(record, [](auto& in) { in.security.mode = 3; });
    ASSERT_FALSE(chosen.failure);
    EXPECT_EQ(chosen.area.wireless[64], 3);
}

TEST_F(WirelessTab, DfsModelsSendTheBoxInTheExtension)
{
    ap_info_stu record = Device(14, true);
    const Collected same = Collect(record, [](auto&) {});
    EXPECT_FALSE(same.area.wireless_changed);
    EXPECT_EQ(same.area.wireless_extension, (std::array<uint8_t, 14>{}));

    const Collected checked = Collect(record, [](auto& in) { ChooseDfs(Radio(14, true), in, true); });
    ASSERT_FALSE(checked.failure);
    EXPECT_TRUE(Differences(checked).empty());
    EXPECT_TRUE(checked.area.wireless_changed);
    EXPECT_EQ(checked.area.wireless_extension[kWirelessExtensionDfsByte], 1);
    const std::vector<plan_request> plan = BuildSendPlan(checked.area, 14);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].msg_type, kMsgWirelessSet);
    ASSERT_EQ(plan[0].payload.size(), 342u);
    EXPECT_EQ(plan[0].payload[328 + 12], 1);

    // Other models send no extension, whatever their record's wl_dfs.
    ap_info_stu other = Device(10, true);
    other.config.wl_dfs = 1;
    const Collected otherSave = Collect(other, [](auto& in) { in.dfs = true; });
    EXPECT_FALSE(otherSave.area.wireless_changed);
    EXPECT_EQ(otherSave.area.wireless_extension, (std::array<uint8_t, 14>{}));
}

TEST_F(WirelessTab, TheSenderSendsAChineseSsidAsUtf8)
{
    const Collected collected = Collect(Device(), [](auto& in) { in.ssid = u"\u6C34\u5382"; });
    ASSERT_FALSE(collected.failure);
    const std::vector<plan_request> plan = BuildSendPlan(collected.area, 1);
    ASSERT_EQ(plan.size(), 1u);
    ASSERT_EQ(plan[0].payload.size(), 328u);
    EXPECT_EQ(plan[0].payload[63], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&plan[0].payload[31]), 6), "\xE6\xB0\xB4\xE5\x8E\x82");
    EXPECT_EQ(plan[0].payload[31 + 6], 0);
}
