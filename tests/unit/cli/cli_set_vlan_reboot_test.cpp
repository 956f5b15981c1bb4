// The VLAN and reboot schedule fields of set: what each value types into the dialog, the dialog's
// checks on it, the devices whose dialog would not take a field, and the requests that follow.
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

#include "cli/set_fields.h"
#include "common/wireless_record.h"
#include "protocol/message_types.h"
#include "protocol/model_table.h"
#include "requests/config_save.h"
#include "requests/send_plan.h"
#include "store/display_values.h"

namespace
{

// The work_mode values Record stores. In the refusal cases, model 10 in mode 0 is refused with
// "only in AP mode", while model 14 in the same mode takes its VLAN fields.
constexpr int kWorkModeAp = 1;
constexpr int kWorkModeStation = 0;

// An access point with VLAN and its schedule off, identifiers 1 to 6, a Sunday reboot at 04:05.
ap_info_stu Record(int apType = 10, int workMode = kWorkModeAp)
{
    // Value-initialised, so every field not set below starts at zero. That includes vlan_en and
    // restart_en, which is why VLAN and the schedule start off.
    ap_info_stu record{};
    SetInfoMacText(record, "02:46:4d:00:00:01");
    SetWirelessBlock(record, apType, IsDfsType(apType));
    ap_config_info& c = record.config;
    c.ap_type = static_cast<uint16_t>(apType);
    c.work_mode = static_cast<uint8_t>(workMode);
    const uint8_t ip[] = {10, 77, 1, 5}, mask[] = {255, 255, 0, 0};
    std::memcpy(c.ip, ip, 4);
    std::memcpy(c.ip_mask, mask, 4);
    c.ap_name.Assign("Gate");
    // Each identifier differs from the others, so each can be found at its own place in a request.
    // The VLAN payload in the second test still carries 3, 4, 5 and 6 after vlan_id becomes 100.
    c.vlan_pvid = 1;
    c.vlan_id = 2;
    c.vlan_id_wlan = 3;
    c.vlan_id_lan = 4;
    c.vlan_id_lan3 = 5;
    c.vlan_id_lan4 = 6;
    // 0x80 is the Sunday bit of the days' sum (128).
    c.restart_type = 0x80;
    // Minutes after midnight: 245 = 4 × 60 + 5, so 04:05.
    c.restart_time = 245;
    return record;
}

// Keeps the typed order. The refusal cases show that vlan_id typed before vlan_en passes, so it is
// presence, not order, that decides.
std::vector<set_assignment> Fields(const std::vector<std::pair<std::string, std::string>>& typed)
{
    std::vector<set_assignment> fields;
    for (const auto& [name, value] : typed)
    {
        const set_field* field = FindSetField(name);
        // An unknown name fails the test with that name in the message.
        EXPECT_NE(field, nullptr) << name;
        fields.push_back({field, value});
    }
    return fields;
}

struct Planned
{
    std::string failure; // the value a field refused, or the dialog's message; "" when it passes
    // Empty when failure is set, or when nothing typed differs from what the record already holds.
    std::vector<plan_request> plan;
};

// What set does with a device's record: type the values, run the dialog's Save, build the plan.
Planned Plan(const ap_info_stu& stored, const std::vector<std::pair<std::string, std::string>>& typed)
{
    // Works on a copy, so every call starts from the caller's record as given.
    ap_info_stu record = stored;
    // The dialog starts from the record's values, so a field left untyped keeps its stored value.
    // With only restart_type typed, the schedule still carries the stored time 245.
    config_dialog_input input = ConfigDialogInputFromRecord(record);
    Planned planned;
    // Refusals of the form "name: ..." come from here, before any check of the dialog's own. These
    // cover "on", "3:30", "-5" and a days value above 255.
    if (std::optional<std::string> refused = ApplySetAssignments(Fields(typed), input))
    {
        planned.failure = *refused;
        return planned;
    }
    config_send_area area;
    // Range and empty-value checks come from this step instead, as the dialog's own English
    // messages, e.g. "The time is error!" or "VLAN range:1-4094".
    if (std::optional<config_save_failure> failure = SaveConfiguration(record, input, {}, area))
        planned.failure = EnglishValidationMessageText(failure->failure);
    else
        planned.plan = BuildSendPlan(area, uint16_t{record.ap_type});
    return planned;
}

class CliSetVlanReboot : public testing::Test
{
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

} // namespace

TEST_F(CliSetVlanReboot, ValuesAsTypedIntoTheDialogAndItsChecks)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> typed;
        std::string failure;
        std::vector<uint8_t> schedule; // the schedule request, if one is sent
    };
    const std::string days = "takes the sum of the days' bits, 0 to 255: 2 Monday, 4 Tuesday, 8 Wednesday, "
                             "16 Thursday, 32 Friday, 64 Saturday, 128 Sunday";
    // A schedule payload is the enable byte, the days byte, then the minutes as two bytes, low
    // byte first. 34 = 2 + 32 is Monday and Friday, giving 0x22. 1439 = 0x059F is sent as 0x9F,
    // 0x05, and is the last minute of the day, so 1440 is refused. The 23-digit time reaches the
    // dialog's range check instead of being refused as text. restart_en 0 sends nothing, because
    // the record's schedule is already off.
    const Case cases[] = {
        {{{"restart_en", "1"}, {"restart_type", "34"}, {"restart_time", "210"}}, "", {1, 0x22, 210, 0}},
        {{{"restart_en", "1"}, {"restart_type", "254"}, {"restart_time", "1439"}}, "", {1, 0xFE, 0x9F, 0x05}},
        {{{"restart_en", "1"}, {"restart_type", "35"}}, "", {1, 0x22, 245, 0}}, // bit 0x01 is no day
        {{{"restart_en", "1"}, {"restart_time", "1440"}}, "The time is error!", {}},
        {{{"restart_en", "1"}, {"restart_time", "59"}}, "", {1, 0x80, 59, 0}},
        {{{"restart_en", "1"}, {"restart_time", "99999999999999999999999"}}, "The time is error!", {}},
        {{{"restart_en", "1"}, {"restart_time", ""}}, "The time can not be empty!", {}},
        {{{"restart_en", "1"}, {"restart_type", "0"}}, "Please selectting the day that you want to reboot!", {}},
        {{{"restart_en", "1"}}, "", {1, 0x80, 245, 0}},
        {{{"restart_en", "0"}}, "", {}},
        {{{"restart_en", "on"}}, "restart_en: takes 0 (off) or 1 (on)", {}},
        {{{"restart_en", "1"}, {"restart_type", "256"}}, "restart_type: " + days, {}},
        {{{"restart_en", "1"}, {"restart_type", ""}}, "restart_type: " + days, {}},
        {{{"restart_en", "1"}, {"restart_time", "3:30"}},
         "restart_time: takes minutes after midnight, digits only",
         {}},
        {{{"vlan_en", "1"}, {"vlan_id", "0"}}, "VLAN range:1-4094", {}},
        {{{"vlan_en", "1"}, {"vlan_id_wlan", ""}}, "WLAN range:1-4094", {}},
        {{{"vlan_en", "1"}, {"vlan_id_lan4", "4095"}}, "LAN4 range:1-4094", {}},
        {{{"vlan_en", "1"}, {"vlan_id", "-5"}}, "vlan_id: takes digits only, as its field in the dialog", {}},
        {{{"vlan_en", "2"}}, "vlan_en: takes 0 (off) or 1 (on)", {}},
    };
    for (const Case& c : cases)
    {
        // Names the first typed field, with " ..." when more follow.
        SCOPED_TRACE(c.typed.front().first + "=" + c.typed.front().second + (c.typed.size() > 1 ? " ..." : ""));
        const Planned planned = Plan(Record(), c.typed);
        EXPECT_EQ(planned.failure, c.failure);
        // Starts empty, so a case expecting no schedule passes only when the plan holds no
        // schedule request. If there were several, the last one would win.
        std::vector<uint8_t> schedule;
        for (const plan_request& request : planned.plan)
            if (request.msg_type == kMsgRebootSchedule)
                schedule = request.payload;
        EXPECT_EQ(schedule, c.schedule);
    }
}

TEST_F(CliSetVlanReboot, AnAddressAndAVlanChangeCarryTheDialogsApplyFlags)
{
    const Planned planned = Plan(Record(10), {{"ip", "10.77.7.8"}, {"vlan_en", "1"}, {"vlan_id", "100"}});
    ASSERT_EQ(planned.failure, "");
    // The VLAN request comes first, then the address request.
    ASSERT_EQ(planned.plan.size(), 2u);
    EXPECT_EQ(planned.plan[0].msg_type, kMsgVlan);
    // Two bytes per value, low byte first: vlan_id 100 sits at bytes 2 and 3, followed by the
    // record's 3 and 4, and later its 5 and 6.
    EXPECT_EQ(planned.plan[0].payload,
              (std::vector<uint8_t>{1, 0, 100, 0, 3, 0, 4, 0, 1, 0, 0, 0, 1, 0, 5, 0, 6, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(planned.plan[1].msg_type, kMsgIpSet);
    EXPECT_EQ(planned.plan[1].payload[21], 0);
    // The address the device will be at once the request is taken.
    EXPECT_EQ(planned.plan[1].moves_to, "10.77.7.8");

    // Once the device reports what it took, the same call sends nothing: set's "done".
    ap_info_stu reported = Record(10);
    reported.config.ip[2] = 7, reported.config.ip[3] = 8; // at 10.77.7.8 after the move
    reported.config.vlan_en = 1;
    reported.config.vlan_id = 100;
    EXPECT_TRUE(Plan(reported, {{"ip", "10.77.7.8"}, {"vlan_en", "1"}, {"vlan_id", "100"}}).plan.empty());
    // Model 1 takes the schedule fields, as the refusal cases show. The values typed below are the
    // ones stored here (34 = 0x22), so nothing differs.
    ap_info_stu scheduled = Record(1);
    scheduled.config.restart_en = 1;
    scheduled.config.restart_type = 0x22;
    scheduled.config.restart_time = 210;
    EXPECT_TRUE(Plan(scheduled, {{"restart_en", "1"}, {"restart_type", "34"}, {"restart_time", "210"}}).plan.empty());
}

TEST_F(CliSetVlanReboot, FieldsTheDevicesDialogWouldNotTakeRefuseThatDevice)
{
    struct Case
    {
        int apType;
        int workMode;
        std::vector<std::pair<std::string, std::string>> typed;
        std::string refusal; // "" when the dialog takes every field
    };
    const std::string model12 = "model " + ModelLabel(12);
    const std::string model10 = "model " + ModelLabel(10);
    const std::string model1 = "model " + ModelLabel(1);
    const std::string model11 = "model " + ModelLabel(11);
    // Model 271 is refused even for vlan_en 0, so the value typed does not matter when a model has
    // no VLAN settings. A field such as vlan_id or restart_time is refused while its section is
    // off, unless the same call turns that section on.
    const Case cases[] = {
        {12, kWorkModeAp, {{"vlan_en", "1"}}, "vlan_en: " + model12 + " has no VLAN settings"},
        {271, kWorkModeAp, {{"vlan_en", "0"}}, "vlan_en: model " + ModelLabel(271) + " has no VLAN settings"},
        {10,
         kWorkModeStation,
         {{"vlan_en", "1"}, {"vlan_id", "9"}},
         "vlan_en: " + model10 + " changes its VLAN settings only in AP mode"},
        {14, kWorkModeStation, {{"vlan_en", "1"}, {"vlan_pvid", "9"}}, ""},
        {1, kWorkModeAp, {{"vlan_en", "1"}, {"vlan_pvid", "9"}}, "vlan_pvid: " + model1 + " has no PVID field"},
        {11, kWorkModeAp, {{"vlan_en", "1"}, {"vlan_id_lan3", "9"}}, "vlan_id_lan3: " + model11 + " has no LAN3 field"},
        {11, kWorkModeAp, {{"vlan_en", "1"}, {"vlan_id_lan", "9"}}, ""},
        {10, kWorkModeAp, {{"vlan_id", "9"}}, "vlan_id: VLAN is off: vlan_en=1 turns it on"},
        {10, kWorkModeAp, {{"vlan_id", "9"}, {"vlan_en", "1"}}, ""},
        {1,
         kWorkModeAp,
         {{"restart_time", "60"}},
         "restart_time: the reboot schedule is off: restart_en=1 turns it on"},
        {1, kWorkModeAp, {{"restart_en", "1"}, {"restart_type", "2"}}, ""},
        {12, kWorkModeStation, {{"restart_en", "1"}, {"ap_name", "Roof"}}, ""},
        // A value no field takes is the caller's mistake, told as such (exit 2), not per device.
        {12, kWorkModeAp, {{"vlan_en", "yes"}}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.apType) + " " + c.typed.front().first);
        // Judged from the device's record and the fields alone; no dialog is run.
        const std::optional<std::string> refusal = SetRefusalFor(Fields(c.typed), Record(c.apType, c.workMode));
        EXPECT_EQ(refusal.value_or(""), c.refusal);
    }
}
