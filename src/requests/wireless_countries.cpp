/*
 * Holds the wireless tab's fixed country data and the lookups between its three numberings: the
 * device's code slot (a position in kCountryCodes), the country index (a position in kCountries,
 * which is also the tab's list order) and the code text. Countries share the channel list
 * constants, and CountryGroupOf swaps in a group's 5 GHz lists by country index. Each lookup is a
 * linear search over at most 62 entries, and the static_assert ties the two tables together at
 * compile time.
 */
#include "requests/wireless_countries.h"

#include <algorithm>
#include <strings.h>

#include "support/language.h"

namespace
{

// Slot n is the code the device reports as country_code n, so entries keep their positions: slot 0
// is "CN", slot 1 is "US", slot 26 is "CA". Some codes here, such as "NL" or "SE", have no
// kCountries entry, so their slots map to no country.
constexpr std::array<std::string_view, kCountryCodeSlots> kCountryCodes = {
    "CN", "US", "GB", "ES", "IT", "FR", "DE", "NL", "CZ", "PL", "EE", "RU",  "TR",  "SE",  "CH", "DK",
    "BE", "BG", "AM", "FI", "SI", "SK", "RO", "PT", "AT", "GR", "CA", "MX",  "BR",  "AR",  "CL", "CO",
    "PE", "LV", "IN", "ID", "PH", "VN", "TH", "KR", "HK", "TW", "MY", "NZ",  "AU",  "PK",  "AE", "IQ",
    "SA", "ZA", "EG", "MA", "IL", "BD", "IR", "NP", "UA", "VE", "HU", "AUT", "CHL", "Test"};

// The channel lists that the country table shares: A for 2.4 GHz, B, C and D for 5 GHz at 20, 40 and
// 80 MHz.
constexpr std::string_view kA1 = "0,1,2,3,4,5,6,7,8,9,10,11,12,13";
// kA2 stops at channel 11 where kA1 goes to 13; only Canada, Colombia, Mexico, Taiwan and the
// United States use it.
constexpr std::string_view kA2 = "0,1,2,3,4,5,6,7,8,9,10,11";
constexpr std::string_view kB1 =
    "0,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,165";
constexpr std::string_view kB2 = "0,52,56,60,64,149,153,157,161,165";
constexpr std::string_view kB3 =
    "0,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,144,149,153,157,161,165";
constexpr std::string_view kB4 = "0,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140";
constexpr std::string_view kB5 = "0,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,165";
constexpr std::string_view kB6 = "0,36,40,44,48,149,153,157,161,165";
constexpr std::string_view kB7 = "0,149,153,157,161,165";
constexpr std::string_view kB8 = "0,36,40,44,48";
// kB9, kC10 and kD11 are used by the "Test" country alone and again as country group 3, so that
// group's lists equal the country's own.
constexpr std::string_view kB9 =
    "0,8,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,165,179,181,188";
// Where a 40 MHz list has no suffixes, as in kC7 to kC10 and the tail of kC6, its entries are
// plain channel numbers.
constexpr std::string_view kC1 =
    "0,36l,40u,44l,48u,52l,56u,60l,64u,100l,104u,108l,112u,120u,128u,132l,136u,140l,149l,153u,157l,161u";
constexpr std::string_view kC2 = "0,52l,56u,60l,64u,149l,153u,157l,161u";
constexpr std::string_view kC3 =
    "0,36l,40u,44l,48u,52l,56u,60l,64u,100l,104u,108l,112u,116l,120u,124l,128u,132l,136u,140l,144u,149l,153u,157l,161u";
constexpr std::string_view kC4 = "0,36l,40u,44l,48u,52l,56u,60l,64u,100l,104u,108l,112u,116l,120u,124l,128u,132l,136u";
constexpr std::string_view kC5 = "0,52l,56u,60l,64u,100l,104u,108l,112u,120u,128u,132l,136u,140l,149l,153u,157l,161u";
constexpr std::string_view kC6 =
    "0,36l,40u,44l,48u,52l,56u,60l,64u,100l,104u,108l,112u,116l,120u,124l,128u,132l,136u,149,153,157,161";
constexpr std::string_view kC7 = "0,149,153,157,161";
constexpr std::string_view kC8 = "0,36,40,44,48";
constexpr std::string_view kC9 = "0,36,40,44,48,149,153,157,161";
constexpr std::string_view kC10 =
    "0,8,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,179,181,188";
constexpr std::string_view kD1 = "0,36,40,44,48,52,56,60,64,100,104,108,112,132,136,140,144,149,153,157,161";
constexpr std::string_view kD2 = "0,52,56,60,64,149,153,157,161";
constexpr std::string_view kD3 = "0,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,149,153,157,161";
constexpr std::string_view kD4 =
    "0,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,144,149,153,157,161";
constexpr std::string_view kD5 = "0,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128";
constexpr std::string_view kD6 =
    "0,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161";
constexpr std::string_view kD7 = "0,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161";
constexpr std::string_view kD8 = "0,149,153,157,161";
constexpr std::string_view kD9 = "0,36,40,44,48,149,153,157,161";
constexpr std::string_view kD10 = "0,36,40,44,48";
constexpr std::string_view kD11 =
    "0,8,36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,179,181,188";

// Code, name, then the 2.4 GHz, 20 MHz, 40 MHz and 80 MHz lists.
constexpr std::array<country_entry, kCountryCount> kCountries = {{
    {"AU", TextKey("Australia"), kA1, kB1, kC1, kD1},            // 0
    {"AR", TextKey("Argentina"), kA1, kB2, kC2, kD2},            // 1
    {"BR", TextKey("Brazil"), kA1, kB1, kC1, kD3},               // 2
    {"CA", TextKey("Canada"), kA2, kB3, kC3, kD4},               // 3
    {"CN", TextKey("China"), kA1, kB3, kC3, kD4},                // 4
    {"CO", TextKey("Colombia"), kA2, kB3, kC3, kD4},             // 5
    {"CZ", TextKey("CzechRepublic"), kA1, kB4, kC4, kD5},        // 6
    {"EG", TextKey("Egypt"), kA1, kB4, kC4, kD5},                // 7
    {"GB", TextKey("England"), kA1, kB4, kC4, kD5},              // 8
    {"FR", TextKey("France"), kA1, kB4, kC4, kD5},               // 9
    {"DE", TextKey("Germany"), kA1, kB4, kC4, kD5},              // 10
    {"HK", TextKey("Hong Kong"), kA1, kB1, kC1, kD6},            // 11
    {"IN", TextKey("India"), kA1, kB1, kC1, kD6},                // 12
    {"ID", TextKey("Indonesia"), kA1, kB1, kC1, kD6},            // 13
    {"IR", TextKey("Iran"), kA1, kB5, kC5, kD7},                 // 14
    {"IQ", TextKey("Iraq"), kA1, kB1, kC1, kD6},                 // 15
    {"MY", TextKey("Malaysia"), kA1, kB5, kC5, kD7},             // 16
    {"MX", TextKey("Mexico"), kA2, kB1, kC1, kD6},               // 17
    {"PE", TextKey("Peru"), kA1, kB5, kC5, kD7},                 // 18
    {"PK", TextKey("Pakistan"), kA1, kB5, kC5, kD7},             // 19
    {"PH", TextKey("Philippines"), kA1, kB1, kC1, kD6},          // 20
    {"PL", TextKey("Poland"), kA1, kB4, kC4, kD5},               // 21
    {"RO", TextKey("Romania"), kA1, kB4, kC4, kD5},              // 22
    {"RU", TextKey("Russia"), kA1, kB6, kC6, kD3},               // 23
    {"SA", TextKey("Saudi Arabia"), kA1, kB1, kC1, kD6},         // 24
    {"ZA", TextKey("South Afica"), kA1, kB1, kC1, kD3},          // 25
    {"ES", TextKey("Spain"), kA1, kB4, kC4, kD5},                // 26
    {"TW", TextKey("Taiwan"), kA2, kB5, kC5, kD7},               // 27
    {"TH", TextKey("Thailand"), kA1, kB1, kC1, kD6},             // 28
    {"TR", TextKey("Turkey"), kA1, kB4, kC4, kD5},               // 29
    {"AE", TextKey("United Arab Emirates"), kA1, kB7, kC7, kD8}, // 30
    {"US", TextKey("United States"), kA2, kB1, kC1, kD6},        // 31
    {"UA", TextKey("Ukraine"), kA1, kB6, kC6, kD9},              // 32
    {"VE", TextKey("Venezuela"), kA1, kB5, kC5, kD7},            // 33
    {"VN", TextKey("Vietnam"), kA1, kB4, kC4, kD5},              // 34
    {"IT", TextKey("Italy"), kA1, kB8, kC8, kD10},               // 35
    {"AM", TextKey("Armenia"), kA1, kB8, kC8, kD10},             // 36
    {"HU", TextKey("Hungary"), kA1, kB8, kC8, kD10},             // 37
    {"KR", TextKey("Korea"), kA1, kB6, kC9, kD9},                // 38
    {"AUT", TextKey("Austria"), kA1, kB6, kC9, kD9},             // 39
    {"CHL", TextKey("Chile"), kA1, kB6, kC9, kD9},               // 40
    {"Test", TextKey("Test"), kA1, kB9, kC10, kD11},             // 41
}};

// The country groups' lists; group 3 (the "Test" country) keeps the country's own.
constexpr std::array<country_group, 4> kCountryGroups = {{
    {"0,36,40,44,48,100,104,108,112,116,132,136,140", "0,36l,40u,44l,48u,100l,104u,108l,112u,116l,132l,136u",
     "0,36,40,44,48,100,104,108,112,116"},
    {"0,149,153,157,161,165", "0,149l,153u,157l,161u", "0,149,153,157,161"},
    {"0,36,40,44,48,100,104,108,112,116,132,136,140,149,153,157,161,165",
     "0,36l,40u,44l,48u,100l,104u,108l,112u,116l,132l,136u,149l,153u,157l,161u",
     "0,36,40,44,48,100,104,108,112,116,149,153,157,161"},
    {kB9, kC10, kD11},
}};

// The countries of groups 0, 1 and 3; every other country is in group 2.
constexpr int kGroup0Countries[] = {6, 7, 8, 9, 10, 21, 22, 26, 29, 34, 35, 36, 37};
// The group arrays hold country indexes, not codes, so they follow kCountries' order: 6 is "CZ",
// 30 is "AE". Reordering kCountries without updating them moves countries between groups.
constexpr int kGroup1Countries[] = {1, 14, 16, 18, 19, 30, 33};
constexpr int kGroup3Countries[] = {kTestCountry};

template <size_t N>
constexpr bool Contains(const int (&set)[N], int country)
{
    // Linear search of a fixed array; constexpr, so it can also run in constant expressions.
    return std::find(std::begin(set), std::end(set), country) != std::end(set);
}

// Compares case-sensitively and returns the first matching slot: "US" gives 1, while "us" gives
// nothing.
constexpr std::optional<int> SlotOf(std::string_view code)
{
    for (size_t slot = 0; slot < kCountryCodes.size(); ++slot)
        if (kCountryCodes[slot] == code)
            return static_cast<int>(slot);
    return std::nullopt;
}

// Every country's code has a slot, so a chosen country can always be sent.
constexpr bool EveryCountryHasASlot()
{
    return std::all_of(kCountries.begin(), kCountries.end(),
                       [](const country_entry& entry) { return SlotOf(entry.code).has_value(); });
}
// Compilation fails if a kCountries code is missing from kCountryCodes, so CodeSlotForCountry has
// a slot for every in-range index.
static_assert(EveryCountryHasASlot());

} // namespace

const std::array<std::string_view, kCountryCodeSlots>& CountryCodeTable()
{
    return kCountryCodes;
}

const std::array<country_entry, kCountryCount>& CountryTable()
{
    return kCountries;
}

// Groups 0, 1 and 3 are tested in turn and anything else falls to group 2, including indexes
// outside the table such as -1 or 42. Example: 31 ("US") is in no list and gets group 2; 6 ("CZ")
// gets group 0.
const country_group& CountryGroupOf(int country)
{
    if (Contains(kGroup0Countries, country))
        return kCountryGroups[0];
    if (Contains(kGroup1Countries, country))
        return kCountryGroups[1];
    if (Contains(kGroup3Countries, country))
        return kCountryGroups[3];
    return kCountryGroups[2];
}

// The bound check comes first because the slot indexes kCountryCodes. Example: slot 1 is "US",
// which is country 31; slot 7 is "NL", which no country has, so the result is nothing, as it is
// for slot 62.
std::optional<int> CountryForCodeSlot(int slot)
{
    if (slot < 0 || static_cast<size_t>(slot) >= kCountryCodes.size())
        return std::nullopt;
    for (size_t country = 0; country < kCountries.size(); ++country)
        if (kCountries[country].code == kCountryCodes[static_cast<size_t>(slot)])
            return static_cast<int>(country);
    return std::nullopt;
}

// Example: country 31 has code "US", found at slot 1; country 3 ("CA") gives slot 26.
std::optional<int> CodeSlotForCountry(int country)
{
    if (country < 0 || static_cast<size_t>(country) >= kCountries.size())
        return std::nullopt;
    return SlotOf(kCountries[static_cast<size_t>(country)].code);
}

std::optional<int> CountryForCodeText(std::string_view code)
{
    for (size_t country = 0; country < kCountries.size(); ++country)
    {
        const std::string_view own = kCountries[country].code;
        // The sizes are compared first because strncasecmp over own.size() characters alone would
        // match "US" against "USA". Case is ignored by strncasecmp, so "test" gives 41 and "aut"
        // gives 39.
        if (own.size() == code.size() && strncasecmp(own.data(), code.data(), own.size()) == 0)
            return static_cast<int>(country);
    }
    return std::nullopt;
}
