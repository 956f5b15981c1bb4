// The countries of the wireless tab: the device's country code slots, the country table with its
// channel lists, and the country groups that some models use for their 5 GHz channels.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The device's country_code is a slot of this table; slots 62 to 255 are unused.
constexpr size_t kCountryCodeSlots = 62;
const std::array<std::string_view, kCountryCodeSlots>& CountryCodeTable();

// One country of the tab's list. The channel lists are comma-separated channel numbers; a number may
// carry "l" or "u" (the lower or upper channel of a 40 MHz pair), which the tool reads past.
struct country_entry
{
    std::string_view code;
    std::string_view name; // a language key
    std::string_view channels24;
    std::string_view channels20;
    std::string_view channels40;
    std::string_view channels80;
};

constexpr size_t kCountryCount = 42;
constexpr int kTestCountry = 41;
constexpr int kCanadaCountry = 3;
constexpr int kUnitedStatesCountry = 31;

// In the tab's order; the index is a country list item's data.
const std::array<country_entry, kCountryCount>& CountryTable();

// The 5 GHz channel lists of a country group.
struct country_group
{
    std::string_view channels20;
    std::string_view channels40;
    std::string_view channels80;
};

// The group whose lists replace the country's own 5 GHz lists for the models that use groups.
const country_group& CountryGroupOf(int country);

// The country table entry for a country code slot: the entry whose code is the slot's text. Nothing
// for an unused slot or a slot the table has no country for.
std::optional<int> CountryForCodeSlot(int slot);

// The slot whose text is the country's code; nothing for an index the table lacks.
std::optional<int> CodeSlotForCountry(int country);

// The country whose code is the text, ignoring case ("us", "Test").
std::optional<int> CountryForCodeText(std::string_view code);
