/*
 * Checks a command-line value against the codes a dialog list offers. The value is read as plain
 * decimal digits, looked up in the list, and either written to the caller's field or refused with
 * an English message. The refusal quotes the value and lists every offered code.
 */
#include "requests/choice_pick.h"

#include <algorithm>

std::optional<int> ReadChoiceCode(std::string_view value)
{
    // At most six digits keeps the largest code, 999999, inside an int. Leading zeros pass, so
    // "040" reads as 40.
    if (value.empty() || value.size() > 6 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int code = 0;
    for (char c : value)
        code = code * 10 + (c - '0');
    return code;
}

std::string OfferedChoices(const choice_list& list)
{
    std::string text;
    for (const choice_item& item : list.items)
    {
        const std::string code = std::to_string(item.code);
        // An item whose text is just its number adds only the number. For example, {0, "Auto"}
        // then {36, "36"} gives "0 (Auto), 36".
        text += (text.empty() ? "" : ", ") + code + (item.text == code ? "" : " (" + item.text + ")");
    }
    return text.empty() ? "nothing" : text;
}

std::optional<std::string> PickChoice(std::string_view value, const choice_list& list, int& picked)
{
    const std::optional<int> code = ReadChoiceCode(value);
    // A value that is not a number is refused the same way as a number the list lacks.
    if (!code || !list.Offers(*code))
        return QuotedValue(value) + " is not offered; the device offers " + OfferedChoices(list);
    // picked is written only on success, so a refusal leaves the caller's field unchanged.
    picked = *code;
    return std::nullopt;
}

std::string QuotedValue(std::string_view value)
{
    return "\"" + std::string(value) + "\"";
}
