// The items of a drop-down list that a tab fills from the core's rules, and the item it selects.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct choice_item
{
    int code = 0;     // the item's data: the value the device gets
    std::string text; // a language key when translated, else the text shown as it stands
    bool translated = false;

    bool operator==(const choice_item&) const = default;
};

struct choice_list
{
    std::vector<choice_item> items;
    std::optional<size_t> selected; // position of the selected item; nothing selected when empty
    bool enabled = true;

    bool operator==(const choice_list&) const = default;

    std::optional<int> SelectedCode() const
    {
        if (!selected || *selected >= items.size())
            return std::nullopt;
        return items[*selected].code;
    }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        codes.reserve(items.size());
        for (const choice_item& item : items)
            codes.push_back(item.code);
        return codes;
    }

    std::optional<size_t> PositionOf(int code) const
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].code == code)
                return i;
        return std::nullopt;
    }

    bool Offers(int code) const { return PositionOf(code).has_value(); }

    // Selects the item whose code is code; when none is, the item at fallback (if there is one).
    void SelectCodeOr(int code, size_t fallback)
    {
        selected = PositionOf(code);
        if (!selected && fallback < items.size())
            selected = fallback;
    }
};
