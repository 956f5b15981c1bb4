// The scheduled reboot tab: the days and the time of the device's weekly restart, checked and built
// into the schedule request (type 5).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/config_info.h"
#include "requests/config_send_area.h"
#include "requests/validation_checks.h"
#include "support/language.h"

constexpr size_t kRebootDayCount = 7;

// The day boxes, Monday first: label key and the day's bit in restart_type.
struct reboot_day_row
{
    std::string_view label;
    uint8_t bit;
};

const std::array<reboot_day_row, kRebootDayCount>& RebootDays();

// The eighth box: it checks all seven days and has no bit of its own.
constexpr std::string_view kEverydayLabel = TextKey("Everyday");

// What the tab holds: the enable box, the time fields as typed (a number is read from its leading
// digits) and the eight day boxes.
struct reboot_tab_input
{
    bool enabled = false;
    std::u16string hour;
    std::u16string minute;
    std::array<bool, kRebootDayCount> days{};
    bool everyday = false;
};

// Which of the tab's controls take input; the enable box always does.
struct reboot_tab_enabling
{
    bool time = false; // the hour and minute fields
    std::array<bool, kRebootDayCount> days{};
    bool everyday = false;

    bool operator==(const reboot_tab_enabling&) const = default;
};

reboot_tab_input RebootTabInputFromRecord(const ap_info_stu& record);

// The day boxes of restart_type's bits (bit 0x01 is no day), with "Everyday" checked when all seven
// are, as the tab opens.
void SetRebootDays(reboot_tab_input& input, uint8_t bits);

// The hour and minute fields of a time in minutes after midnight, as the tab opens: 1440 is hour 24.
void SetRebootTime(reboot_tab_input& input, uint64_t minutes);

// An enabled schedule opens with every control enabled, also the seven days when all of them, and
// so "Everyday", are checked; a disabled one with every control disabled.
reboot_tab_enabling RebootTabEnablingFromRecord(const ap_info_stu& record);

// The enable box became checked or unchecked: the time fields and all eight day boxes follow it.
void ClickRebootEnable(bool checked, reboot_tab_input& input, reboot_tab_enabling& enabling);

// "Everyday" became checked or unchecked: the seven days take its state and are disabled while it
// is checked.
void ClickEveryday(bool checked, reboot_tab_input& input, reboot_tab_enabling& enabling);

// restart_type of the checked days.
uint8_t RebootDayBits(const std::array<bool, kRebootDayCount>& days);

// When the enable box is checked: both time fields filled, hour 0 to 23 and minute 0 to 59, at least
// one day; then the days and hour x 60 + minute. Unchecked, only restart_en changes. Fills the
// schedule payload of area and its flag (set when the 4 bytes differ from the record's).
ValidationResult CollectRebootTab(const ap_info_stu& record, const reboot_tab_input& input, config_send_area& area);
