// The wireless tab without a widget: its lists for each model, band and country, how they follow the
// user's choices, what a work mode leaves open, and the security modes and their controls.
#include "requests/wireless_settings.h"

#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/wireless_record.h"
#include "requests/wireless_countries.h"

namespace
{

constexpr int kAustralia = 0, kCanada = 3, kChina = 4, kGermany = 10, kUnitedStates = 31;

// Builds the device a list is made for from its model, band and work mode. The default work mode 1
// leaves every control open for model 1 (see the work-mode table below).
wireless_device Radio(int apType, bool fiveGhz, int workMode = 1)
{
    // The braces fill wireless_device in member order, so this order must match the struct's.
    return {apType, fiveGhz, workMode};
}

// The items' texts joined by ",", and the selected one's text ("-" for none).
std::string Texts(const choice_list& list)
{
    // An empty list gives "", which is what the cases that expect no extension items compare
    // against.
    std::string texts;
    for (const choice_item& item : list.items)
        texts += (texts.empty() ? "" : ",") + item.text;
    return texts;
}

std::string SelectedText(const choice_list& list)
{
    // selected holds an index into items; .at throws std::out_of_range on a bad index, so a wrong
    // index fails the test instead of reading past the vector.
    return list.selected ? list.items.at(*list.selected).text : "-";
}

choice_list A1Channels()
{
    // Model 1 on 2.4 GHz in Australia at bandwidth code 1 (40 MHz) with channel 0 (Auto) and no
    // DFS. Only its highest channel is used, as the upper limit for Extension.
    return ChannelChoices(Radio(1, false), kAustralia, 1, 0, false);
}

choice_list Extension(int channel, int networkMode = 4, int bandwidth = 1)
{
    // The extension list is offered one 40 MHz step away: 4 below or 4 above the channel, within 1
    // and the highest channel. For channel 6 that gives 2 and 10, for 3 only 7 (3-4 is below 1),
    // and for 11 only 7 (15 is above A1's highest). With nullopt as the recorded extension, the
    // first item is selected.
    return ExtensionChannelChoices(false, networkMode, bandwidth, channel, HighestChannelOf(A1Channels()),
                                   std::nullopt);
}

// A whole device record with every byte zeroed first, so only the MAC and the wireless block set
// below are non-zero. The values that TheTabOpensWithTheRecordsValues reads back (United States,
// channel 6, WPA2-PSK) come from SetWirelessBlock.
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
    // Sets the C.UTF-8 locale before each test, so any locale-dependent text conversion in the
    // code under test runs the same on every machine.
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

} // namespace

// Each case builds one list through a lambda and checks both its texts and its selected text. Most
// rows show the selection rule: a value the list offers stays selected, while a missing one falls
// back to a fixed item that differs by list.
TEST_F(WirelessTab, ListsOfferWhatModelBandCountryAndBandwidthAllow)
{
    struct Case
    {
        const char* what;
        std::function<choice_list()> list;
        const char* texts;
        const char* selected;
    };
    // Auto and the Australian 5 GHz channels open at 20 MHz (36-48 and 149-165). Several models
    // and bandwidths share this list.
    const char* const kAu20 = "Auto,36,40,44,48,149,153,157,161,165";
    // Fallbacks seen in these cases: an unoffered channel selects the first item (Auto, or 1 when
    // there is no Auto), an unoffered network mode selects the third item, an unoffered bandwidth
    // selects the first, and an unoffered security mode selects nothing.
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
             // Model 12 in China at 40 MHz, with 1 to 13 and no Auto item.
             const choice_list channels = ChannelChoices(Radio(12, false), kChina, 1, 9, false);
             // HighestChannelOf must give 13 even though the list has no leading Auto, so 9 pairs
             // with 5 (code 0, below) and 13 (code 1, above). The lower one is selected because no
             // extension is recorded.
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
        // Labels any failure with the case's description, because the loop runs every case inside
        // one test.
        SCOPED_TRACE(c.what);
        const choice_list list = c.list();
        EXPECT_EQ(Texts(list), c.texts);
        EXPECT_EQ(SelectedText(list), c.selected);
    }
}

// Codes() gives each item's device code in display order, so the order on screen and the codes
// differ. In 2.4 GHz the modes 11b, 11g, 11b/g and 11b/g/n carry 1, 2, 0 and 4.
TEST_F(WirelessTab, ItemsCarryTheCodesTheDeviceGets)
{
    EXPECT_EQ(NetworkModeChoices(Radio(1, false), 0).Codes(), (std::vector<int>{1, 2, 0, 4}));
    EXPECT_EQ(NetworkModeChoices(Radio(13, true), 0).Codes(), (std::vector<int>{0, 1, 2}));
    // Auto, 10, 20, 30, 40, 50, 60 and 80 MHz carry 2, 4, 0, 5, 1, 6, 7 and 3. That is why
    // bandwidth 0 means 20 MHz and 3 means 80 MHz in the other tests.
    EXPECT_EQ(BandwidthChoices(Radio(10, true), 2, 0).Codes(), (std::vector<int>{2, 4, 0, 5, 1, 6, 7, 3}));
    // Extension codes: 0 is the channel 4 below and 1 is the channel 4 above. Channel 6 offers
    // both, 3 only the upper one (7) and 11 only the lower one (7).
    EXPECT_EQ(Extension(6).Codes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Extension(3).Codes(), (std::vector<int>{1}));
    EXPECT_EQ(Extension(11).Codes(), (std::vector<int>{0}));
    EXPECT_TRUE(Extension(6).enabled);
    // At 20 MHz (code 0) the extension list is empty and also disabled.
    EXPECT_FALSE(Extension(6, 4, 0).enabled);

    // "Auto" and the country names are language keys; channel numbers and mode texts are not.
    const choice_list channels = A1Channels();
    // Item 0 is "Auto", a language key; item 1 is a channel number shown as it is.
    EXPECT_TRUE(channels.items[0].translated);
    EXPECT_FALSE(channels.items[1].translated);
    EXPECT_EQ(CountryChoices(kUnitedStates).items[kUnitedStates].text, "United States");
    // Without a country, the first item is still a language key and no item is selected.
    EXPECT_TRUE(CountryChoices(std::nullopt).items[0].translated);
    EXPECT_FALSE(CountryChoices(std::nullopt).selected);
    // "None" is shown as it is, not looked up as a language key.
    EXPECT_FALSE(SecurityModeChoices(1, 0).items[0].translated);
    // The four WEP key items carry codes 1 to 4, so code 3 selects "Key 3" and 0 selects nothing.
    EXPECT_EQ(WepDefaultKeyChoices(3).Codes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SelectedText(WepDefaultKeyChoices(3)), "Key 3");
    EXPECT_EQ(SelectedText(WepDefaultKeyChoices(0)), "-");
}

TEST_F(WirelessTab, CountryTablesMatchTheDevicesCodeSlots)
{
    // 62 country-code slots on the device side against 42 countries that have channel lists; the
    // two tables must keep these sizes for the loops below.
    ASSERT_EQ(CountryCodeTable().size(), 62u);
    ASSERT_EQ(CountryTable().size(), 42u);
    int withoutCountry = 0;
    for (int slot = 0; slot < 62; ++slot)
        if (!CountryForCodeSlot(slot))
            ++withoutCountry;
    EXPECT_EQ(withoutCountry, 20); // NL, EE, SE, ... have a slot but no channel lists
    // Each country must map to a slot and back to itself. value_or(-1) turns a country without a
    // slot into -1, which cannot map back to it, so such a country fails here.
    for (int country = 0; country < 42; ++country)
        EXPECT_EQ(CountryForCodeSlot(CodeSlotForCountry(country).value_or(-1)), country) << country;
    EXPECT_EQ(CodeSlotForCountry(kUnitedStates), 1);
    EXPECT_EQ(CodeSlotForCountry(kTestCountry), 61);
    // 42 is one past the last country.
    EXPECT_FALSE(CodeSlotForCountry(42));
    EXPECT_EQ(CountryForCodeSlot(44), kAustralia);
    // Slots past the table (62, and 255 at the top of a byte) give no country rather than an
    // out-of-range read.
    EXPECT_FALSE(CountryForCodeSlot(62));
    EXPECT_FALSE(CountryForCodeSlot(255));
    // Code text is matched without regard to letter case, and three-letter codes are accepted too
    // ("AUT" is country 39).
    EXPECT_EQ(CountryForCodeText("us"), kUnitedStates);
    EXPECT_EQ(CountryForCodeText("AUT"), 39);
    EXPECT_FALSE(CountryForCodeText("NL"));
    // Entries may carry a trailing letter (36l, 40u) that is dropped, which is how the 40 MHz list
    // C1 is read into plain numbers.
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

    // The lists are built from the device and the input together, each selecting the input's
    // value.
    const wireless_choices choices = WirelessTabChoices(WirelessDeviceOf(device), input);
    EXPECT_EQ(SelectedText(choices.countries), "United States");
    EXPECT_EQ(SelectedText(choices.channels), "6");
    // expand_channel 1 is the upper extension, so channel 6 selects 10.
    EXPECT_EQ(SelectedText(choices.extension_channels), "10");
    EXPECT_EQ(SelectedText(choices.security_modes), "WPA2-PSK");

    // A country the table lacks (slot 7) selects none and keeps the channel.
    ap_info_stu elsewhere = Device();
    // Slot 7 is one of the 20 slots without a country.
    elsewhere.config.country_code = 7;
    const wireless_tab_input noCountry = WirelessTabInputFromRecord(elsewhere);
    EXPECT_FALSE(noCountry.country);
    EXPECT_EQ(noCountry.channel, 6);

    // A channel the country does not offer opens on the first item.
    ap_info_stu outside = Device(10, true);
    outside.config.channel = 52;
    // Channel 52 is not offered for model 10 in the record's country, so the input opens on
    // channel 0, the first item's code.
    EXPECT_EQ(WirelessTabInputFromRecord(outside).channel, 0);

    // The DFS box only for the DFS models.
    ap_info_stu dfs = Device(14, true);
    dfs.config.wl_dfs = 1;
    // wl_dfs 1 is kept for model 14 but dropped for model 10, so the box opens ticked only on a
    // DFS model.
    EXPECT_TRUE(WirelessTabInputFromRecord(dfs).dfs);
    ap_info_stu notDfs = Device(10, true);
    notDfs.config.wl_dfs = 1;
    EXPECT_FALSE(WirelessTabInputFromRecord(notDfs).dfs);
}

// Each Choose call changes the input and returns which lists to rebuild, as {bandwidths, channels,
// extension channels}. The calls below run in sequence on the same input, so each step starts from
// the previous step's state.
TEST_F(WirelessTab, ChoicesRefillTheListsThatDependOnThem)
{
    const wireless_device ap = Radio(1, false);
    wireless_tab_input input = WirelessTabInputFromRecord(Device());

    // Channel 6 is offered in China too: kept; the extension list starts again on its first item.
    EXPECT_EQ(ChooseCountry(ap, input, kChina), (wireless_refill{false, true, true}));
    EXPECT_EQ(input.channel, 6);
    // 6 in China still offers 2 and 10, but the extension resets to code 0.
    EXPECT_EQ(input.expand_channel, 0);

    // Channel 13 is not offered in the United States: the first item.
    ChooseChannel(ap, input, 13);
    // Channel 13 has only a lower partner (9), so the extension becomes code 0.
    EXPECT_EQ(input.expand_channel, 0);
    ChooseCountry(ap, input, kUnitedStates);
    EXPECT_EQ(input.channel, 0);
    // Channel 0 (Auto) has no extension list, so expand_channel is left empty.
    EXPECT_FALSE(input.expand_channel);

    // 11g offers 20 MHz only; the extension list empties.
    ChooseChannel(ap, input, 3);
    // Channel 3 has only the upper partner, 7, so the extension code is 1.
    EXPECT_EQ(input.expand_channel, 1);
    // Mode 2 is 11g: every list is rebuilt, the bandwidth drops to 0 (20 MHz), and the extension
    // empties because 20 MHz has none.
    EXPECT_EQ(ChooseNetworkMode(ap, input, 2), (wireless_refill{true, true, true}));
    EXPECT_EQ(input.bandwidth, 0);
    EXPECT_FALSE(input.expand_channel);

    // The DFS box refills the channels only.
    const wireless_device dfsModel = Radio(14, true);
    wireless_tab_input dfs = WirelessTabInputFromRecord(Device(14, true));
    // Ticking DFS first opens 100-144, so that 100 can be chosen.
    ChooseDfs(dfsModel, dfs, true);
    ChooseChannel(dfsModel, dfs, 100);
    EXPECT_EQ(ChooseDfs(dfsModel, dfs, false), (wireless_refill{false, true, false}));
    // Unticking DFS removes 100, so the channel falls back to 0.
    EXPECT_EQ(dfs.channel, 0);

    // WISP: the bandwidths follow the mode, the channels stay; Station: a bandwidth refills nothing.
    wireless_tab_input wisp = WirelessTabInputFromRecord(Device(10, true));
    // Work mode 6 keeps the channel list fixed, so a mode change rebuilds only the bandwidths.
    EXPECT_EQ(ChooseNetworkMode(Radio(10, true, 6), wisp, 2), (wireless_refill{true, false, false}));
    EXPECT_EQ(ChooseBandwidth(Radio(10, true, 6), wisp, 3), wireless_refill{});
    // After a bandwidth change in work mode 6 the channel is still the record's 36.
    EXPECT_EQ(wisp.channel, 36);
    EXPECT_EQ(ChooseBandwidth(Radio(10, true, 2), wisp, 1), wireless_refill{});
    // In work mode 1 the same bandwidth change rebuilds channels and extensions.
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
    // The table: model 1 in work mode 1 leaves everything open, modes 2 and 3 close every input,
    // and mode 6 keeps the inputs but not country and channels. Model 14 shows and enables its DFS
    // box in every work mode listed, and in mode 7 it keeps everything open.
    for (const Case c :
         {Case{1, 1, true, true, false}, Case{1, 2, false, false, false}, Case{1, 3, false, false, false},
          Case{1, 6, true, false, false}, Case{14, 2, false, false, true}, Case{14, 6, true, false, true},
          Case{14, 7, true, true, true}})
    {
        SCOPED_TRACE(std::to_string(c.apType) + " in work mode " + std::to_string(c.workMode));
        const wireless_enabling enabling = WirelessEnabling(Radio(c.apType, true, c.workMode));
        EXPECT_EQ(enabling.inputs, c.inputs);
        EXPECT_EQ(enabling.countryAndChannels, c.countryAndChannels);
        // The transmit power stays enabled in every work mode and for every model listed.
        EXPECT_TRUE(enabling.txPower);
        EXPECT_EQ(enabling.dfsShown, c.dfs);
        EXPECT_EQ(enabling.dfsEnabled, c.dfs);
    }
}

TEST_F(WirelessTab, EachModeShowsItsControlsAndKeepsTheOthersInput)
{
    // security_view is {PSK key, PSK interval, third PSK control, WEP controls, server controls}.
    // The field meanings follow from the modes: 3 and 4 are PSK, 1 is WEP, and 5 and 6 are WPA and
    // WPA2.
    wireless_security_input input = SecurityInputFromRecord(Device());
    const security_view psk{true, true, true, false, false};
    EXPECT_EQ(ShowSecurityForMode(0, input), security_view{});
    EXPECT_EQ(ShowSecurityForMode(1, input), (security_view{false, false, false, true, false}));
    EXPECT_EQ(ShowSecurityForMode(3, input), psk);
    EXPECT_EQ(ShowSecurityForMode(4, input), psk);
    EXPECT_EQ(ShowSecurityForMode(5, input), (security_view{false, false, false, false, true}));
    EXPECT_EQ(ShowSecurityForMode(6, input), (security_view{false, false, false, false, true}));
    // Mode 7 is past the last mode, and the result tests false.
    EXPECT_FALSE(ShowSecurityForMode(7, input));
    // Showing other modes' controls leaves the PSK key that was typed in place.
    EXPECT_EQ(input.psk_key, u"fieldpass123");

    // WPA-PSK has no TKIP-and-AES: AES takes its place; TKIP stays.
    input.psk_cipher = kCipherTkipAndAes;
    // Mode 2 is WPA-PSK: the third PSK control is hidden, and the TKIP-and-AES choice it cannot
    // offer becomes AES.
    EXPECT_EQ(ShowSecurityForMode(2, input), (security_view{true, true, false, false, false}));
    EXPECT_EQ(input.psk_cipher, kCipherAes);
    input.psk_cipher = kCipherTkip;
    ShowSecurityForMode(2, input);
    // A cipher WPA-PSK does offer is left as it is.
    EXPECT_EQ(input.psk_cipher, kCipherTkip);

    ap_info_stu mode2 = Device();
    mode2.config.secure_mode = 2;
    mode2.config.wpapsk_auth_type = 2;
    // Reading a record in mode 2 gives AES for auth type 2.
    EXPECT_EQ(SecurityInputFromRecord(mode2).psk_cipher, kCipherAes);
    mode2.config.wpapsk_auth_type = 9;
    mode2.config.secure_mode = 3;
    // An unknown auth type (9) leaves the cipher empty.
    EXPECT_FALSE(SecurityInputFromRecord(mode2).psk_cipher);
}
