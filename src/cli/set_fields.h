// The fields of `set`: device-table column names, each with how its value goes into the
// configuration dialog's input, as if typed into the dialog's field for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "requests/config_save.h"

struct set_field
{
    const char* name;   // the device-table column
    bool oneDeviceOnly; // refused when more than one device is named
    // Puts the value (in the locale's codeset, written as `show --format json` prints it) into the
    // input; the reason when the dialog's field could not take it.
    std::optional<std::string> (*apply)(config_dialog_input& input, std::string_view value);
    // Why the device's dialog would not let the field be typed into (a model without it, a tab its
    // work mode disables, an enable box left unchecked), with every value of the call in the input;
    // null for fields every device takes.
    std::optional<std::string> (*refusedFor)(const ap_info_stu& record, const config_dialog_input& input) = nullptr;
};

// Every field `set` takes, in the order `show` prints their columns.
const std::vector<set_field>& SetFields();

// The field of that name; null when there is none.
const set_field* FindSetField(std::string_view name);

// The field names joined by ", ", for messages.
std::string SetFieldNames();

struct set_assignment
{
    const set_field* field = nullptr;
    std::string value;
};

// The dialog's input after typing each value into its field, in the order given (the wireless fields
// after the others, in the wireless tab's order); the first reason a field could not take its value.
std::optional<std::string> ApplySetAssignments(const std::vector<set_assignment>& assignments,
                                               config_dialog_input& input);

// Why this device's dialog would not take one of the fields, once every value is typed into a copy
// of its record; nothing when it takes them all.
std::optional<std::string> SetRefusalFor(const std::vector<set_assignment>& assignments, const ap_info_stu& record);
