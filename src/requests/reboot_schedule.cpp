/*
 * Maps the scheduled-reboot tab between a record's restart fields and the tab's controls. The day
 * boxes map to the bits of restart_type, and the time, in minutes after midnight, maps to hour and
 * minute texts. Click handlers keep the check states and the enabling of the controls in step.
 * Collection checks the time and days, builds the schedule block from a copy of the record, and
 * flags it when it differs.
 */
#include "requests/reboot_schedule.h"

#include <algorithm>

#include "support/language.h"
#include "support/validation_rules.h"

namespace
{

// Monday is 0x02 and each later day doubles, up to Sunday at 0x80. Bit 0x01 belongs to no box.
constexpr std::array<reboot_day_row, kRebootDayCount> kRebootDays = {{
    {TextKey("Monday"), 0x02},
    {TextKey("Tuesday"), 0x04},
    {TextKey("Wednesday"), 0x08},
    {TextKey("Thursday"), 0x10},
    {TextKey("Friday"), 0x20},
    {TextKey("Saturday"), 0x40},
    {TextKey("Sunday"), 0x80},
}};

constexpr int kMinutesPerHour = 60;
constexpr int64_t kLastHour = 23;
constexpr int64_t kLastMinute = 59;

std::u16string NumberText(uint64_t value)
{
    const std::string text = std::to_string(value);
    // The digits are ASCII, so widening each char gives the same digits in UTF-16.
    return std::u16string(text.begin(), text.end());
}

ValidationFailure Fail(const char* key)
{
    // Every refusal on this tab is a warning box that moves no focus.
    return ValidationFailure{key, MessageBoxKind::Warning, ValidationFocus::None, {}, {}};
}

} // namespace

const std::array<reboot_day_row, kRebootDayCount>& RebootDays()
{
    return kRebootDays;
}

reboot_tab_input RebootTabInputFromRecord(const ap_info_stu& record)
{
    const ap_config_info& c = record.config;
    reboot_tab_input input;
    input.enabled = c.restart_en != 0;
    SetRebootDays(input, c.restart_type);
    SetRebootTime(input, uint16_t{c.restart_time});
    return input;
}

void SetRebootDays(reboot_tab_input& input, uint8_t bits)
{
    for (size_t day = 0; day < kRebootDayCount; ++day)
        input.days[day] = (bits & kRebootDays[day].bit) != 0;
    // For example, 0xFE checks all seven days and so "Everyday". 0x03 checks Monday alone, because
    // 0x01 is ignored.
    input.everyday = std::all_of(input.days.begin(), input.days.end(), [](bool checked) { return checked; });
}

void SetRebootTime(reboot_tab_input& input, uint64_t minutes)
{
    // For example, 605 minutes gives "10" and "5", and 1440 gives "24" and "0".
    input.hour = NumberText(minutes / kMinutesPerHour);
    input.minute = NumberText(minutes % kMinutesPerHour);
}

reboot_tab_enabling RebootTabEnablingFromRecord(const ap_info_stu& record)
{
    // Opening applies "Everyday" unchecked (the days enabled) before it checks the days of the
    // record, so an enabled schedule of all seven days keeps its days enabled.
    const bool enabled = record.config.restart_en != 0;
    reboot_tab_enabling enabling;
    enabling.time = enabled;
    // The days are enabled even when "Everyday" will show checked, unlike ClickEveryday, which
    // disables them.
    enabling.days.fill(enabled);
    enabling.everyday = enabled;
    return enabling;
}

void ClickRebootEnable(bool checked, reboot_tab_input& input, reboot_tab_enabling& enabling)
{
    input.enabled = checked;
    enabling.time = checked;
    // The day checks themselves are left alone. Only whether the boxes take input changes.
    enabling.days.fill(checked);
    enabling.everyday = checked;
}

void ClickEveryday(bool checked, reboot_tab_input& input, reboot_tab_enabling& enabling)
{
    input.everyday = checked;
    input.days.fill(checked);
    // Unchecking clears all seven days and enables them again, so the user must pick days anew.
    enabling.days.fill(!checked);
}

uint8_t RebootDayBits(const std::array<bool, kRebootDayCount>& days)
{
    uint8_t bits = 0;
    for (size_t day = 0; day < kRebootDayCount; ++day)
        if (days[day])
            bits |= kRebootDays[day].bit;
    return bits;
}

ValidationResult CollectRebootTab(const ap_info_stu& record, const reboot_tab_input& input, config_send_area& area)
{
    // Only the flag is reset here. On a failure, the schedule payload keeps whatever it held
    // before.
    area.reboot_changed = false;
    // A copy is used, so the record stays as it was for the comparison below.
    ap_config_info next = record.config;
    if (!input.enabled)
        next.restart_en = 0;
    else
    {
        if (input.hour.empty() || input.minute.empty())
            return Fail(TextKey("The time can not be empty!"));
        const int64_t hour = ReadDecimalNumber(input.hour);
        const int64_t minute = ReadDecimalNumber(input.minute);
        // A negative reading also passes these upper bounds.
        if (hour > kLastHour || minute > kLastMinute)
            return Fail(TextKey("The time is error!"));
        // "Everyday" has no bit: with all seven days unchecked by hand it would send a schedule that
        // never fires, so only the seven days count.
        const uint8_t bits = RebootDayBits(input.days);
        if (bits == 0)
            return Fail(TextKey("Please selectting the day that you want to reboot!"));
        next.restart_en = 1;
        next.restart_type = bits;
        // For example, hour "7" and minute "30" give 7 × 60 + 30 = 450.
        next.restart_time = static_cast<uint16_t>(hour * kMinutesPerHour + minute);
    }
    const std::span<const uint8_t> payload = ConfigBlockBytes(next, kConfigRebootBlock);
    std::copy(payload.begin(), payload.end(), area.reboot.begin());
    area.reboot_changed = ConfigBlockDiffers(next, record.config, kConfigRebootBlock);
    return std::nullopt;
}
