// What set and show build on: the field table through the dialog's Save, the results that follow
// from the engine's outcomes, and the printed rows and record.
#include <algorithm>
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/device_output.h"
#include "cli/device_results.h"
#include "cli/set_fields.h"
#include "common/wireless_record.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "requests/config_save.h"
#include "requests/send_plan.h"
#include "store/store_schema.h"

namespace
{

ap_info_stu Record()
{
    ap_info_stu record{};
    SetInfoMacText(record, "02:46:4d:00:00:01");
    SetWirelessBlock(record, 1, false);
    ap_config_info& config = record.config;
    config.ip_mode = 0;
    const auto setIp = [](uint8_t(&field)[4], const std::string& text)
    {
        const Ipv4Bytes bytes = IpTextToBytes(text);
        std::copy(bytes.begin(), bytes.end(), field);
    };
    setIp(config.ip, "10.77.1.5");
    setIp(config.ip_mask, "255.255.0.0");
    setIp(config.ip_gateway, "10.77.0.254");
    config.ap_name.Assign("Gate");
    return record;
}

// The requests the dialog's Save sends for the fields typed into a copy of the record.
std::vector<plan_request> Plan(const std::vector<std::pair<std::string, std::string>>& typed)
{
    ap_info_stu record = Record();
    std::vector<set_assignment> fields;
    for (const auto& [name, value] : typed)
        fields.push_back({FindSetField(name), value});
    config_dialog_input input = ConfigDialogInputFromRecord(record);
    EXPECT_FALSE(ApplySetAssignments(fields, input));
    config_send_area area;
    const std::optional<config_save_failure> failure = SaveConfiguration(record, input, {}, area);
    EXPECT_FALSE(failure) << (failure ? ValidationMessageText(failure->failure) : "");
    return BuildSendPlan(area, record.ap_type);
}

class CliSet : public testing::Test
{
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

TEST_F(CliSet, EveryFieldIsADeviceTableColumnThatReachesItsRequest)
{
    for (const set_field& field : SetFields())
    {
        EXPECT_NE(std::find_if(kApInfoColumnNames.begin(), kApInfoColumnNames.end(),
                               [&](const char* column) { return std::strcmp(column, field.name) == 0; }),
                  kApInfoColumnNames.end())
            << field.name;
        EXPECT_EQ(FindSetField(field.name), &field);
    }
    EXPECT_EQ(FindSetField("bridge_ssid"), nullptr);
    EXPECT_EQ(SetFieldNames().rfind("ip, ip_mask, ip_gateway, ip_dns1, ip_dns2, ap_name, country_code, ", 0), 0u);
    const std::string names = SetFieldNames();
    const std::string vlanAndSchedule = "restart_en, restart_type, restart_time, vlan_en, vlan_id, vlan_id_wlan, "
                                        "vlan_id_lan, vlan_pvid, vlan_id_lan3, vlan_id_lan4";
    EXPECT_EQ(names.substr(names.size() - vlanAndSchedule.size()), vlanAndSchedule);
    EXPECT_TRUE(FindSetField("ip")->oneDeviceOnly);
    EXPECT_FALSE(FindSetField("ip_mask")->oneDeviceOnly);

    struct Case
    {
        std::string field;
        std::string value;
        uint16_t msgType;
        size_t offset; // where the value lands in the payload
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"ip", "10.77.1.9", kMsgIpSet, 1, {10, 77, 1, 9}},
        {"ip_mask", "255.255.128.0", kMsgIpSet, 5, {255, 255, 128, 0}},
        {"ip_gateway", "", kMsgIpSet, 9, {0, 0, 0, 0}},
        {"ip_dns1", "10.77.0.53", kMsgIpSet, 13, {10, 77, 0, 53}},
        {"ip_dns2", "10.77.0.54", kMsgIpSet, 17, {10, 77, 0, 54}},
        {"ap_name", "Roof", kMsgDeviceName, 0, {'R', 'o', 'o', 'f', 0}},
        {"ssid", "Roof-net", kMsgWirelessSet, 31, {'R', 'o', 'o', 'f', '-', 'n', 'e', 't', 0}},
        {"ssid_hide", "1", kMsgWirelessSet, 24, {1}},
        {"country_code", "CN", kMsgWirelessSet, 3, {0}},
        {"channel", "11", kMsgWirelessSet, 6, {11, 0}},
        {"expand_channel", "0", kMsgWirelessSet, 7, {0}},
        {"bandwidth", "0", kMsgWirelessSet, 5, {0, 6, 2}},
        {"network_mode", "2", kMsgWirelessSet, 4, {2, 0}},
        {"tx_power", "25", kMsgWirelessSet, 8, {25}},
        {"secure_mode", "0", kMsgWirelessSet, 64, {0}},
        {"wpapsk_auth_type", "1", kMsgWirelessSet, 65, {1}},
        {"wpapsk_key_value", "new-key-2024", kMsgWirelessSet, 66, {'n', 'e', 'w', '-', 'k', 'e', 'y'}},
        {"wpapsk_key_time", "0", kMsgWirelessSet, 131, {0, 0, 0, 0}},
    };
    for (const Case& test : cases)
    {
        const std::vector<plan_request> plan = Plan({{test.field, test.value}});
        ASSERT_EQ(plan.size(), 1u) << test.field;
        EXPECT_EQ(plan[0].msg_type, test.msgType) << test.field;
        ASSERT_GE(plan[0].payload.size(), test.offset + test.bytes.size());
        EXPECT_TRUE(std::equal(test.bytes.begin(), test.bytes.end(), plan[0].payload.begin() + test.offset))
            << test.field;
    }
    EXPECT_EQ(Plan({{"ip", "10.77.1.9"}})[0].moves_to, "10.77.1.9");
}

TEST_F(CliSet, FieldsApplyTogetherInTheDialogsOrderAndTheRecordsOwnValuesSendNothing)
{
    const std::vector<plan_request> plan = Plan({{"ip", "10.77.1.9"}, {"ap_name", "北区-03"}});
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].msg_type, kMsgDeviceName) << "the name goes before the address changes";
    EXPECT_EQ(plan[1].msg_type, kMsgIpSet);
    EXPECT_EQ(std::string(plan[0].payload.begin(), plan[0].payload.begin() + plan[0].payload[32]), "北区-03");
    // The record reports ip_mode 0; the same values are no change.
    EXPECT_TRUE(Plan({{"ip", "10.77.1.5"}, {"ap_name", "Gate"}, {"ip_gateway", "10.77.0.254"}}).empty());
}

TEST_F(CliSet, WirelessFieldsAreChosenAsInTheTabAndRefusedNamingWhatItOffers)
{
    // A device whose other fields are as the tab writes them back: only the SSID differs.
    const std::vector<plan_request> ssid = Plan({{"ssid", "Ridge"}});
    ASSERT_EQ(ssid.size(), 1u);
    const ap_info_stu reported = Record();
    const std::span<const uint8_t> block = ConfigBlockBytes(reported.config, kConfigWirelessBlock);
    std::vector<size_t> differs;
    for (size_t i = 0; i < block.size(); ++i)
        if (block[i] != ssid[0].payload[i])
            differs.push_back(i);
    EXPECT_EQ(differs, (std::vector<size_t>{31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 63}));

    struct Case
    {
        int apType;
        bool fiveGhz;
        std::vector<std::pair<std::string, std::string>> typed;
        std::string refusal;
    };
    const Case cases[] = {
        {10,
         true,
         {{"channel", "52"}},
         "channel: \"52\" is not offered; the device offers 0 (Auto), 36, 40, 44, 48, 149, 153, 157, 161, 165"},
        {10,
         true,
         {{"channel", "165"}, {"bandwidth", "1"}},
         "channel: \"165\" is not offered; the device offers 0 (Auto), 36, 40, 44, 48, 149, 153, 157, 161"},
        {10, true, {{"channel", "161"}, {"bandwidth", "1"}}, ""},
        {1,
         true,
         {{"bandwidth", "3"}},
         "bandwidth: \"3\" is not offered; the device offers 2 (Auto), 0 (20MHz), 1 (40MHz)"},
        {12,
         false,
         {{"secure_mode", "1"}},
         "secure_mode: \"1\" is not offered; the device offers 0 (None), 2 (WPA-PSK), 3 (WPA2-PSK), 4 (Mixed "
         "WPA/WPA2-PSK)"},
        {1, false, {{"country_code", "us"}, {"channel", "11"}}, ""},
        {1, false, {{"wep_key_value0", "abcde"}}, "wep_key_value0: not used with secure_mode 3 (WPA2-PSK)"},
    };
    for (const Case& test : cases)
    {
        ap_info_stu record = Record();
        SetWirelessBlock(record, test.apType, test.fiveGhz);
        config_dialog_input input = ConfigDialogInputFromRecord(record);
        std::vector<set_assignment> fields;
        for (const auto& [name, value] : test.typed)
            fields.push_back({FindSetField(name), value});
        EXPECT_EQ(ApplySetAssignments(fields, input).value_or(""), test.refusal) << test.typed[0].first;
    }
}

TEST_F(CliSet, ResultsFollowTheOutcomesOfEveryRequestAndTheReport)
{
    using O = RequestOutcome;
    using R = DeviceResult;
    struct Case
    {
        std::vector<O> outcomes;
        bool reported;
        bool timeUp;
        std::optional<R> result;
    };
    const Case cases[] = {
        {{O::Waiting}, false, false, std::nullopt},
        {{O::Answered, O::Waiting}, true, false, std::nullopt},
        {{O::Answered, O::Answered}, false, false, std::nullopt},
        {{O::Answered, O::Answered}, true, false, R::Done},
        {{O::Answered, O::GivenUp}, false, false, R::NoAnswer},
        {{O::GivenUp}, true, false, R::NoAnswer},
        {{O::Answered}, false, true, R::Unconfirmed},
        {{O::Answered, O::Waiting}, true, true, R::NoAnswer},
        {{O::Unknown}, false, true, R::NoAnswer},
        {{O::Answered}, true, true, R::Done},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ChangeResult(cases[i].outcomes, cases[i].reported, cases[i].timeUp), cases[i].result) << "case " << i;

    const std::vector<device_result_row> rows = {
        {"02:46:4d:00:00:01", "10.77.1.9", R::Done, "sent name, IP"},
        {"02:46:4d:00:00:02", "", R::NotFound, "did not report, in time"},
    };
    EXPECT_EQ(DeviceResultsExitCode(rows), kExitUnconfirmed);
    EXPECT_EQ(DeviceResultsExitCode({rows[0], {"02:46:4d:00:00:03", "10.77.1.3", R::Unchanged, ""}}), kExitOk);
    const nlohmann::json json = nlohmann::json::parse(FormatDeviceResults(rows, OutputFormat::Json));
    EXPECT_EQ(
        json[1],
        (nlohmann::json{
            {"mac", "02:46:4d:00:00:02"}, {"ip", ""}, {"result", "not found"}, {"detail", "did not report, in time"}}));
    const std::string csv = FormatDeviceResults(rows, OutputFormat::Csv);
    EXPECT_EQ(csv, "mac,ip,result,detail\r\n02:46:4d:00:00:01,10.77.1.9,done,\"sent name, IP\"\r\n"
                   "02:46:4d:00:00:02,,not found,\"did not report, in time\"\r\n");
}

TEST_F(CliSet, ShowPrintsTheRowsColumnsWithTheirKinds)
{
    const named_column_values row = {{"mac", std::string("02:46:4d:00:00:01")},
                                     {"ap_type", int64_t{6}},
                                     {"ip_num", 172818693.0},
                                     {"ap_name", std::string("北区-03")}};
    const nlohmann::json json = nlohmann::json::parse(FormatDeviceRecord(row, OutputFormat::Json));
    EXPECT_EQ(json,
              (nlohmann::json{
                  {"mac", "02:46:4d:00:00:01"}, {"ap_type", 6}, {"ip_num", 172818693.0}, {"ap_name", "北区-03"}}));
    EXPECT_TRUE(json["ap_type"].is_number_integer());
    EXPECT_EQ(FormatDeviceRecord(row, OutputFormat::Table),
              "mac      02:46:4d:00:00:01\nap_type  6\nip_num   172818693.0\nap_name  北区-03\n");
    EXPECT_EQ(FormatDeviceRecord(row, OutputFormat::Csv),
              "mac,ap_type,ip_num,ap_name\r\n02:46:4d:00:00:01,6,172818693.0,北区-03\r\n");
}

} // namespace
