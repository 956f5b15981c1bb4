// The configuration dialog's Save without a widget: which blocks change, the checks, the payloads
// and the order the requests go out in.
#include "requests/config_save.h"

#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

#include "common/recording_request_link.h"
#include "common/wireless_record.h"
#include "protocol/message_types.h"
#include "requests/send_plan.h"

namespace
{

ap_info_stu Device()
{
    ap_info_stu device;
    std::memset(&device, 0, sizeof(device));
    SetInfoMacText(device, "02:00:00:00:00:07");
    SetWirelessBlock(device, 1, false);
    ap_config_info& c = device.config;
    // The IP payload the save builds carries mode 1 (see the payload test), so mode 0 from the
    // record must still not count as an edit.
    c.ip_mode = 0; // a device may report 0: it is not a change
    const uint8_t ip[] = {192, 168, 1, 20}, mask[] = {255, 255, 255, 0}, gateway[] = {192, 168, 1, 1},
                  dns1[] = {8, 8, 8, 8};
    std::memcpy(c.ip, ip, 4);
    std::memcpy(c.ip_mask, mask, 4);
    std::memcpy(c.ip_gateway, gateway, 4);
    std::memcpy(c.ip_dns1, dns1, 4);
    c.ap_name.Assign("Roof-1");
    return device;
}

// Gathers what SaveConfiguration gives back: the failure, if any, and the send area whose changed
// flags and byte blocks BuildSendPlan later turns into requests.
struct Saved
{
    std::optional<config_save_failure> failure;
    config_send_area area;
    // This count is how the cases tell whether the in-use check ran. The cases expect 1 when the
    // address field was edited to a new value and 0 otherwise.
    int ipListings = 0; // how often the device table's addresses were asked for
};

// Saves the dialog after edit changed what the tabs show; the device table holds 192.168.1.20
// (the device itself) and 192.168.1.30.
template <typename Edit>
Saved Save(Edit edit, int apType = 1)
{
    ap_info_stu record = Device();
    record.ap_type = static_cast<uint16_t>(apType);
    // The input comes from the same record that is then handed to SaveConfiguration, so an edit
    // that does nothing leaves every block unchanged.
    config_dialog_input input = ConfigDialogInputFromRecord(record);
    edit(input);
    Saved saved;
    // The lambda captures saved by reference so each call is counted in the result. It lists the
    // device's own address as well, yet an unchanged address never reaches it, as the
    // NothingChanged test shows with 0 listings.
    const DeviceIpList ips = [&saved]
    {
        ++saved.ipListings;
        return std::vector<std::string>{"192.168.1.20", "192.168.1.30"};
    };
    saved.failure = SaveConfiguration(record, input, ips, saved.area);
    return saved;
}

// Keeps only the message types so tests compare the order of a plan without its payloads.
std::vector<uint16_t> Types(const std::vector<plan_request>& plan)
{
    std::vector<uint16_t> types;
    for (const plan_request& request : plan)
        types.push_back(request.msg_type);
    return types;
}

class ConfigSave : public testing::Test
{
protected:
    // Each test runs under the C.UTF-8 locale, so text conversion in the code under test behaves
    // the same on every machine; the name limits are counted in UTF-8 bytes.
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

} // namespace

TEST_F(ConfigSave, TheDialogShowsTheRecord)
{
    // The four address bytes come back as dotted text and the fixed name as UTF-16; dns2 was never
    // set, so it shows as all zeros.
    const ip_tab_input shown = ConfigDialogInputFromRecord(Device()).ip;
    EXPECT_EQ(shown.ip, "192.168.1.20");
    EXPECT_EQ(shown.mask, "255.255.255.0");
    EXPECT_EQ(shown.gateway, "192.168.1.1");
    EXPECT_EQ(shown.dns1, "8.8.8.8");
    EXPECT_EQ(shown.dns2, "0.0.0.0");
    EXPECT_EQ(shown.name, u"Roof-1");
}

TEST_F(ConfigSave, NothingChangedSendsNothingEvenWithIpModeZero)
{
    const Saved saved = Save([](config_dialog_input&) {});
    ASSERT_FALSE(saved.failure);
    EXPECT_FALSE(saved.area.ip_changed);
    EXPECT_FALSE(saved.area.name_changed);
    // No changed flag means an empty plan and no wait window. The zero listing count shows the
    // in-use lookup is skipped when the address is unchanged.
    EXPECT_TRUE(BuildSendPlan(saved.area, 1).empty());
    EXPECT_FALSE(WaitWindowAfterSave(saved.area));
    EXPECT_EQ(saved.ipListings, 0);
}

TEST_F(ConfigSave, WhatEachEditSendsOrWhyNot)
{
    struct Case
    {
        const char* what;
        std::function<void(config_dialog_input&)> edit;
        std::string failure;            // the message key, or "" when the save passes
        std::vector<uint16_t> requests; // the plan's message types, in order
        // How many times the device table's addresses must be asked for during this save.
        int ipListings;
    };
    const char* const kInUse = "The ip address is already in use, please respecify!";
    const std::vector<Case> cases = {
        {"only the secondary DNS: checked and sent, no in-use check",
         [](auto& in) { in.ip.dns2 = "8.8.4.4"; },
         "",
         {kMsgIpSet},
         0},
        {"an empty gateway field reads as 0.0.0.0", [](auto& in) { in.ip.gateway = ""; }, "", {kMsgIpSet}, 0},
        {"the address of another device", [](auto& in) { in.ip.ip = "192.168.1.30"; }, kInUse, {}, 1},
        {"a free address", [](auto& in) { in.ip.ip = "192.168.1.31"; }, "", {kMsgIpSet}, 1},
        {"an address that is no address",
         [](auto& in) { in.ip.ip = "192.168.1"; },
         "The ip address is invalid!",
         {},
         0},
        {"gateway in another subnet",
         [](auto& in) { in.ip.gateway = "192.168.2.1"; },
         "Ip address and gateway address is not in the same subnet!",
         {},
         0},
        {"only the name", [](auto& in) { in.ip.name = u"Roof-2"; }, "", {kMsgDeviceName}, 0},
        {"an empty name", [](auto& in) { in.ip.name = u""; }, "The device name can not be empty!", {}, 0},
        {"eleven Chinese characters are 33 bytes",
         [](auto& in) { in.ip.name = u"\u4E2D\u6587\u540D\u79F0\u5929\u7EBF\u5C4B\u9876\u5317\u5854\u4E1C"; },
         "Device name maximum allowed 32 bytes, only support combination of Chinese, ASCII characters",
         {},
         0},
        {"only the SSID", [](auto& in) { in.wireless.ssid = u"Orchard-2"; }, "", {kMsgWirelessSet}, 0},
        {"a failing wireless tab stops the save before the IP tab",
         [](auto& in)
         {
             in.wireless.ssid = u"";
             in.ip.ip = "192.168.1.30";
         },
         "The ssid can not be empty!",
         {},
         0},
        {"name, SSID and address: name, wireless, then IP",
         [](auto& in)
         {
             // Three blocks edited in the order name, power, address. The plan keeps its own
             // order, name, wireless, then IP, whatever order the edits were made in.
             in.ip.name = u"Roof-2";
             // A transmit power edit alone is enough to mark the wireless block changed.
             in.wireless.tx_power = u"21";
             in.ip.ip = "192.168.1.40";
         },
         "",
         {kMsgDeviceName, kMsgWirelessSet, kMsgIpSet},
         1},
        {"name and address: the name goes first",
         [](auto& in)
         {
             // The name request must precede the IP request: the sender test below shows every
             // request goes to the device's current address, with the move announced only right
             // before the IP request.
             in.ip.name = u"Roof-2";
             in.ip.ip = "192.168.1.40";
         },
         "",
         {kMsgDeviceName, kMsgIpSet},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Saved saved = Save(c.edit);
        // A failure is compared by its message key; "" stands for a save that passed.
        EXPECT_EQ(saved.failure ? saved.failure->failure.messageKey : "", c.failure);
        // The plan is only built for passing saves; a failed save's area is not examined.
        if (!saved.failure)
        {
            EXPECT_EQ(Types(BuildSendPlan(saved.area, 1)), c.requests);
        }
        // Checked even on failure: the in-use failure asked once, while failures found earlier
        // never asked.
        EXPECT_EQ(saved.ipListings, c.ipListings);
    }
}

TEST_F(ConfigSave, FailuresNameTheirTabBoxAndField)
{
    // A collision with another device reports on the IP tab in a plain box and focuses no field.
    const Saved inUse = Save([](auto& in) { in.ip.ip = "192.168.1.30"; });
    ASSERT_TRUE(inUse.failure);
    EXPECT_EQ(inUse.failure->tab, ConfigTab::Ip);
    EXPECT_EQ(inUse.failure->failure.box, MessageBoxKind::Plain);
    EXPECT_EQ(inUse.failure->failure.focus, ValidationFocus::None);

    // Whitespace alone counts as an empty SSID; that failure belongs to the wireless tab and
    // focuses the SSID field.
    const Saved noSsid = Save([](auto& in) { in.wireless.ssid = u"   "; });
    ASSERT_TRUE(noSsid.failure);
    EXPECT_EQ(noSsid.failure->tab, ConfigTab::Wireless);
    EXPECT_EQ(noSsid.failure->failure.focus, ValidationFocus::Ssid);

    // Model 4 takes the restricted set: a space is refused there and only there.
    const Saved restricted = Save([](auto& in) { in.ip.name = u"Roof 2"; }, 4);
    ASSERT_TRUE(restricted.failure);
    EXPECT_EQ(restricted.failure->failure.box, MessageBoxKind::Warning);
    EXPECT_EQ(restricted.failure->failure.focus, ValidationFocus::Name);
    // The same name with a space passes on model 1, so the space rule depends on ap_type.
    EXPECT_FALSE(Save([](auto& in) { in.ip.name = u"Roof 2"; }, 1).failure);
}

TEST_F(ConfigSave, IpPayloadKeepsTheBlockAndSetsModeAndApply)
{
    const Saved saved = Save(
        [](auto& in)
        {
            in.ip.ip = "192.168.1.41";
            in.ip.dns2 = "1.1.1.1";
        });
    ASSERT_FALSE(saved.failure);
    const std::vector<plan_request> plan = BuildSendPlan(saved.area, 1);
    ASSERT_EQ(plan.size(), 1u);
    const std::vector<uint8_t> expected = {1, 192, 168, 1, 41, 255, 255, 255, 0, 192, 168,
                                           1, 1,   8,   8, 8,  8,   1,   1,   1, 1,   1};
    EXPECT_EQ(plan[0].payload, expected);
    // moves_to carries the new address so the sender can announce the move before this request.
    EXPECT_EQ(plan[0].moves_to, "192.168.1.41");
    // An IP change without a VLAN block gets the {15, true, 3} window; with a VLAN block the
    // window is {60, false, 0}.
    EXPECT_EQ(WaitWindowAfterSave(saved.area), (wait_window_plan{15, true, 3}));
}

TEST_F(ConfigSave, NamePayloadIsTheNameZeroFilledWithItsLength)
{
    const Saved saved = Save([](auto& in) { in.ip.name = u"\u5C4B\u9876"; }); // 6 bytes in UTF-8
    ASSERT_FALSE(saved.failure);
    const std::vector<plan_request> plan = BuildSendPlan(saved.area, 1);
    ASSERT_EQ(plan.size(), 1u);
    // The payload is 33 bytes: 32 bytes of UTF-8 name padded with zeros, and the byte length last.
    // Here that is 6, for two three-byte characters. A 33-byte name cannot fit, hence the limit
    // error above.
    std::vector<uint8_t> expected(33, 0);
    const char name[] = "\xE5\xB1\x8B\xE9\xA1\xB6";
    std::memcpy(expected.data(), name, 6);
    expected[32] = 6;
    EXPECT_EQ(plan[0].payload, expected);
    // A name change on its own opens no wait window.
    EXPECT_FALSE(WaitWindowAfterSave(saved.area));
}

TEST_F(ConfigSave, AllFiveBlocksGoInTheDevicesOrderWithExtensionsByModel)
{
    // The area is built by hand, so all five changed flags can be set at once without going
    // through the dialog checks.
    config_send_area area;
    area.name_changed = area.wireless_changed = area.reboot_changed = area.vlan_changed = area.ip_changed = true;
    area.ip[1] = 10, area.ip[2] = 0, area.ip[3] = 0, area.ip[4] = 9, area.ip[kIpApplyByte] = 1;
    // When VLAN and IP change together, the apply moves from the IP block to the VLAN block: the
    // IP byte is cleared and the VLAN byte is set.
    ApplyIpWithVlan(area);
    EXPECT_EQ(area.ip[kIpApplyByte], 0);
    EXPECT_EQ(area.vlan[kVlanApplyByte], 1);
    EXPECT_EQ(WaitWindowAfterSave(area), (wait_window_plan{60, false, 0}));

    struct Sizes
    {
        int apType;
        size_t wireless;
        size_t vlan;
    };
    // Sizes follow the model: model 1 sends 328 wireless and 10 VLAN bytes, model 10 keeps 328 but
    // sends 24 VLAN bytes, and models 14 and 278 send 342 and 24.
    for (const Sizes s : {Sizes{1, 328, 10}, Sizes{10, 328, 24}, Sizes{14, 342, 24}, Sizes{278, 342, 24}})
    {
        const std::vector<plan_request> plan = BuildSendPlan(area, s.apType);
        // The order is fixed for every model, with IP last so the device moves only after the
        // other blocks have been delivered to its current address.
        ASSERT_EQ(Types(plan),
                  (std::vector<uint16_t>{kMsgDeviceName, kMsgWirelessSet, kMsgRebootSchedule, kMsgVlan, kMsgIpSet}));
        EXPECT_EQ(plan[1].payload.size(), s.wireless) << s.apType;
        EXPECT_EQ(plan[3].payload.size(), s.vlan) << s.apType;
        EXPECT_EQ(plan[4].moves_to, "10.0.0.9");
    }
}

TEST_F(ConfigSave, TheSenderAnnouncesTheMoveRightBeforeTheIpRequestAndStopsWhenAsked)
{
    const Saved saved = Save(
        [](auto& in)
        {
            in.ip.name = u"Roof-2";
            in.ip.ip = "192.168.1.40";
        });
    const std::vector<plan_request> plan = BuildSendPlan(saved.area, 1);
    CRecordingRequestLink link;
    // The sender is given the address and MAC the device has now, not the new address.
    SendPlan(link, "192.168.1.20", "02:00:00:00:00:07", plan);
    const std::vector<recorded_request> calls = link.Calls();
    // Two plan requests give three calls, because the move announcement is inserted between them.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].call + std::to_string(calls[0].msgType), "send8");
    EXPECT_EQ(calls[1].call, "move");
    EXPECT_EQ(calls[1].ip + " -> " + calls[1].newIp, "192.168.1.20 -> 192.168.1.40");
    EXPECT_EQ(calls[2].call + std::to_string(calls[2].msgType), "send3");
    for (const recorded_request& call : {calls[0], calls[2]})
    {
        // The IP request also goes to the old address; only the announcement names the new one.
        EXPECT_EQ(call.ip, "192.168.1.20") << "every request goes to the address the device has";
        EXPECT_EQ(call.mac, "02:00:00:00:00:07");
        EXPECT_TRUE(call.retransmit);
    }
    EXPECT_EQ(calls[0].payload.size(), 33u);
    EXPECT_EQ(calls[2].payload.size(), 22u);

    std::stop_source stopped;
    // With the stop requested before sending starts, not even the first request goes out.
    stopped.request_stop();
    CRecordingRequestLink idle;
    SendPlan(idle, "192.168.1.20", "02:00:00:00:00:07", plan, stopped.get_token());
    EXPECT_TRUE(idle.Calls().empty());
}

TEST_F(ConfigSave, IpAndVlanTogetherApplyOnTheVlanRequest)
{
    // Model 10 is one that sends the 24-byte VLAN block, per the size table above.
    const int kPortRich = 10;
    const Saved saved = Save(
        [](auto& in)
        {
            in.ip.ip = "192.168.1.41";
            in.vlan.enabled = true;
            for (std::u16string& field : in.vlan.fields)
                field = u"12";
        },
        kPortRich);
    ASSERT_FALSE(saved.failure);
    // IP and VLAN saved together apply on the VLAN request: its apply byte is 1 and the IP block's
    // is 0, the same rewrite ApplyIpWithVlan performs.
    EXPECT_EQ(saved.area.vlan[kVlanApplyByte], 1);
    EXPECT_EQ(saved.area.ip[kIpApplyByte], 0);
    EXPECT_EQ(WaitWindowAfterSave(saved.area), (wait_window_plan{60, false, 0}));

    const std::vector<plan_request> plan = BuildSendPlan(saved.area, kPortRich);
    ASSERT_EQ(Types(plan), (std::vector<uint16_t>{kMsgVlan, kMsgIpSet}));
    // All three identifier fields read 12 and are stored as two-byte values; the byte set to 1 is
    // the VLAN apply.
    const std::vector<uint8_t> vlan = {1, 0, 12, 0, 12, 0, 12, 0, 1, 0, // apply with the IP
                                       0, 0, 12, 0, 12, 0, 12, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(plan[0].payload, vlan);
    ASSERT_EQ(plan[1].payload.size(), 22u);
    EXPECT_EQ(plan[1].payload[kIpApplyByte], 0);
    EXPECT_EQ(plan[1].moves_to, "192.168.1.41");

    // The VLAN alone keeps its apply byte 0; the IP alone keeps its own 1.
    const Saved vlanOnly = Save([](auto& in) { in.vlan.enabled = true, in.vlan.fields.fill(u"12"); }, kPortRich);
    ASSERT_FALSE(vlanOnly.failure);
    // A VLAN change alone keeps its apply byte at 0 but still gets the {60, false, 0} window.
    EXPECT_EQ(vlanOnly.area.vlan[kVlanApplyByte], 0);
    EXPECT_EQ(WaitWindowAfterSave(vlanOnly.area), (wait_window_plan{60, false, 0}));
    const Saved ipOnly = Save([](auto& in) { in.ip.ip = "192.168.1.41"; }, kPortRich);
    // Without a VLAN change, model 10 leaves the IP apply byte at 1, as on model 1.
    EXPECT_EQ(ipOnly.area.ip[kIpApplyByte], 1);
}

TEST_F(ConfigSave, AVlanTabThatCannotOpenStillChecksItsRecord)
{
    // Models 12, 13 and 271 have no VLAN tab; a device that reports VLAN on with identifier 0 still
    // stops the save, and one with valid identifiers passes unchanged.
    for (const int apType : {12, 13, 271})
    {
        SCOPED_TRACE(apType);
        ap_info_stu record = Device();
        record.ap_type = static_cast<uint16_t>(apType);
        // The flag is on while both identifiers are still 0 from Device's zeroing, which the check
        // refuses.
        record.config.vlan_en = 1;
        config_send_area area;
        const std::optional<config_save_failure> failure =
            SaveConfiguration(record, ConfigDialogInputFromRecord(record), {}, area);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->tab, ConfigTab::Vlan);
        EXPECT_EQ(ValidationMessageText(failure->failure), "VLAN range:1-4094");

        record.config.vlan_id = 5;
        record.config.vlan_id_wlan = 6;
        ASSERT_FALSE(SaveConfiguration(record, ConfigDialogInputFromRecord(record), {}, area));
        // The input was read from this same record, so a passing check still marks the VLAN block
        // unchanged.
        EXPECT_FALSE(area.vlan_changed);
    }
}
