// A value the command line gives for a list of a dialog: read as one of the list's codes, or refused
// with the codes the list offers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "requests/choice_list.h"

// A code as the device table holds it: plain decimal digits (at most six).
std::optional<int> ReadChoiceCode(std::string_view value);

// The list's codes, each with its text where that differs ("0 (Auto), 36, 40"); "nothing" when empty.
std::string OfferedChoices(const choice_list& list);

// value as one of the list's codes into picked, or the refusal in English that names them.
std::optional<std::string> PickChoice(std::string_view value, const choice_list& list, int& picked);

// The value in double quotes, for refusals.
std::string QuotedValue(std::string_view value);
