// survey and bridge without a network: their arguments, the wizard's pages as bridge fills them from
// an access point and the fields given (and what it refuses, naming the field), and the survey's
// printed columns.
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/bridge_command.h"
#include "cli/survey_command.h"
#include "common/wireless_record.h"
#include "protocol/address_text.h"
#include "requests/bridge_settings.h"

namespace
{

const std::string kMac = "02:46:4d:00:00:07";
const std::string kBssid = "0a:5e:00:00:00:21";

// A station of the model on 2.4 GHz in the United States at 10.0.0.7/24.
ap_info_stu Station(int apType = 1)
{
    ap_info_stu device;
    std::memset(&device, 0, sizeof(device));
    SetInfoMacText(device, kMac);
    SetWirelessBlock(device, apType, false);
    device.config.work_mode = 2;
    device.config.ip_mode = 1;
    const auto setIp = [](uint8_t(&field)[4], const std::string& text)
    {
        const Ipv4Bytes bytes = IpTextToBytes(text);
        std::copy(bytes.begin(), bytes.end(), field);
    };
    setIp(device.config.ip, "10.0.0.7");
    setIp(device.config.ip_mask, "255.255.255.0");
    setIp(device.config.ip_gateway, "10.0.0.254");
    return device;
}

config_otherwl_basic AccessPoint(int surveyCode, int channel = 11, const std::string& ssid = "Ridge", int signal = -61)
{
    config_otherwl_basic ap;
    std::memset(&ap, 0, sizeof(ap));
    const uint8_t mac[] = {0x0a, 0x5e, 0, 0, 0, 0x21};
    std::memcpy(ap.mac, mac, 6);
    ap.signal = static_cast<int8_t>(signal);
    ap.channel = static_cast<uint8_t>(channel);
    ap.secure_mode = static_cast<uint8_t>(surveyCode);
    ap.ssid.Assign(ssid);
    ap.exchannel = 1;
    ap.bandwidth = 1;
    return ap;
}

std::vector<set_assignment> Fields(const std::vector<std::pair<std::string, std::string>>& typed)
{
    std::vector<set_assignment> fields;
    for (const auto& [name, value] : typed)
        fields.push_back({FindSetField(name), value});
    return fields;
}

std::vector<std::string> OtherDevices()
{
    return {"10.0.0.7", "10.0.0.8"};
}

std::string Ip(const uint8_t (&field)[4])
{
    return IpBytesToText(std::span<const uint8_t, 4>(field, 4));
}

class CliBridge : public testing::Test
{
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

} // namespace

TEST_F(CliBridge, ArgumentsNameOneDeviceTheAccessPointAndOnlyTheWizardsFields)
{
    const CliParseResult parsed =
        ParseCliArguments({"bridge", "02-46-4D-00-00-07", "--to", "0A-5E-00-00-00-21", "wpapsk_key_value=ridge-key",
                           "ip_gateway=10.0.0.1", "--format", "json"});
    ASSERT_TRUE(parsed.options) << parsed.output;
    EXPECT_EQ(parsed.options->command, CliCommand::Bridge);
    EXPECT_EQ(parsed.options->macs, std::vector<std::string>{kMac});
    EXPECT_EQ(parsed.options->bssid, kBssid);
    EXPECT_EQ(parsed.options->seconds, 90);
    EXPECT_EQ(parsed.options->format, OutputFormat::Json);
    ASSERT_EQ(parsed.options->fields.size(), 2u);
    EXPECT_STREQ(parsed.options->fields[0].field->name, "wpapsk_key_value");
    EXPECT_EQ(parsed.options->fields[0].value, "ridge-key");
    EXPECT_TRUE(ParseCliArguments({"bridge", kMac, "--to", kBssid}).options) << "an open access point needs no field";

    const CliParseResult survey = ParseCliArguments({"survey", "02:46:4D:00:00:07"});
    ASSERT_TRUE(survey.options) << survey.output;
    EXPECT_EQ(survey.options->command, CliCommand::Survey);
    EXPECT_EQ(survey.options->seconds, 40);
    EXPECT_EQ(survey.options->macs, std::vector<std::string>{kMac});

    struct refused
    {
        std::vector<std::string> arguments;
        std::string message;
    };
    const refused cases[] = {
        {{"bridge", kMac}, "--to is required"},
        {{"bridge", kMac, "--to", "0a:5e:00:00:00"}, "not a MAC address: 0a:5e:00:00:00"},
        {{"bridge", kMac, "02:46:4d:00:00:08", "--to", kBssid}, "one device is bridged at a time"},
        {{"bridge", "wpapsk_key_value=ridge-key", "--to", kBssid}, "no device named"},
        // A field of set that the wizard has no control for.
        {{"bridge", kMac, "--to", kBssid, "ap_name=roof"},
         "unknown field ap_name (the fields are bandwidth, channel, "},
        {{"bridge", kMac, "--to", kBssid, "tx_power=20"}, "unknown field tx_power"},
        {{"bridge", kMac, "--to", kBssid, "channel=6", "channel=11"}, "field channel given twice"},
        {{"survey"}, "MAC is required"},
        {{"survey", kMac, "02:46:4d:00:00:08"}, "At Most 1 required but received 2"},
    };
    for (const refused& r : cases)
    {
        const CliParseResult result = ParseCliArguments(r.arguments);
        EXPECT_FALSE(result.options) << r.message;
        EXPECT_EQ(result.exitCode, kExitUsage) << r.message;
        EXPECT_NE(result.output.find(r.message), std::string::npos) << result.output;
    }
    EXPECT_NE(ParseCliArguments({"bridge", kMac, "--to", kBssid, "x=1"}).output.find("ip_dns2)"), std::string::npos)
        << "the list of fields ends with the IP page's";
}

TEST_F(CliBridge, HelpTellsTheDefaultsAndTheFields)
{
    const CliParseResult bridge = ParseCliArguments({"bridge", "--help"});
    EXPECT_EQ(bridge.exitCode, kExitOk);
    for (const char* text : {"--to BSSID", "default 90", "wpapsk_key_value", "ip_dns2", "Bridge success"})
        EXPECT_NE(bridge.output.find(text), std::string::npos) << text << "\n" << bridge.output;
    const CliParseResult survey = ParseCliArguments({"survey", "--help"});
    for (const char* text : {"default 40", "secure_mode_str", "exchannel"})
        EXPECT_NE(survey.output.find(text), std::string::npos) << text << "\n" << survey.output;
    const CliParseResult all = ParseCliArguments({"help"});
    EXPECT_NE(all.output.find("survey"), std::string::npos);
    EXPECT_NE(all.output.find("bridge"), std::string::npos);
}

TEST_F(CliBridge, TheAccessPointsRecordPreselectsAndTheDevicesAddressStays)
{
    // Survey code 4: WPA2-PSK with AES.
    config_bridge blocks;
    std::memset(&blocks, 0xcc, sizeof(blocks));
    ASSERT_EQ(FillBridgeBlocks(Station(), AccessPoint(4), Fields({{"wpapsk_key_value", "ridge-key-2024"}}),
                               OtherDevices, blocks),
              std::nullopt);
    const config_bridge request = BridgeRequest(blocks);
    EXPECT_EQ(request.work_mode, 2);
    EXPECT_EQ(MacBytesToText(std::span<const uint8_t, 6>(request.ap_mac, 6)), kBssid);
    EXPECT_EQ(request.channel, 11);
    EXPECT_EQ(request.ssid.View(), "Ridge");
    EXPECT_EQ(request.secure_mode, 3);
    EXPECT_EQ(request.wpapsk_auth_type, kCipherAes);
    EXPECT_EQ(request.wpapsk_key_value.View(), "ridge-key-2024");
    EXPECT_EQ(request.ip_mode, 1);
    EXPECT_EQ(Ip(request.ip), "10.0.0.7");
    EXPECT_EQ(Ip(request.ip_mask), "255.255.255.0");
    EXPECT_EQ(Ip(request.ip_gateway), "10.0.0.254");
    const auto* bytes = reinterpret_cast<const uint8_t*>(&request);
    EXPECT_EQ(bytes[326], 0);
    EXPECT_EQ(bytes[327], 0);

    // The fields change the pages in their order, whatever the order given: the mode before its key,
    // the bandwidth before the channel it rebuilds.
    std::memset(&blocks, 0, sizeof(blocks));
    ASSERT_EQ(FillBridgeBlocks(Station(), AccessPoint(0),
                               Fields({{"wpapsk_auth_type", "1"},
                                       {"wpapsk_key_value", "0123456789"},
                                       {"channel", "3"},
                                       {"secure_mode", "2"},
                                       {"ssid", "Ridge-East"},
                                       {"ip", "10.0.0.9"},
                                       {"ip_gateway", ""}}),
                               OtherDevices, blocks),
              std::nullopt);
    EXPECT_EQ(blocks.secure_mode, 2);
    EXPECT_EQ(blocks.wpapsk_auth_type, kCipherTkip);
    EXPECT_EQ(blocks.wpapsk_key_value.View(), "0123456789");
    EXPECT_EQ(blocks.channel, 3);
    EXPECT_EQ(BridgeRequest(blocks).ssid.View(), "Ridge-East");
    EXPECT_EQ(Ip(blocks.ip), "10.0.0.9");
    EXPECT_EQ(Ip(blocks.ip_gateway), "0.0.0.0");

    // WEP on a model that lists it, the default key counted from 0 on the wire.
    ASSERT_EQ(FillBridgeBlocks(Station(14), AccessPoint(1),
                               Fields({{"wep_key_index", "2"}, {"wep_key_value1", "abcde"}}), OtherDevices, blocks),
              std::nullopt);
    EXPECT_EQ(blocks.secure_mode, 1);
    EXPECT_EQ(blocks.wep_key_index, 1);
    EXPECT_EQ(blocks.wep_key_value1.View(), "abcde");
}

TEST_F(CliBridge, RefusalsNameTheFieldOrGiveTheWizardsMessage)
{
    struct row
    {
        int apType;
        int surveyCode;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string refusal; // the start of it
    };
    const row rows[] = {
        // The page's checks, with their own messages.
        {1, 4, {}, "Please enter a key for 8~63 ASCII characters or 8~64 HEX characters!"},
        {1, 4, {{"wpapsk_key_value", std::string(64, 'a') + "g"}}, "Please enter a key for 8~63 ASCII"},
        {1, 0, {{"ssid", ""}}, "The ssid can not be empty!"},
        {14, 1, {{"wep_key_value0", "abc"}}, "WEP key is invalid! Please enter 5 or 13 ASCII characters!"},
        // A value no list offers, or a field the chosen mode does not show.
        {1,
         4,
         {{"channel", "14"}},
         "channel: \"14\" is not offered; the device offers 0 (Auto), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11"},
        {1, 4, {{"secure_mode", "1"}}, "secure_mode: \"1\" is not offered; the device offers 0 (None), 2 (WPA-PSK), 3"},
        {1, 4, {{"secure_mode", "7"}}, "secure_mode: "},
        {1, 4, {{"wpapsk_auth_type", "5"}}, "wpapsk_auth_type: "},
        {1, 4, {{"wep_key_value0", "abcde"}, {"wpapsk_key_value", "ridge-key"}}, "wep_key_value0: not used with"},
        {1, 0, {{"wpapsk_key_value", "ridge-key"}}, "wpapsk_key_value: not used with secure_mode 0"},
        // The IP page's checks, then the address-in-use check.
        {1, 0, {{"ip", "10.0.0.300"}}, "The ip address is invalid!"},
        {1, 0, {{"ip_mask", "255.0.255.0"}}, "The subnet mask is invalid!"},
        {1, 0, {{"ip", "10.0.0.8"}}, "The ip address is already in use, please respecify!"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.refusal);
        config_bridge blocks{};
        const std::optional<std::string> refusal =
            FillBridgeBlocks(Station(r.apType), AccessPoint(r.surveyCode), Fields(r.fields), OtherDevices, blocks);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->substr(0, r.refusal.size()), r.refusal) << *refusal;
    }
    // The device's own address is not in use by another.
    config_bridge blocks{};
    EXPECT_EQ(FillBridgeBlocks(Station(), AccessPoint(0), Fields({{"ip", "10.0.0.7"}}), OtherDevices, blocks),
              std::nullopt);
}

TEST_F(CliBridge, SurveyPrintsItsColumnsWithTheSecurityText)
{
    const std::vector<config_otherwl_basic> seen = {AccessPoint(10, 6, "Ridge", -48), AccessPoint(0, 36,
                                                                                                  "Br\xc3\xbc"
                                                                                                  "cke",
                                                                                                  -80)};
    const nlohmann::json rows = nlohmann::json::parse(FormatSurvey(seen, OutputFormat::Json));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], nlohmann::json::parse(R"({"mac": "0a:5e:00:00:00:21", "ssid": "Ridge", "signal": -48,
        "channel": 6, "secure_mode": 10, "secure_mode_str": "WPA-PSK/TKIP&AES", "exchannel": 1, "bandwidth": 1})"));
    EXPECT_EQ(rows[1]["ssid"], "Br\xc3\xbc"
                               "cke");
    EXPECT_EQ(rows[1]["secure_mode_str"], "None");
    EXPECT_EQ(rows[1]["signal"], -80);

    const std::string csv = FormatSurvey(seen, OutputFormat::Csv);
    EXPECT_EQ(csv.substr(0, csv.find('\r')), "mac,ssid,signal,channel,secure_mode,secure_mode_str,exchannel,bandwidth");
    EXPECT_NE(csv.find("0a:5e:00:00:00:21,Ridge,-48,6,10,WPA-PSK/TKIP&AES,1,1"), std::string::npos) << csv;
    EXPECT_EQ(SurveyListText(seen), "0a:5e:00:00:00:21 \"Ridge\", 0a:5e:00:00:00:21 \"Br\xc3\xbc"
                                    "cke\"");
    EXPECT_EQ(SurveyListText({}), "none");
}
