// The VLAN tab without a widget: what each model shows, who may edit, the checks in their order and
// the bytes of the VLAN request.
#include "requests/vlan_settings.h"

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "requests/config_save.h"
#include "requests/send_plan.h"
#include "support/language.h"

namespace
{

// Work-mode values written into the record's config. With port-rich model 10, mode 1 lets the tab
// edit and mode 0 does not.
constexpr int kWorkModeAp = 1;
constexpr int kWorkModeStation = 0;

// A device with VLAN on, every identifier distinct and the bytes around them set, so a test sees
// which bytes come from the record.
ap_info_stu VlanDevice(int apType)
{
    ap_info_stu device;
    // The record starts all zero, so any nonzero byte a test sees comes from an assignment below.
    std::memset(&device, 0, sizeof(device));
    SetInfoMacText(device, "02:00:00:00:00:0a");
    device.ap_type = static_cast<uint16_t>(apType);
    ap_config_info& c = device.config;
    c.ap_type = static_cast<uint16_t>(apType);
    c.work_mode = kWorkModeAp;
    c.vlan_en = 1;
    // unread_733 is payload byte 1 and must come back unchanged as 0x33.
    c.unread_733 = 0x33;
    // The identifiers go out little-endian in payload bytes 2 to 7: 100 as {100, 0}, 200 as {200,
    // 0}, and 300 = 0x012C as {0x2C, 1}.
    c.vlan_id = 100;
    c.vlan_id_wlan = 200;
    c.vlan_id_lan = 300;
    c.unread_740[0] = 0x40; // byte 8 of the payload: the apply flag goes out as 0
    c.unread_740[1] = 0x41;
    // bridge_transparent and tdmaEn are extension bytes 0 and 1, and every expected extension
    // carries them as 1 from the record.
    c.bridge_transparent = 1;
    c.tdmaEn = 1;
    // PVID, LAN3 and LAN4 fill extension bytes 2 to 7 little-endian: 400 = 0x190 as {0x90, 1}, 500
    // as {0xF4, 1}, and 600 as {0x58, 2}.
    c.vlan_pvid = 400;
    c.vlan_id_lan3 = 500;
    c.vlan_id_lan4 = 600;
    c.unread_750[0] = 0x50; // extension bytes 8 and 9 are the record's
    c.unread_750[1] = 0x51;
    c.unread_750[2] = 0x52; // 10 to 13 go out as 0
    c.unread_750[3] = 0x53;
    c.wl_dfs = 1;
    c.unread_755 = 0x55;
    return device;
}

// Result of one collect: the failed check, if any, and the send area that CollectVlanTab fills
// with the VLAN payload, its extension and the changed flag.
struct Collected
{
    ValidationResult failure;
    config_send_area area;
};

// Opens the tab from the record and applies the test's edit to the inputs. It then runs the
// collect against the same record, which decides both what is checked and which bytes keep the
// record's values.
Collected Collect(const ap_info_stu& record, const std::function<void(vlan_tab_input&)>& edit)
{
    vlan_tab_input input = VlanTabInputFromRecord(record);
    edit(input);
    Collected collected;
    collected.failure = CollectVlanTab(record, input, collected.area);
    return collected;
}

std::string Described(const ValidationResult& failure)
{
    // Joins the subject key and the message key with a space, so the expected "VLAN range:1-4094"
    // is the subject followed by the range key. A passing collect gives "".
    return failure ? failure->subjectKey + " " + failure->messageKey : "";
}

} // namespace

TEST(VlanTab, FieldsShownAndLabelledByModel)
{
    using F = VlanField;
    struct Case
    {
        int apType;
        VlanPortGroup group;
        std::vector<VlanField> shown;
        std::string_view lan2Label;
    };
    // Four groups by model. Port-rich shows all six fields. Single-LAN stops at port 2 and labels
    // it LAN. DFS shows PVID, management and wireless. Basic models show only management and
    // wireless.
    const Case cases[] = {
        {10, VlanPortGroup::PortRich, {F::Pvid, F::Manage, F::Wlan, F::Lan2, F::Lan3, F::Lan4}, "LAN2"},
        {268, VlanPortGroup::PortRich, {F::Pvid, F::Manage, F::Wlan, F::Lan2, F::Lan3, F::Lan4}, "LAN2"},
        {269, VlanPortGroup::PortRich, {F::Pvid, F::Manage, F::Wlan, F::Lan2, F::Lan3, F::Lan4}, "LAN2"},
        {11, VlanPortGroup::SingleLan, {F::Pvid, F::Manage, F::Wlan, F::Lan2}, "LAN"},
        {270, VlanPortGroup::SingleLan, {F::Pvid, F::Manage, F::Wlan, F::Lan2}, "LAN"},
        {14, VlanPortGroup::Dfs, {F::Pvid, F::Manage, F::Wlan}, "LAN2"},
        {278, VlanPortGroup::Dfs, {F::Pvid, F::Manage, F::Wlan}, "LAN2"},
        {1, VlanPortGroup::Basic, {F::Manage, F::Wlan}, "LAN2"},
        {12, VlanPortGroup::Basic, {F::Manage, F::Wlan}, "LAN2"},
        {271, VlanPortGroup::Basic, {F::Manage, F::Wlan}, "LAN2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.apType);
        EXPECT_EQ(VlanPortGroupOf(c.apType), c.group);
        std::vector<VlanField> shown;
        // Probes the fields in one fixed order so the collected list compares in that order with
        // the expected one.
        for (VlanField field : {F::Pvid, F::Manage, F::Wlan, F::Lan2, F::Lan3, F::Lan4})
            if (IsVlanFieldShown(c.apType, field))
                shown.push_back(field);
        EXPECT_EQ(shown, c.shown);
        // Port 2 is labelled "LAN" only on single-LAN models. Every other group keeps "LAN2", even
        // where the field is hidden.
        EXPECT_EQ(VlanFieldLabel(c.apType, F::Lan2), c.lan2Label);
        EXPECT_EQ(VlanFieldLabel(c.apType, F::Manage), "Manage VLAN");
        EXPECT_EQ(VlanFieldLabel(c.apType, F::Lan3), "LAN3");
    }
}

TEST(VlanTab, OnlyAnAccessPointOrADfsModelMayEdit)
{
    struct Case
    {
        int apType;
        int workMode;
        bool editable;
    };
    // Model 14 may edit in Station mode, while model 10 may edit only as an access point. Model 1
    // in mode 2 may not edit.
    const Case cases[] = {
        {14, kWorkModeStation, true},
        {10, kWorkModeStation, false},
        {10, kWorkModeAp, true},
        {1, 2, false},
        {272, 3, true},
        {11, kWorkModeAp, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsVlanTabEditable(c.apType, c.workMode), c.editable) << c.apType << " mode " << c.workMode;
        // With the VLAN box checked, the fields follow editability. Unchecked, they are disabled
        // for every model and mode listed.
        EXPECT_EQ(AreVlanFieldsEnabled(c.apType, c.workMode, true), c.editable);
        EXPECT_FALSE(AreVlanFieldsEnabled(c.apType, c.workMode, false));
    }
}

TEST(VlanTab, OpensWithTheRecordsNumbers)
{
    const vlan_tab_input input = VlanTabInputFromRecord(VlanDevice(10));
    EXPECT_TRUE(input.enabled);
    // Each field shows the record's number as decimal text. The PVID shows 400 from vlan_pvid, not
    // from vlan_id.
    EXPECT_EQ(input.Field(VlanField::Pvid), u"400");
    EXPECT_EQ(input.Field(VlanField::Manage), u"100");
    EXPECT_EQ(input.Field(VlanField::Wlan), u"200");
    EXPECT_EQ(input.Field(VlanField::Lan2), u"300");
    EXPECT_EQ(input.Field(VlanField::Lan3), u"500");
    EXPECT_EQ(input.Field(VlanField::Lan4), u"600");

    ap_info_stu off = VlanDevice(1);
    // A record with VLAN off opens the tab unchecked.
    off.config.vlan_en = 0;
    EXPECT_FALSE(VlanTabInputFromRecord(off).enabled);
}

TEST(VlanTab, ChecksInOrderWithTheFieldsNameAndRange)
{
    using F = VlanField;
    struct Case
    {
        const char* what;
        int apType;
        std::function<void(vlan_tab_input&)> edit;
        std::string failure; // subject and message key, or "" when the collect passes
        ValidationFocus focus;
    };
    // Builds an edit that writes each listed field's text in the given order.
    const auto set = [](std::initializer_list<std::pair<F, const char16_t*>> list)
    {
        // The pairs are copied into a vector because an initializer_list's array ends with the
        // call, while the returned lambda lives on in the case table.
        return [fields = std::vector(list)](vlan_tab_input& in)
        {
            for (const auto& [field, text] : fields)
                in.Field(field) = text;
        };
    };
    // A failure on the management field has the subject VLAN followed by the range key. The other
    // fields put their own label in front in the same way.
    const std::string vlan = "VLAN range:1-4094";
    // The range is 1 to 4094 inclusive: 0 and 4095 fail, while 1 and 4094 pass. Text is read by
    // its leading digits, so "x5" counts as 0 and "12x" as 12. A number too large for any integer
    // still fails. When two fields are bad, the earlier check wins: management, then wireless,
    // then PVID, then the ports.
    const Case cases[] = {
        {"management 0", 1, set({{F::Manage, u"0"}}), vlan, ValidationFocus::VlanManage},
        {"management 4095", 1, set({{F::Manage, u"4095"}}), vlan, ValidationFocus::VlanManage},
        {"management 1", 1, set({{F::Manage, u"1"}}), "", ValidationFocus::None},
        {"management 4094", 1, set({{F::Manage, u"4094"}}), "", ValidationFocus::None},
        {"empty management", 1, set({{F::Manage, u""}}), vlan, ValidationFocus::VlanManage},
        {"no digits read as 0", 1, set({{F::Manage, u"x5"}}), vlan, ValidationFocus::VlanManage},
        {"leading digits count", 1, set({{F::Manage, u"12x"}}), "", ValidationFocus::None},
        {"a huge number", 1, set({{F::Manage, u"99999999999999999999999"}}), vlan, ValidationFocus::VlanManage},
        {"management before wireless", 10, set({{F::Wlan, u"0"}, {F::Manage, u"0"}}), vlan,
         ValidationFocus::VlanManage},
        {"wireless before PVID", 10, set({{F::Pvid, u"0"}, {F::Wlan, u"4095"}}), "WLAN range:1-4094",
         ValidationFocus::VlanWlan},
        {"PVID before the ports", 10, set({{F::Lan2, u"0"}, {F::Pvid, u""}}), "PVID range:1-4094",
         ValidationFocus::VlanPvid},
        {"port-rich: port 2 is LAN2", 10, set({{F::Lan3, u"0"}, {F::Lan2, u""}}), "LAN2 range:1-4094",
         ValidationFocus::VlanLan2},
        {"port-rich: port 3", 268, set({{F::Lan4, u"0"}, {F::Lan3, u"4095"}}), "LAN3 range:1-4094",
         ValidationFocus::VlanLan3},
        {"port-rich: port 4", 269, set({{F::Lan4, u"0"}}), "LAN4 range:1-4094", ValidationFocus::VlanLan4},
        {"single-LAN: an empty port 2 is LAN", 11, set({{F::Lan2, u""}}), "LAN range:1-4094",
         ValidationFocus::VlanLan2},
        {"single-LAN: ports 3 and 4 are not checked", 270, set({{F::Lan3, u"0"}, {F::Lan4, u""}}), "",
         ValidationFocus::None},
        {"DFS: PVID checked", 14, set({{F::Pvid, u"4095"}}), "PVID range:1-4094", ValidationFocus::VlanPvid},
        {"DFS: no ports checked", 277, set({{F::Lan2, u"0"}, {F::Lan3, u"0"}, {F::Lan4, u"0"}}), "",
         ValidationFocus::None},
        {"ordinary: PVID and ports not checked", 1,
         set({{F::Pvid, u""}, {F::Lan2, u"0"}, {F::Lan3, u"0"}, {F::Lan4, u"0"}}), "", ValidationFocus::None},
        {"unchecked: nothing is checked", 10,
         [](vlan_tab_input& in)
         {
             // Unchecking skips every check, even though all six fields hold the out-of-range 0.
             in.enabled = false;
             in.fields.fill(u"0");
         },
         "", ValidationFocus::None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Collected collected = Collect(VlanDevice(c.apType), c.edit);
        EXPECT_EQ(Described(collected.failure), c.failure);
        // Every failure is a warning whose focus maps back to a VLAN field. The Name focus,
        // checked after the loop, maps to none.
        if (collected.failure)
        {
            EXPECT_EQ(collected.failure->box, MessageBoxKind::Warning);
            EXPECT_EQ(collected.failure->focus, c.focus);
            EXPECT_TRUE(VlanFieldOfFocus(c.focus));
        }
    }
    EXPECT_FALSE(VlanFieldOfFocus(ValidationFocus::Name));
}

TEST(VlanTab, FailureTextIsTheNameThenTheRange)
{
    // Single-LAN model 11 with an empty port 2 fails under port 2's label, LAN.
    const Collected collected = Collect(VlanDevice(11), [](vlan_tab_input& in) { in.Field(VlanField::Lan2) = u""; });
    ASSERT_TRUE(collected.failure);
    EXPECT_EQ(ValidationMessageText(*collected.failure), "LAN range:1-4094");

    // Both parts are language keys; the command line keeps the program's own English.
    CTempDir directory;
    // Language 1033 maps to Test.lng, whose ProgramOutStr section gives text for both keys of the
    // failure.
    WriteTextFile(directory.Path() + "Languages/Language.ini", "[LCID]\r\n1033=Test\r\n");
    WriteTextFile(directory.Path() + "Languages/Test.lng",
                  "[ProgramOutStr]\r\nlan=LAN port\r\nrange:1-4094=must lie from 1 to 4094\r\n");
    InitLanguage(directory.Path(), 1033);
    // Once a language is loaded, each part is translated on its own and the two are joined with a
    // space. The English form ignores the loaded language.
    EXPECT_EQ(ValidationMessageText(*collected.failure), "LAN port must lie from 1 to 4094");
    EXPECT_EQ(EnglishValidationMessageText(*collected.failure), "LAN range:1-4094");
}

TEST(VlanTab, PayloadAndExtensionBytes)
{
    // Port-rich: every identifier goes out, the record's other bytes with them, the apply byte and
    // extension bytes 10 to 13 zero.
    const Collected rich = Collect(VlanDevice(10),
                                   [](vlan_tab_input& in)
                                   {
                                       in.Field(VlanField::Manage) = u"1";
                                       in.Field(VlanField::Wlan) = u"4094";
                                       in.Field(VlanField::Lan2) = u"258";
                                       in.Field(VlanField::Pvid) = u"7";
                                       in.Field(VlanField::Lan3) = u"8";
                                       in.Field(VlanField::Lan4) = u"9";
                                   });
    ASSERT_FALSE(rich.failure);
    EXPECT_TRUE(rich.area.vlan_changed);
    // Manage 1 is {1, 0}, WLAN 4094 = 0x0FFE is {0xFE, 0x0F}, and LAN2 258 = 0x0102 is {2, 1}.
    // Bytes 1 and 9 are the record's 0x33 and 0x41, and byte 8 is the apply flag sent as 0.
    EXPECT_EQ(rich.area.vlan, (std::array<uint8_t, 10>{1, 0x33, 1, 0, 0xFE, 0x0F, 2, 1, 0, 0x41}));
    // The extension holds the record's bridge_transparent and tdmaEn, then PVID 7, LAN3 8 and LAN4
    // 9 little-endian, then the record's 0x50 and 0x51, then four zero bytes.
    EXPECT_EQ(rich.area.vlan_extension, (std::array<uint8_t, 14>{1, 1, 7, 0, 8, 0, 9, 0, 0x50, 0x51, 0, 0, 0, 0}));
    // A port-rich model sends one request carrying both parts: 10 + 14 = 24 bytes.
    const std::vector<plan_request> richPlan = BuildSendPlan(rich.area, 10);
    ASSERT_EQ(richPlan.size(), 1u);
    EXPECT_EQ(richPlan[0].payload.size(), 24u);

    // Ordinary model: 10 bytes; the PVID and port fields are neither checked nor sent.
    const Collected plain = Collect(VlanDevice(1),
                                    [](vlan_tab_input& in)
                                    {
                                        in.Field(VlanField::Manage) = u"5";
                                        in.Field(VlanField::Pvid) = u"0";
                                        in.Field(VlanField::Lan2) = u"6";
                                    });
    ASSERT_FALSE(plain.failure);
    // Only management changes, to 5. WLAN keeps 200, and port 2 keeps the record's 300 as {0x2C,
    // 1} although 6 was typed. The typed PVID of 0 is never checked.
    EXPECT_EQ(plain.area.vlan, (std::array<uint8_t, 10>{1, 0x33, 5, 0, 200, 0, 0x2C, 1, 0, 0x41}));
    const std::vector<plan_request> plainPlan = BuildSendPlan(plain.area, 1);
    ASSERT_EQ(plainPlan.size(), 1u);
    // An ordinary model's request is the 10 VLAN bytes alone.
    EXPECT_EQ(plainPlan[0].payload, (std::vector<uint8_t>{1, 0x33, 5, 0, 200, 0, 0x2C, 1, 0, 0x41}));

    // Single-LAN: port 2 goes out, ports 3 and 4 keep the record's values.
    const Collected single = Collect(VlanDevice(11),
                                     [](vlan_tab_input& in)
                                     {
                                         in.Field(VlanField::Lan2) = u"17";
                                         in.Field(VlanField::Lan3) = u"18";
                                     });
    ASSERT_FALSE(single.failure);
    EXPECT_EQ(single.area.vlan[6], 17);
    // Port 3 was typed as 18 but still goes out as the record's 500.
    EXPECT_EQ(single.area.vlan_extension[4] | single.area.vlan_extension[5] << 8, 500);
}

TEST(VlanTab, UncheckingKeepsTheRecordsIdentifiers)
{
    const Collected collected = Collect(VlanDevice(10),
                                        [](vlan_tab_input& in)
                                        {
                                            in.enabled = false;
                                            in.Field(VlanField::Manage) = u"9";
                                            in.Field(VlanField::Pvid) = u"9";
                                        });
    ASSERT_FALSE(collected.failure);
    // The area is marked changed because the enable byte goes from the record's 1 to 0.
    EXPECT_TRUE(collected.area.vlan_changed);
    // The identifiers stay the record's 100, 200 and 300. The 9s typed while the box was unchecked
    // are dropped.
    EXPECT_EQ(collected.area.vlan, (std::array<uint8_t, 10>{0, 0x33, 100, 0, 200, 0, 0x2C, 1, 0, 0x41}));
    // The extension also keeps the record's PVID 400, LAN3 500 and LAN4 600.
    EXPECT_EQ(collected.area.vlan_extension,
              (std::array<uint8_t, 14>{1, 1, 0x90, 1, 0xF4, 1, 0x58, 2, 0x50, 0x51, 0, 0, 0, 0}));
}

TEST(VlanTab, ChangedOnlyWhenTheDevicesSettingsDiffer)
{
    struct Case
    {
        const char* what;
        int apType;
        std::function<void(vlan_tab_input&)> edit;
        bool changed;
    };
    // A PVID edit counts on model 14, which sends the extension, but not on model 1, which neither
    // checks nor sends it. "0100" parses to the record's own 100, so it changes nothing.
    const Case cases[] = {
        // The apply byte and the zeroed extension bytes are the record's when compared.
        {"nothing edited", 10, [](vlan_tab_input&) {}, false},
        {"the same number written differently", 1, [](vlan_tab_input& in) { in.Field(VlanField::Manage) = u"0100"; },
         false},
        {"only the PVID of an extension model", 14, [](vlan_tab_input& in) { in.Field(VlanField::Pvid) = u"401"; },
         true},
        {"a PVID typed for an ordinary model", 1, [](vlan_tab_input& in) { in.Field(VlanField::Pvid) = u"401"; },
         false},
        {"only the wireless identifier", 1, [](vlan_tab_input& in) { in.Field(VlanField::Wlan) = u"201"; }, true},
        {"switched off", 1, [](vlan_tab_input& in) { in.enabled = false; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Collected collected = Collect(VlanDevice(c.apType), c.edit);
        ASSERT_FALSE(collected.failure);
        EXPECT_EQ(collected.area.vlan_changed, c.changed);
    }

    ap_info_stu off = VlanDevice(1);
    off.config.vlan_en = 0;
    // With VLAN off in the record and left off, the out-of-range 0 is not checked. The record's
    // identifiers go out unchanged, so nothing is marked changed.
    EXPECT_FALSE(Collect(off, [](vlan_tab_input& in) { in.Field(VlanField::Manage) = u"0"; }).area.vlan_changed);
}
