// The bridge wizard without a widget: the security its survey code preselects, its lists beside the
// wireless tab's, the checks of its security and IP pages, and the 328 bytes of the bridge request.
#include "requests/bridge_settings.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/wireless_record.h"
#include "protocol/address_text.h"
#include "requests/wireless_countries.h"
#include "support/text_convert.h"

namespace
{

// Slots passed to CountryForCodeSlot; the tests dereference the result, so both slots must resolve
// to a country.
constexpr int kTestCountrySlot = 61;
constexpr int kAustraliaSlot = 44;

ap_info_stu Station(int apType = 1, bool fiveGhz = false)
{
    ap_info_stu device;
    std::memset(&device, 0, sizeof(device));
    SetInfoMacText(device, "02:00:00:00:00:07");
    SetWirelessBlock(device, apType, fiveGhz);
    const Ipv4Bytes ip = IpTextToBytes("10.0.0.7");
    std::copy(ip.begin(), ip.end(), device.config.ip);
    const Ipv4Bytes mask = IpTextToBytes("255.255.255.0");
    std::copy(mask.begin(), mask.end(), device.config.ip_mask);
    return device;
}

// The survey code is stored as secure_mode, and memset leaves every field not set here zero.
config_otherwl_basic AccessPoint(int secureMode, int channel = 6, int bandwidth = 0, const std::string& ssid = "Ridge")
{
    config_otherwl_basic ap;
    std::memset(&ap, 0, sizeof(ap));
    const uint8_t mac[] = {0x0a, 0x5e, 0, 0, 0, 0x21};
    std::memcpy(ap.mac, mac, 6);
    ap.signal = -61;
    ap.channel = static_cast<uint8_t>(channel);
    ap.secure_mode = static_cast<uint8_t>(secureMode);
    ap.ssid.Assign(ssid);
    ap.bandwidth = static_cast<uint8_t>(bandwidth);
    return ap;
}

// The input is taken by value and updated in place by OpenBridgeSecurity, so the caller's copy
// stays as it was; the default starts from the wizard's initial input.
bridge_security_input Opened(const ap_info_stu& device, const config_otherwl_basic& ap,
                             bridge_security_input input = InitialBridgeSecurityInput())
{
    OpenBridgeSecurity(BridgeDeviceOf(device), ap, input);
    return input;
}

// Joins item texts with commas so whole lists compare as one string.
std::string Texts(const choice_list& list)
{
    std::string texts;
    for (const choice_item& item : list.items)
        texts += (texts.empty() ? "" : ",") + item.text;
    return texts;
}

std::vector<int> Codes(const choice_list& list)
{
    return list.Codes();
}

std::string MessageOf(const ValidationResult& result)
{
    return result ? result->messageKey : "";
}

std::vector<std::string> StoredIps()
{
    return {"10.0.0.7", "10.0.0.8"};
}

} // namespace

// Codes 2, 3 and 10 map to mode 2, codes 4 to 6 to mode 3, codes 7 to 9 to mode 4, and anything
// else to None. Within a mode the code picks AES, TKIP or both. Both ciphers are enabled only in
// modes 3 and 4.
TEST(BridgeSecurityPreselection, EverySurveyCodeSelectsItsModeAndCipher)
{
    struct row
    {
        int surveyCode;
        int mode; // the item selected, by code
        int cipher;
        bool wepShown;
        bool bothCiphersEnabled;
    };
    // The cipher a code leaves alone stays TKIP, as it was ticked before.
    const row rows[] = {
        {0, 0, kCipherTkip, false, false}, {2, 2, kCipherAes, false, false},   {3, 2, kCipherTkip, false, false},
        {4, 3, kCipherAes, false, true},   {5, 3, kCipherTkip, false, true},   {6, 3, kCipherTkipAndAes, false, true},
        {7, 4, kCipherAes, false, true},   {8, 4, kCipherTkip, false, true},   {9, 4, kCipherTkipAndAes, false, true},
        {10, 2, kCipherAes, false, false}, {11, 0, kCipherTkip, false, false}, {255, 0, kCipherTkip, false, false},
    };
    // Model 14 lists "WEP" second, so item indices shift there, yet each code must still select
    // the same mode by code.
    for (int apType : {1, 14})
        for (const row& expected : rows)
        {
            SCOPED_TRACE("model " + std::to_string(apType) + ", survey code " + std::to_string(expected.surveyCode));
            bridge_security_input before = InitialBridgeSecurityInput();
            before.security.psk_cipher = kCipherTkip;
            bridge_security_input input = Opened(Station(apType), AccessPoint(expected.surveyCode), before);
            EXPECT_EQ(input.security.mode, expected.mode);
            EXPECT_EQ(input.security.psk_cipher, expected.cipher);
            const choice_list modes = BridgeSecurityChoices(BridgeDeviceOf(Station(apType)), input).security_modes;
            // Selected by code: on the models with "WEP" second, the PSK modes still select their own items.
            ASSERT_TRUE(modes.selected.has_value());
            EXPECT_EQ(modes.items[*modes.selected].code, expected.mode);
            const std::optional<security_view> view = ChooseBridgeSecurityMode(input, expected.mode);
            ASSERT_TRUE(view.has_value());
            EXPECT_EQ(view->wepShown, expected.wepShown);
            EXPECT_EQ(view->bothCiphersEnabled, expected.bothCiphersEnabled);
        }
}

// Survey code 1 selects WEP only where the list has it, and resets the authentication to Open
// although 1 was set before; model 1 falls back to None.
TEST(BridgeSecurityPreselection, WepOnlyWhereTheListHasIt)
{
    // Models 14, 15, 18, 272, 273, 274, 277 and 278 list "WEP" second; the others have no WEP to bridge with.
    EXPECT_EQ(Texts(BridgeSecurityModeChoices(14, 0)), "None,WEP,WPA-PSK,WPA2-PSK,Mixed WPA/WPA2-PSK");
    EXPECT_EQ(Texts(BridgeSecurityModeChoices(278, 0)), "None,WEP,WPA-PSK,WPA2-PSK,Mixed WPA/WPA2-PSK");
    EXPECT_EQ(Texts(BridgeSecurityModeChoices(1, 0)), "None,WPA-PSK,WPA2-PSK,Mixed WPA/WPA2-PSK");
    EXPECT_EQ(Texts(BridgeSecurityModeChoices(12, 0)), "None,WPA-PSK,WPA2-PSK,Mixed WPA/WPA2-PSK");

    bridge_security_input before = InitialBridgeSecurityInput();
    before.security.wep_auth = 1;
    const bridge_security_input wep = Opened(Station(14), AccessPoint(1), before);
    EXPECT_EQ(wep.security.mode, 1);
    EXPECT_EQ(wep.security.wep_auth, 0); // "Open"

    const bridge_security_input none = Opened(Station(1), AccessPoint(1), before);
    EXPECT_EQ(none.security.mode, 0);
}

// Survey code 6 leaves TKIP and AES ticked; choosing mode 2 disables the both-ciphers option and
// moves the cipher to AES.
TEST(BridgeSecurityPreselection, ChoosingWpaPskAfterTkipAndAesTicksAes)
{
    bridge_security_input input = Opened(Station(), AccessPoint(6));
    EXPECT_EQ(input.security.mode, 3);
    EXPECT_EQ(input.security.psk_cipher, kCipherTkipAndAes);
    const std::optional<security_view> view = ChooseBridgeSecurityMode(input, 2);
    ASSERT_TRUE(view.has_value());
    EXPECT_FALSE(view->bothCiphersEnabled);
    EXPECT_EQ(input.security.psk_cipher, kCipherAes);
}

// Reopening with another access point overwrites the SSID, channel and mode but keeps the typed
// key; the interval reads "0".
TEST(BridgeSecurityPage, OpeningKeepsWhatWasTypedAndTakesTheAccessPointsNameAndChannel)
{
    bridge_security_input input = Opened(Station(), AccessPoint(4, 11, 0, "Mill"));
    input.security.psk_key = u"typed-before";
    input = Opened(Station(), AccessPoint(0, 3, 0, "Barn"), input);
    EXPECT_EQ(input.ssid, u"Barn");
    EXPECT_EQ(input.channel, 3);
    EXPECT_EQ(input.security.mode, 0);
    EXPECT_EQ(input.security.psk_key, u"typed-before");
    EXPECT_EQ(input.security.psk_interval, u"0");
}

TEST(BridgeLists, BandwidthsBesideTheWirelessTabs)
{
    struct row
    {
        int apType;
        bool fiveGhz;
        int networkMode;
        std::vector<int> tab;
        std::vector<int> bridge;
    };
    // The two lists match except on models 6, 14, and model 1 at 5 GHz, where the wizard leaves
    // out code 2. Network mode 0 offers only code 0.
    const row rows[] = {
        {6, true, 1, {2, 4, 0, 5, 1}, {4, 0, 5, 1}},
        {10, true, 2, {2, 4, 0, 5, 1, 6, 7, 3}, {2, 4, 0, 5, 1, 6, 7, 3}},
        {10, true, 1, {2, 4, 0, 5, 1}, {2, 4, 0, 5, 1}},
        {13, true, 1, {2, 0, 1}, {2, 0, 1}},
        {271, true, 2, {2, 0, 1, 3}, {2, 0, 1, 3}},
        {14, true, 2, {2, 0, 1, 3}, {0, 1, 3}},
        {14, true, 1, {2, 0, 1}, {0, 1}},
        {1, true, 1, {2, 0, 1}, {0, 1}},
        {1, false, 4, {2, 0, 1}, {2, 0, 1}},
        {1, false, 0, {0}, {0}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE("model " + std::to_string(r.apType) + " mode " + std::to_string(r.networkMode));
        const wireless_device device{r.apType, r.fiveGhz, 1};
        EXPECT_EQ(Codes(BandwidthChoices(device, r.networkMode, 0)), r.tab);
        EXPECT_EQ(Codes(BridgeBandwidthChoices(device, r.networkMode, 0)), r.bridge);
    }
}

// The fourth argument decides the 100-144 range. For the test country, model 14 offers 120 to 128
// on the tab but not in the wizard. Model 1 with the argument false does offer them in the wizard.
// Channels 8, 179, 181 and 188 are offered for model 14 but not model 10.
TEST(BridgeLists, TheTestCountryLeavesOut120To128ForDfsModelsOnlyInTheWizard)
{
    const int test = *CountryForCodeSlot(kTestCountrySlot);
    for (int channel : {120, 124, 128})
    {
        EXPECT_TRUE(IsChannelOffered(channel, 14, test, true));
        EXPECT_FALSE(IsBridgeChannelOffered(channel, 14, test, true));
        EXPECT_TRUE(IsBridgeChannelOffered(channel, 1, test, false));
    }
    for (int channel : {8, 179, 181, 188})
    {
        EXPECT_FALSE(IsBridgeChannelOffered(channel, 10, test, false));
        EXPECT_TRUE(IsBridgeChannelOffered(channel, 14, test, false));
    }
    // Elsewhere both lists leave out 52 to 64, and 100 to 144 unless a DFS model has DFS on.
    const int australia = *CountryForCodeSlot(kAustraliaSlot);
    // In Australia, 56 stays out even with the fourth argument set, and 120 appears only for model
    // 14 with it set, not for model 10.
    EXPECT_FALSE(IsBridgeChannelOffered(56, 14, australia, true));
    EXPECT_FALSE(IsBridgeChannelOffered(120, 14, australia, false));
    EXPECT_TRUE(IsBridgeChannelOffered(120, 14, australia, true));
    EXPECT_FALSE(IsBridgeChannelOffered(120, 10, australia, true));
}

TEST(BridgeLists, TheChannelListIsTheDevicesOwnBandwidthsUntilABandwidthIsChosen)
{
    // A 5 GHz model 10 at 40 MHz in the United States (list C1 without 52-64 and 100-144) sees an
    // access point on 165 at 20 MHz: 165 is not in the 40 MHz list, so the first item is selected.
    ap_info_stu device = Station(10, true);
    device.config.network_mode = 1;
    device.config.bandwidth = 1;
    const bridge_device radio = BridgeDeviceOf(device);
    bridge_security_input input = Opened(device, AccessPoint(0, 165, 0));
    bridge_security_choices choices = BridgeSecurityChoices(radio, input);
    EXPECT_EQ(Texts(choices.channels), "Auto,36,40,44,48,149,153,157,161");
    EXPECT_EQ(input.channel, 0);
    EXPECT_EQ(input.bandwidth, 0); // the access point's 20 MHz
    EXPECT_EQ(choices.bandwidths.SelectedCode(), 0);
    EXPECT_TRUE(choices.bandwidths.enabled);

    // The choices are rebuilt from the input, so they must be asked for again after
    // ChooseBridgeBandwidth before the list reflects the new bandwidth.
    ChooseBridgeBandwidth(radio, input, 0);
    choices = BridgeSecurityChoices(radio, input);
    EXPECT_EQ(Texts(choices.channels), "Auto,36,40,44,48,149,153,157,161,165");
    EXPECT_EQ(input.channel, 165); // the access point's, now offered

    // Only models 10, 12, 13 and 271 show the bandwidth list.
    EXPECT_FALSE(BridgeSecurityChoices(BridgeDeviceOf(Station(11, true)), input).bandwidths.enabled);
    EXPECT_TRUE(BridgeSecurityChoices(BridgeDeviceOf(Station(12)), input).bandwidths.enabled);
}

// For each PSK mode, 64 hex characters or 8 to 63 ASCII characters pass. A non-hex character in a
// 64-character key, 7 or 65 characters, or a character above ASCII fail, each with the same
// message in a Warning box.
TEST(BridgeSecurityChecks, PreSharedKeys)
{
    struct row
    {
        std::u16string key;
        bool passes;
    };
    const std::u16string hex64(64, u'a');
    std::u16string hex64WithG = hex64;
    hex64WithG[10] = u'g';
    const row rows[] = {
        {hex64, true},
        {hex64WithG, false},
        {std::u16string(63, u'~'), true},
        {u"seven77", false},
        {u"eight888", true},
        {std::u16string(65, u'a'), false},
        {u"caf\u00e9-key", false},
    };
    // Each row starts from a freshly opened page so one row's key cannot leak into the next.
    for (int mode : {2, 3, 4})
        for (const row& r : rows)
        {
            bridge_security_input input = Opened(Station(), AccessPoint(0));
            ChooseBridgeSecurityMode(input, mode);
            input.security.psk_key = r.key;
            const ValidationResult result = CheckBridgeSecurity(1, input);
            EXPECT_EQ(!result.has_value(), r.passes) << "mode " << mode << " key length " << r.key.size();
            if (result)
            {
                EXPECT_EQ(result->messageKey, "Please enter a key for 8~63 ASCII characters or 8~64 HEX characters!");
                EXPECT_EQ(result->box, MessageBoxKind::Warning);
            }
        }
}

// Survey code 1 on model 14 gives WEP mode. Key 1 is a valid 5-character ASCII key, so the empty
// key 2, chosen as default, is reported by number.
TEST(BridgeSecurityChecks, WepKeysInOrderThenTheDefaultKey)
{
    bridge_security_input input = Opened(Station(14), AccessPoint(1));
    ASSERT_EQ(input.security.mode, 1);
    input.security.wep_default_key = 2;
    input.security.wep_keys[0] = {u"abcde", 0};
    EXPECT_EQ(MessageOf(CheckBridgeSecurity(14, input)), "Please enter the WEP key2!");

    // A 10-character hex key left at "ASCII" is an ASCII key of the wrong length.
    input.security.wep_keys[1] = {u"0123456789", 0};
    const ValidationResult ascii = CheckBridgeSecurity(14, input);
    EXPECT_EQ(MessageOf(ascii), "WEP key is invalid! Please enter 5 or 13 ASCII characters!");
    ASSERT_TRUE(ascii.has_value());
    EXPECT_EQ(ascii->box, MessageBoxKind::Warning);
    input.security.wep_keys[1].type = 1;
    // Setting the key type to hex makes the same ten characters valid, and with no other key set
    // the whole page passes.
    EXPECT_EQ(CheckBridgeSecurity(14, input), std::nullopt);

    // A character above 127 in an ASCII key gets the length message here, where the tab has its own.
    input.security.wep_keys[2] = {u"ab\u00e9de", 0};
    EXPECT_EQ(MessageOf(CheckBridgeSecurity(14, input)), "WEP key is invalid! Please enter 5 or 13 ASCII characters!");
    input.security.wep_keys[2] = {u"0123456789abg", 1};
    EXPECT_EQ(MessageOf(CheckBridgeSecurity(14, input)), "WEP key is invalid! Please enter 10 or 26 HEX characters!");
}

// The empty SSID is reported with focus on the SSID field before the short key is looked at.
TEST(BridgeSecurityChecks, TheSsidComesFirstAndMayBeBlank)
{
    bridge_security_input input = Opened(Station(), AccessPoint(4));
    input.security.psk_key = u"short";
    input.ssid.clear();
    const ValidationResult empty = CheckBridgeSecurity(1, input);
    EXPECT_EQ(MessageOf(empty), "The ssid can not be empty!");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->focus, ValidationFocus::Ssid);
    input.ssid = u"Ridge Link";
    // "Ridge Link" fails the SSID rule for model 4 but passes for model 1, where the check moves
    // on and fails on the short key.
    EXPECT_EQ(MessageOf(CheckBridgeSecurity(4, input)),
              "SSID maximum allowed 32 bytes, only support combination of Chinese, lowercase letters, 0-9 numbers");
    EXPECT_EQ(MessageOf(CheckBridgeSecurity(1, input)),
              "Please enter a key for 8~63 ASCII characters or 8~64 HEX characters!");
    // Unlike the wireless tab, an SSID of spaces passes.
    input.ssid = u"   ";
    input.security.psk_key = u"long-enough";
    EXPECT_EQ(CheckBridgeSecurity(1, input), std::nullopt);
    EXPECT_TRUE(CheckSsid(u"   ", 1).has_value());
}

// Filling with 0xee first means any byte the collector leaves unwritten would show. Every byte of
// the security block not set below must be zero.
TEST(BridgeSecurityBlock, AWpa2PskBridgeByteForByte)
{
    const config_otherwl_basic ap = AccessPoint(6, 11, 0, "Ridge");
    bridge_security_input input = Opened(Station(), ap);
    input.security.psk_key = u"ridge-key-2024";
    config_bridge bridge;
    std::memset(&bridge, 0xee, sizeof(bridge));
    ASSERT_EQ(CollectBridgeSecurity(1, ap, input, bridge), std::nullopt);

    std::vector<uint8_t> expected(kBridgeSecurityBlockSize, 0);
    expected[0] = 2;
    std::memcpy(&expected[1], ap.mac, 6);
    expected[7] = 11;
    std::memcpy(&expected[8], "Ridge", 5);
    // From the bytes: the AP MAC fills 1-6, the channel byte 7, the SSID from byte 8 with its
    // length 5 at byte 40, WPA2-PSK as 3 at byte 42, TKIP and AES as 2 at byte 43, and the key
    // from byte 44 with its length 14 at byte 108.
    expected[40] = 5;
    expected[42] = 3; // WPA2-PSK
    expected[43] = 2; // TKIP and AES
    std::memcpy(&expected[44], "ridge-key-2024", 14);
    expected[108] = 14;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&bridge);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kBridgeSecurityBlockSize), expected);
}

// The default key 3 is stored as index 2, and key 3 lands in the wep_key_*2 fields with hex type
// 1; the PSK fields stay empty.
TEST(BridgeSecurityBlock, WepCountsTheDefaultKeyFromZero)
{
    const config_otherwl_basic ap = AccessPoint(1);
    bridge_security_input input = Opened(Station(14), ap);
    input.security.wep_auth = 1;
    input.security.wep_default_key = 3;
    input.security.wep_keys[2] = {u"0123456789", 1};
    config_bridge bridge{};
    ASSERT_EQ(CollectBridgeSecurity(14, ap, input, bridge), std::nullopt);
    EXPECT_EQ(bridge.secure_mode, 1);
    EXPECT_EQ(bridge.wep_auth_type, 1);
    EXPECT_EQ(bridge.wep_key_index, 2);
    EXPECT_EQ(bridge.wep_key_type2, 1);
    EXPECT_EQ(bridge.wep_key_value2.View(), "0123456789");
    EXPECT_EQ(bridge.wpapsk_auth_type, 0);
    EXPECT_EQ(bridge.wpapsk_key_value.len, 0);
}

// The 7-character key fails, and the failure clears the whole security block while the 0xee in the
// IP block is left alone.
TEST(BridgeSecurityBlock, AFailedCheckLeavesTheBlockCleared)
{
    const config_otherwl_basic ap = AccessPoint(4);
    bridge_security_input input = Opened(Station(), ap);
    input.security.psk_key = u"seven77";
    config_bridge bridge;
    std::memset(&bridge, 0xee, sizeof(bridge));
    ASSERT_TRUE(CollectBridgeSecurity(1, ap, input, bridge).has_value());
    const auto* bytes = reinterpret_cast<const uint8_t*>(&bridge);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kBridgeSecurityBlockSize),
              std::vector<uint8_t>(kBridgeSecurityBlockSize, 0));
    EXPECT_EQ(bridge.ip_mode, 0xee); // the IP block is the IP page's
}

// The 40-character SSID is cut to its first 32 bytes, with length 32, and unused_41 stays zero.
TEST(BridgeSecurityBlock, AnSsidLongerThan32BytesIsCut)
{
    const config_otherwl_basic ap = AccessPoint(0);
    bridge_security_input input = Opened(Station(), ap);
    input.ssid = u"0123456789012345678901234567890123456789";
    config_bridge bridge{};
    FillBridgeSecurityBlock(ap, input, bridge);
    EXPECT_EQ(bridge.ssid.View(), "01234567890123456789012345678901");
    EXPECT_EQ(bridge.ssid.len, 32);
    EXPECT_EQ(bridge.unused_41, 0);
}

// Keeping the device's own stored address passes. The IP block reads 1, address, mask, gateway,
// DNS 1, DNS 2, then a closing 0.
TEST(BridgeIpPage, TheIpTabsChecksThenTheAddressInUse)
{
    const ap_info_stu device = Station();
    ip_tab_input input = IpTabInputFromRecord(device);
    config_bridge bridge;
    std::memset(&bridge, 0xee, sizeof(bridge));

    // The device's own address is in the store, and keeping it passes.
    ASSERT_EQ(CollectBridgeIp(device, input, StoredIps, bridge), std::nullopt);
    const uint8_t expected[22] = {1, 10, 0, 0, 7, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&bridge.ip_mode, expected, sizeof(expected)), 0);

    input.ip = "10.0.0.8";
    EXPECT_EQ(MessageOf(CollectBridgeIp(device, input, StoredIps, bridge)),
              "The ip address is already in use, please respecify!");
    EXPECT_EQ(bridge.ip_mode, 0);
    input.ip = "10.0.0.9";
    input.gateway = "10.0.1.1";
    const ValidationResult subnet = CollectBridgeIp(device, input, StoredIps, bridge);
    EXPECT_EQ(MessageOf(subnet), "Ip address and gateway address is not in the same subnet!");
    ASSERT_TRUE(subnet.has_value());
    EXPECT_EQ(subnet->box, MessageBoxKind::Plain);
    input.gateway = "10.0.0.1";
    input.dns1 = "10.0.0.2";
    input.dns2 = "10.0.0.3";
    ASSERT_EQ(CollectBridgeIp(device, input, StoredIps, bridge), std::nullopt);
    const uint8_t moved[22] = {1, 10, 0, 0, 9, 255, 255, 255, 0, 10, 0, 0, 1, 10, 0, 0, 2, 10, 0, 0, 3, 0};
    EXPECT_EQ(std::memcmp(&bridge.ip_mode, moved, sizeof(moved)), 0);
}

// Both blocks are collected into memory filled with 0xcc, so bytes 326 and 327, outside both
// blocks, would hold 0xcc if BridgeRequest did not zero them.
TEST(BridgeRequest, Byte326IsZeroWhateverTheWizardsMemoryHeld)
{
    const ap_info_stu device = Station();
    const config_otherwl_basic ap = AccessPoint(0);
    config_bridge blocks;
    std::memset(&blocks, 0xcc, sizeof(blocks));
    ASSERT_EQ(CollectBridgeSecurity(1, ap, Opened(device, ap), blocks), std::nullopt);
    ASSERT_EQ(CollectBridgeIp(device, IpTabInputFromRecord(device), StoredIps, blocks), std::nullopt);
    const config_bridge request = BridgeRequest(blocks);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&request);
    EXPECT_EQ(bytes[326], 0);
    EXPECT_EQ(bytes[327], 0);
    EXPECT_EQ(bytes[325], 0);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[304], 1);
}

// The SSID is stored in the local encoding by WideToLocal, and BridgeRequest re-encodes it: two
// 3-byte UTF-8 characters plus "-Link" give 11 bytes.
TEST(BridgeRequest, TheSsidTravelsAsUtf8)
{
    config_bridge blocks{};
    blocks.ssid.Assign(WideToLocal(u"\u6865\u63a5-Link"));
    const config_bridge request = BridgeRequest(blocks);
    EXPECT_EQ(request.ssid.View(), "\xe6\xa1\xa5\xe6\x8e\xa5-Link");
    EXPECT_EQ(request.ssid.len, 11);
}
