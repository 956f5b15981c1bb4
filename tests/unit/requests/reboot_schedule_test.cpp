// The scheduled reboot tab without a widget: opening, the enable and "Everyday" rules, the checks
// and the 4 bytes of the schedule request.
#include "requests/reboot_schedule.h"

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace
{

// Each day is one bit, 0x02 for Monday up to 0x80 for Sunday, so all seven make 0xFE and bit 0x01
// belongs to no day.
constexpr uint8_t kMonday = 0x02, kFriday = 0x20, kAllDays = 0xFE;

// restart_time holds minutes since midnight, e.g. 210 is 03:30.
ap_info_stu ScheduleDevice(uint8_t enabled, uint8_t days, uint16_t minutes)
{
    ap_info_stu device;
    std::memset(&device, 0, sizeof(device));
    device.ap_type = 1;
    device.config.restart_en = enabled;
    device.config.restart_type = days;
    device.config.restart_time = minutes;
    return device;
}

struct Collected
{
    ValidationResult failure;
    config_send_area area;
};

Collected Collect(const ap_info_stu& record, const reboot_tab_input& input)
{
    Collected collected;
    collected.failure = CollectRebootTab(record, input, collected.area);
    return collected;
}

// Turns a bit mask into the seven check boxes through RebootDays' own bits, so bit 0x01 is
// dropped.
std::array<bool, kRebootDayCount> Days(uint8_t bits)
{
    std::array<bool, kRebootDayCount> days{};
    for (size_t day = 0; day < kRebootDayCount; ++day)
        days[day] = (bits & RebootDays()[day].bit) != 0;
    return days;
}

} // namespace

TEST(RebootTab, DayBoxesAndTheirBits)
{
    const char* const labels[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // The expected bit starts at 0x02 and doubles per day, ending at 0x80 on Sunday.
    uint8_t bit = 0x02;
    for (size_t day = 0; day < kRebootDayCount; ++day, bit = static_cast<uint8_t>(bit << 1))
    {
        EXPECT_EQ(RebootDays()[day].label, labels[day]);
        EXPECT_EQ(RebootDays()[day].bit, bit);
    }
    EXPECT_EQ(RebootDayBits(Days(kMonday | kFriday)), kMonday | kFriday);
    EXPECT_EQ(RebootDayBits(Days(0x01)), 0); // bit 0x01 is no day
}

TEST(RebootTab, OpensFromTheRecord)
{
    struct Case
    {
        const char* what;
        ap_info_stu record;
        reboot_tab_input input;
        reboot_tab_enabling enabling;
    };
    // Builds the enabling state with time, "Everyday" and all seven day boxes set alike.
    const auto all = [](bool on)
    {
        reboot_tab_enabling enabling;
        enabling.time = enabling.everyday = on;
        enabling.days.fill(on);
        return enabling;
    };
    const Case cases[] = {
        {"enabled, Monday and Friday at 03:30",
         ScheduleDevice(1, kMonday | kFriday, 210),
         {true, u"3", u"30", Days(kMonday | kFriday), false},
         all(true)},
        // All seven days check "Everyday" too, and the days stay enabled.
        {"enabled, every day at 00:00",
         ScheduleDevice(1, kAllDays, 0),
         {true, u"0", u"0", Days(kAllDays), true},
         all(true)},
        {"disabled, the record's days and time shown",
         ScheduleDevice(0, kAllDays | 0x01, 23 * 60 + 59),
         {false, u"23", u"59", Days(kAllDays), true},
         all(false)},
        {"a time past midnight shows as it is",
         ScheduleDevice(1, kMonday, 1500),
         {true, u"25", u"0", Days(kMonday), false},
         all(true)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The hour and minute texts are the minutes divided and taken modulo 60. 210 gives "3" and
        // "30", and 1500 gives "25" and "0" with no wrap to the next day.
        const reboot_tab_input input = RebootTabInputFromRecord(c.record);
        EXPECT_EQ(input.enabled, c.input.enabled);
        EXPECT_EQ(input.hour, c.input.hour);
        EXPECT_EQ(input.minute, c.input.minute);
        EXPECT_EQ(input.days, c.input.days);
        EXPECT_EQ(input.everyday, c.input.everyday);
        // Enabling follows restart_en alone: on, everything is enabled, even the day boxes when
        // all seven days open with "Everyday"; off, everything is disabled.
        EXPECT_EQ(RebootTabEnablingFromRecord(c.record), c.enabling);
    }
}

TEST(RebootTab, EnableAndEverydayClicks)
{
    const ap_info_stu record = ScheduleDevice(0, kMonday, 60);
    reboot_tab_input input = RebootTabInputFromRecord(record);
    reboot_tab_enabling enabling = RebootTabEnablingFromRecord(record);

    // Enabling turns on the time, "Everyday" and all day boxes.
    ClickRebootEnable(true, input, enabling);
    EXPECT_TRUE(input.enabled);
    EXPECT_TRUE(enabling.time && enabling.everyday);
    EXPECT_EQ(enabling.days, Days(kAllDays));

    // Checking "Everyday" checks all seven days and disables their boxes, while "Everyday" itself
    // stays enabled.
    ClickEveryday(true, input, enabling);
    EXPECT_EQ(input.days, Days(kAllDays));
    EXPECT_EQ(enabling.days, Days(0));
    EXPECT_TRUE(enabling.everyday);

    // Unchecking "Everyday" clears every day and enables the boxes again.
    ClickEveryday(false, input, enabling);
    EXPECT_EQ(input.days, Days(0));
    EXPECT_EQ(enabling.days, Days(kAllDays));

    input.days = Days(kFriday);
    // Disabling greys out every control but leaves the checked days as they are.
    ClickRebootEnable(false, input, enabling);
    EXPECT_FALSE(enabling.time || enabling.everyday);
    EXPECT_EQ(enabling.days, Days(0));
    EXPECT_EQ(input.days, Days(kFriday)); // disabling keeps what is checked
}

TEST(RebootTab, ChecksAndPayload)
{
    struct Case
    {
        const char* what;
        ap_info_stu record;
        std::function<void(reboot_tab_input&)> edit;
        std::string failure; // message key, or "" when the collect passes
        std::array<uint8_t, 4> payload;
        bool changed;
    };
    // Returns an edit that enables the schedule with the given texts and days and clears
    // "Everyday".
    const auto schedule = [](const char16_t* hour, const char16_t* minute, uint8_t days)
    {
        return [=](reboot_tab_input& in)
        {
            in.enabled = true;
            in.hour = hour;
            in.minute = minute;
            in.days = Days(days);
            in.everyday = false;
        };
    };
    const ap_info_stu off = ScheduleDevice(0, 0, 0);
    const ap_info_stu weekly = ScheduleDevice(1, kMonday | kFriday, 210);
    const char* const kEmpty = "The time can not be empty!";
    const char* const kError = "The time is error!";
    const char* const kNoDay = "Please selectting the day that you want to reboot!";
    // The cases show the order of checks: an empty field is reported before a range error (hour 24
    // with an empty minute), and a time error before a missing day. Text without digits reads as 0
    // and passes.
    const Case cases[] = {
        {"Monday and Friday at 03:30", off, schedule(u"3", u"30", kMonday | kFriday), "", {1, 0x22, 210, 0}, true},
        {"every day at 23:59",
         off,
         [&](reboot_tab_input& in)
         {
             // The schedule starts with no days, and the "Everyday" click fills all seven. 23:59
             // is 1439 minutes, 0x059F, stored as 0x9F then 0x05.
             schedule(u"23", u"59", 0)(in);
             // A throwaway enabling state; only the click's effect on the input matters here.
             reboot_tab_enabling enabling;
             ClickEveryday(true, in, enabling);
         },
         "",
         {1, 0xFE, 0x9F, 0x05},
         true},
        {"hour 24", off, schedule(u"24", u"0", kMonday), kError, {}, false},
        {"minute 60", off, schedule(u"0", u"60", kMonday), kError, {}, false},
        {"empty minute before the range", off, schedule(u"24", u"", kMonday), kEmpty, {}, false},
        {"empty hour", off, schedule(u"", u"0", kMonday), kEmpty, {}, false},
        {"no digits read as 0", off, schedule(u"x", u"y", kMonday), "", {1, kMonday, 0, 0}, true},
        {"time before the days", off, schedule(u"99", u"0", 0), kError, {}, false},
        {"no day", off, schedule(u"1", u"0", 0), kNoDay, {}, false},
        {"nothing changed", weekly, [](reboot_tab_input&) {}, "", {1, 0x22, 210, 0}, false},
        {"disabling keeps days and time",
         weekly,
         [](reboot_tab_input& in) { in.enabled = false; },
         "",
         {0, 0x22, 210, 0},
         true},
        {"disabled: nothing is checked",
         weekly,
         [](reboot_tab_input& in)
         {
             // A disabled schedule skips every check, so an empty hour and no days pass. The
             // payload keeps the record's days and time rather than the input's.
             in.enabled = false;
             in.hour = u"";
             in.days = Days(0);
         },
         "",
         {0, 0x22, 210, 0},
         true},
        {"a disabled record stays unchanged",
         ScheduleDevice(0, kFriday, 61),
         [](reboot_tab_input&) {},
         "",
         {0, kFriday, 61, 0},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        reboot_tab_input input = RebootTabInputFromRecord(c.record);
        c.edit(input);
        const Collected collected = Collect(c.record, input);
        // Every failure from this tab comes as a warning box and focuses no field.
        EXPECT_EQ(collected.failure ? collected.failure->messageKey : "", c.failure);
        if (collected.failure)
        {
            EXPECT_EQ(collected.failure->box, MessageBoxKind::Warning);
            EXPECT_EQ(collected.failure->focus, ValidationFocus::None);
            continue;
        }
        // The four bytes are the enable flag, the day bits, and the minutes low byte then high
        // byte: 210 gives 210, 0.
        EXPECT_EQ(collected.area.reboot, c.payload);
        // changed compares against the record: "nothing changed" yields the record's own bytes and
        // false.
        EXPECT_EQ(collected.area.reboot_changed, c.changed);
    }
}

TEST(RebootTab, AllSevenDaysOpenWithEverydayAndUncheckingMondaySaves0xFC)
{
    const ap_info_stu record = ScheduleDevice(1, kAllDays, 210);
    reboot_tab_input input = RebootTabInputFromRecord(record);
    const reboot_tab_enabling enabling = RebootTabEnablingFromRecord(record);
    ASSERT_TRUE(input.everyday);
    ASSERT_TRUE(enabling.days[0]);
    // The day boxes decide the saved bits, not "Everyday": 0xFE without Monday's 0x02 is 0xFC.
    input.days[0] = false; // the user unchecks Monday; "Everyday" stays checked
    const Collected collected = Collect(record, input);
    ASSERT_FALSE(collected.failure);
    EXPECT_EQ(collected.area.reboot, (std::array<uint8_t, 4>{1, 0xFC, 210, 0}));
    EXPECT_TRUE(collected.area.reboot_changed);

    // "Everyday" left checked over seven unchecked days is no schedule: refused, not sent as 0.
    input.days.fill(false);
    const Collected none = Collect(record, input);
    ASSERT_TRUE(none.failure);
    EXPECT_EQ(none.failure->messageKey, "Please selectting the day that you want to reboot!");
}
