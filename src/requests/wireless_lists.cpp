/*
 * Builds the wireless tab's choice lists from constant tables, taking the first row that fits the
 * band, the model and the network mode. A wireless_device fixes the band, the model and the work
 * mode. The network mode selected from NetworkModeChoices feeds BandwidthChoices. The bandwidth
 * then picks which of a country's or country group's channel list texts ChannelChoices reads, and
 * the highest channel of that list bounds ExtensionChannelChoices. The wireless tab and the bridge
 * wizard run the same functions and differ only in the bandwidth and exclusion tables passed in,
 * while WorkModeRuleOf and WirelessEnabling decide which lists stay editable.
 */
#include "requests/wireless_lists.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "protocol/model_table.h"
#include "requests/wireless_countries.h"
#include "support/language.h"

namespace
{

// A protocol code with its text key; the offer tables below set the display order, and these
// tables only supply each code's text through TextOf.
struct coded_text
{
    int code;
    std::string_view text;
};

// network_mode: the same code means different modes on the two bands.
constexpr coded_text kNetworkModes24[] = {
    {1, TextKey("11b")}, {2, TextKey("11g")}, {0, TextKey("11b/g")}, {4, TextKey("11b/g/n")}};
constexpr coded_text kNetworkModes5[] = {
    {0, TextKey("11a")}, {3, TextKey("11n")}, {1, TextKey("11a/n")}, {2, TextKey("11ac")}};

// Codes are not in width order (2 is "Auto", 3 is 80 MHz, 4 is 10 MHz), so each offer list below
// spells out the order its items appear in.
constexpr coded_text kBandwidths[] = {{0, TextKey("20MHz")}, {1, TextKey("40MHz")}, {2, TextKey("Auto")},
                                      {3, TextKey("80MHz")}, {4, TextKey("10MHz")}, {5, TextKey("30MHz")},
                                      {6, TextKey("50MHz")}, {7, TextKey("60MHz")}};

// Model predicate for rows that apply to every model; each band ends its offer rows with one, so
// the first-match scans never come up empty.
bool AnyModel(int)
{
    return true;
}

// The network modes a model offers on a band: the first row that applies.
struct network_mode_offer
{
    bool fiveGhz;
    bool (*models)(int);
    std::span<const int> codes;
};

constexpr int kModes24[] = {1, 2, 0, 4};
constexpr int kModes5AcInsteadOfN[] = {0, 1, 2};
constexpr int kModes5Ac[] = {0, 3, 1, 2};
constexpr int kModes5[] = {0, 3, 1};

// Row order matters: the AC-instead-of-N test runs before the AC test, so a model passing both
// predicates gets the three-item list, and the AnyModel rows take every other model of their band.
const network_mode_offer kNetworkModeOffers[] = {
    {false, AnyModel, kModes24},
    {true, OffersAcInsteadOfN, kModes5AcInsteadOfN},
    {true, OffersAcNetworkMode, kModes5Ac},
    {true, AnyModel, kModes5},
};

// The bandwidths for a band, model family and network mode: the first row that applies.
struct bandwidth_offer
{
    bool fiveGhz;
    std::optional<BandwidthFamily> family; // nothing: any model
    std::span<const int> networkModes;     // empty: any
    std::span<const int> codes;
};

constexpr int kModesBG[] = {0, 1, 2};
constexpr int kModesN[] = {3, 4};
constexpr int kModeAN[] = {1};
constexpr int kModeAC[] = {2};
constexpr std::span<const int> kAnyMode;

constexpr int kOnly20[] = {0};
constexpr int kAuto20[] = {2, 0};
constexpr int kAuto20To40[] = {2, 0, 1};
constexpr int kAuto20To80[] = {2, 0, 1, 3};
constexpr int kAuto10To40[] = {2, 4, 0, 5, 1};
constexpr int kAuto10To80[] = {2, 4, 0, 5, 1, 6, 7, 3};

constexpr int k10To40[] = {4, 0, 5, 1};
constexpr int k20To40[] = {0, 1};
constexpr int k20To80[] = {0, 1, 3};

// The wireless tab's bandwidth list.
const bandwidth_offer kBandwidthOffers[] = {
    {false, std::nullopt, kModesBG, kOnly20},
    {false, std::nullopt, kModesN, kAuto20To40},
    {false, std::nullopt, kAnyMode, kOnly20},
    {true, BandwidthFamily::NarrowAndWideAc, kModeAC, kAuto10To80},
    {true, BandwidthFamily::NarrowAndWideAc, kAnyMode, kAuto10To40},
    {true, BandwidthFamily::NarrowAndWide, kAnyMode, kAuto10To40},
    {true, BandwidthFamily::AcInsteadOfN, kModeAN, kAuto20To40},
    {true, BandwidthFamily::AcInsteadOfN, kModeAC, kAuto20To80},
    {true, BandwidthFamily::AcInsteadOfN, kAnyMode, kAuto20},
    {true, BandwidthFamily::Dfs, kModeAC, kAuto20To80},
    {true, std::nullopt, kAnyMode, kAuto20To40},
};

// The bridge wizard's: on 5 GHz the 10-to-40 MHz, DFS and other models offer no "Auto".
const bandwidth_offer kBridgeBandwidthOffers[] = {
    {false, std::nullopt, kModesBG, kOnly20},
    {false, std::nullopt, kModesN, kAuto20To40},
    {false, std::nullopt, kAnyMode, kOnly20},
    {true, BandwidthFamily::NarrowAndWideAc, kModeAC, kAuto10To80},
    {true, BandwidthFamily::NarrowAndWideAc, kAnyMode, kAuto10To40},
    {true, BandwidthFamily::NarrowAndWide, kAnyMode, k10To40},
    {true, BandwidthFamily::AcInsteadOfN, kModeAN, kAuto20To40},
    {true, BandwidthFamily::AcInsteadOfN, kModeAC, kAuto20To80},
    {true, BandwidthFamily::AcInsteadOfN, kAnyMode, kAuto20},
    {true, BandwidthFamily::Dfs, kModeAC, k20To80},
    {true, std::nullopt, kAnyMode, k20To40},
};

// A range of channels a channel list leaves out, for the "Test" country or for every other one,
// on a set of models. Where dfsKeeps, a DFS model with its DFS flag set keeps the range.
struct channel_exclusion
{
    // True for rows that apply only to the "Test" country, false for rows that apply to every
    // other country; IsOffered compares it with country == kTestCountry.
    bool testCountry;
    bool (*models)(int apType);
    bool (*channels)(int channel);
    bool dfsKeeps;
};

constexpr bool IsBand52To64(int channel)
{
    return channel >= 52 && channel <= 64;
}

constexpr bool IsBand100To144(int channel)
{
    return channel >= 100 && channel <= 144;
}

constexpr bool IsTestEdgeChannel(int channel)
{
    return channel == 8 || channel == 179 || channel == 181 || channel == 188;
}

constexpr bool IsChannel120To128(int channel)
{
    return channel == 120 || channel == 124 || channel == 128;
}

// The wireless tab's channel list.
const channel_exclusion kChannelExclusions[] = {
    {true, LacksTestEdgeChannels, IsTestEdgeChannel, false},
    {false, AnyModel, IsBand52To64, false},
    {false, AnyModel, IsBand100To144, true},
};

// The bridge wizard's: on "Test" the DFS models also lose 120, 124 and 128.
const channel_exclusion kBridgeChannelExclusions[] = {
    {true, LacksTestEdgeChannels, IsTestEdgeChannel, false},
    {true, IsDfsType, IsChannel120To128, false},
    {false, AnyModel, IsBand52To64, false},
    {false, AnyModel, IsBand100To144, true},
};

// Which of a list's three 5 GHz channel lists a bandwidth draws from.
enum class ChannelWidth
{
    Mhz20,
    Mhz40,
    Mhz80,
};

// By bandwidth code 0 to 7; any other code takes the 80 MHz list.
constexpr ChannelWidth W20 = ChannelWidth::Mhz20, W40 = ChannelWidth::Mhz40, W80 = ChannelWidth::Mhz80;
// "Auto", 10 MHz and 30 MHz (codes 2, 4, 5) read the 20 MHz list, while 50 and 60 MHz (codes 6, 7)
// read the 80 MHz one.
constexpr std::array<ChannelWidth, 8> kCountryListWidths = {W20, W40, W20, W80, W20, W20, W80, W80};
// Differs from the country mapping only for codes 4 and 5, which take the 80 MHz list here.
constexpr std::array<ChannelWidth, 8> kGroupListWidths = {W20, W40, W20, W80, W80, W80, W80, W80};

// Model 12 outside Canada and the United States: no automatic channel on 2.4 GHz.
constexpr std::string_view kChannels24WithoutAuto = "1,2,3,4,5,6,7,8,9,10,11,12,13";

// Default-constructed, so a work mode without a row keeps every input enabled and lets both
// choices refill the channels.
const work_mode_rule kDefaultWorkModeRule{};

// Station and Universal Repeater take their radio from the access point they join; WISP takes its
// country and channel from the one it connects to.
const work_mode_rule kWorkModeRules[] = {
    {2, "Station", false, false, true, false},
    {3, "Universal Repeater", false, false, true, false},
    {6, "WISP", true, false, false, false},
};

// Returns an empty view for a code the table lacks, so the item still appears, with empty text.
std::string_view TextOf(std::span<const coded_text> table, int code)
{
    for (const coded_text& entry : table)
        if (entry.code == code)
            return entry.text;
    return {};
}

ChannelWidth WidthOf(const std::array<ChannelWidth, 8>& widths, int bandwidth)
{
    if (bandwidth < 0 || static_cast<size_t>(bandwidth) >= widths.size())
        return ChannelWidth::Mhz80;
    return widths[static_cast<size_t>(bandwidth)];
}

// Serves both a country_entry and a country group, which must each have channels20, channels40 and
// channels80 members.
template <typename Lists>
std::string_view ListForWidth(const Lists& lists, ChannelWidth width)
{
    switch (width)
    {
    case ChannelWidth::Mhz20:
        return lists.channels20;
    case ChannelWidth::Mhz40:
        return lists.channels40;
    case ChannelWidth::Mhz80:
        break;
    }
    return lists.channels80;
}

// Channel 0 is the "Auto" item, marked for translation; every other channel shows its number as it
// stands.
choice_item ChannelItem(int channel)
{
    if (channel == 0)
        return {0, TextKey("Auto"), true};
    return {channel, std::to_string(channel), false};
}

// Takes the first row whose band matches, whose family is empty or equal to the model's, and whose
// mode list is empty or holds networkMode. Example: a 5 GHz AcInsteadOfN model on code 2 (11ac)
// skips the NarrowAndWide rows and the 11a/n row, and gets Auto, 20, 40, 80 MHz.
choice_list BandwidthsFrom(std::span<const bandwidth_offer> offers, const wireless_device& device, int networkMode,
                           int bandwidth)
{
    choice_list list;
    const BandwidthFamily family = BandwidthFamilyOf(device.apType);
    for (const bandwidth_offer& offer : offers)
    {
        if (offer.fiveGhz != device.fiveGhz || (offer.family && *offer.family != family))
            continue;
        if (!offer.networkModes.empty() &&
            std::find(offer.networkModes.begin(), offer.networkModes.end(), networkMode) == offer.networkModes.end())
            continue;
        // Through the lookup like the channel list, so that "Auto" reads in the user's language.
        for (int code : offer.codes)
            list.items.push_back({code, std::string(TextOf(kBandwidths, code)), true});
        // Only the first matching row counts; later rows are fallbacks for what earlier ones do
        // not cover.
        break;
    }
    // Falls back to position 0: "Auto" where the row offers it, otherwise the row's first width,
    // such as 10 MHz in k10To40.
    list.SelectCodeOr(bandwidth, 0);
    return list;
}

// Refuses a channel when any rule for this kind of country matches both the model and the channel,
// unless that rule lets a DFS model with the DFS flag keep it. Example: outside "Test", channel
// 100 is refused unless apType is a DFS model and dfs is true, while channel 60 is refused for
// every model.
bool IsOffered(std::span<const channel_exclusion> exclusions, int channel, int apType, int country, bool dfs)
{
    const bool test = country == kTestCountry;
    for (const channel_exclusion& rule : exclusions)
        if (rule.testCountry == test && rule.models(apType) && rule.channels(channel) &&
            !(rule.dfsKeeps && IsDfsType(apType) && dfs))
            return false;
    return true;
}

choice_list ChannelsFrom(std::span<const channel_exclusion> exclusions, const wireless_device& device,
                         std::optional<int> country, int bandwidth, int channel, bool dfs)
{
    choice_list list;
    if (!country || *country < 0 || static_cast<size_t>(*country) >= kCountryCount)
    {
        list.items.push_back(ChannelItem(channel));
        list.selected = 0;
        return list;
    }
    // The bandwidth picks which list text is read; its entries are then filtered by the exclusion
    // table, keeping the text's order.
    for (int number : ReadChannelList(ChannelListText(device.apType, *country, device.fiveGhz, bandwidth)))
        if (IsOffered(exclusions, number, device.apType, *country, dfs))
            list.items.push_back(ChannelItem(number));
    // A channel that the text lacks or the rules filter out falls back to the item at position 0.
    list.SelectCodeOr(channel, 0);
    return list;
}

} // namespace

wireless_device WirelessDeviceOf(const ap_info_stu& record)
{
    // Any nonzero rf_type counts as 5 GHz; the order follows wireless_device: apType, fiveGhz,
    // workMode.
    return {uint16_t{record.ap_type}, record.config.rf_type != 0, record.config.work_mode};
}

choice_list NetworkModeChoices(const wireless_device& device, int networkMode)
{
    choice_list list;
    // The same code names different modes on each band, so the texts come from the band's own
    // table.
    const std::span<const coded_text> texts = device.fiveGhz ? std::span(kNetworkModes5) : std::span(kNetworkModes24);
    for (const network_mode_offer& offer : kNetworkModeOffers)
    {
        if (offer.fiveGhz != device.fiveGhz || !offer.models(device.apType))
            continue;
        for (int code : offer.codes)
            list.items.push_back({code, std::string(TextOf(texts, code)), true});
        break;
    }
    // Falls back to position 2, the third mode of the chosen row: 11b/g on 2.4 GHz, 11a/n for
    // kModes5Ac and kModes5, 11ac for kModes5AcInsteadOfN.
    list.SelectCodeOr(networkMode, 2);
    return list;
}

choice_list BandwidthChoices(const wireless_device& device, int networkMode, int bandwidth)
{
    return BandwidthsFrom(kBandwidthOffers, device, networkMode, bandwidth);
}

choice_list BridgeBandwidthChoices(const wireless_device& device, int networkMode, int bandwidth)
{
    return BandwidthsFrom(kBridgeBandwidthOffers, device, networkMode, bandwidth);
}

choice_list CountryChoices(std::optional<int> country)
{
    choice_list list;
    // Each country's code is its table index, the same index ChannelListText and ChannelsFrom
    // accept.
    const auto& countries = CountryTable();
    for (size_t i = 0; i < countries.size(); ++i)
        list.items.push_back({static_cast<int>(i), std::string(countries[i].name), true});
    // Without a country the selection keeps the list's default.
    if (country)
        list.selected = list.PositionOf(*country);
    return list;
}

std::string_view ChannelListText(int apType, int country, bool fiveGhz, int bandwidth)
{
    if (country < 0 || static_cast<size_t>(country) >= kCountryCount)
        return {};
    const country_entry& entry = CountryTable()[static_cast<size_t>(country)];
    if (!fiveGhz)
    {
        // The fixed list holds no 0, so ChannelItem never adds "Auto" for these models outside the
        // two countries.
        if (OffersAutoChannelOnlyInNorthAmerica(apType) && country != kCanadaCountry && country != kUnitedStatesCountry)
            return kChannels24WithoutAuto;
        return entry.channels24;
    }
    // Country-group models read their group's lists through their own width mapping.
    if (UsesCountryGroups(apType))
        return ListForWidth(CountryGroupOf(country), WidthOf(kGroupListWidths, bandwidth));
    return ListForWidth(entry, WidthOf(kCountryListWidths, bandwidth));
}

std::vector<int> ReadChannelList(std::string_view text)
{
    std::vector<int> channels;
    while (!text.empty())
    {
        // When no comma remains, find gives npos and substr(0, npos) takes the rest of the text.
        const size_t comma = text.find(',');
        const std::string_view token = text.substr(0, comma);
        int number = 0;
        size_t digits = 0;
        // Only leading digits count: a token starting with anything else adds nothing, and any
        // suffix is ignored. Example: "36,40x,y," gives 36 and 40, and the trailing comma empties
        // the text and ends the loop.
        while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9')
            number = number * 10 + (token[digits++] - '0');
        if (digits > 0)
            channels.push_back(number);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return channels;
}

bool IsChannelOffered(int channel, int apType, int country, bool dfs)
{
    return IsOffered(kChannelExclusions, channel, apType, country, dfs);
}

bool IsBridgeChannelOffered(int channel, int apType, int country, bool dfs)
{
    return IsOffered(kBridgeChannelExclusions, channel, apType, country, dfs);
}

choice_list ChannelChoices(const wireless_device& device, std::optional<int> country, int bandwidth, int channel,
                           bool dfs)
{
    return ChannelsFrom(kChannelExclusions, device, country, bandwidth, channel, dfs);
}

choice_list BridgeChannelChoices(const wireless_device& device, std::optional<int> country, int bandwidth, int channel,
                                 bool dfs)
{
    return ChannelsFrom(kBridgeChannelExclusions, device, country, bandwidth, channel, dfs);
}

int HighestChannelOf(const choice_list& channels)
{
    // Starts at 0, so an empty list or one holding only "Auto" gives 0.
    int highest = 0;
    for (const choice_item& item : channels.items)
        highest = std::max(highest, item.code);
    return highest;
}

choice_list ExtensionChannelChoices(bool fiveGhz, int networkMode, int bandwidth, int channel, int highestChannel,
                                    std::optional<int> expandChannel)
{
    choice_list list;
    list.enabled = false;
    // Only 2.4 GHz 11b/g/n (code 4) at a bandwidth other than 20 MHz with a fixed channel has a
    // partner; anything else returns the empty, disabled list.
    if (fiveGhz || networkMode != 4 || bandwidth == 0 || channel == 0)
        return list;
    // With "Auto" first and the channels in a row, "the upper partner is in the list" is the same as
    // "the channel is at most the item count less five"; model 12's list has no "Auto" and pairs 9 with 13.
    const bool lower = channel > 4;
    // Example: channel 6 with highest 13 offers 2 and 10, and channel 11 offers only 7, since 15
    // passes 13. Channels 1 to 4 always get the upper partner and never a lower one, so every
    // nonzero channel gets at least one item.
    const bool upper = channel <= 4 || channel + 4 <= highestChannel;
    if (lower)
        list.items.push_back({0, std::to_string(channel - 4), false});
    if (upper)
        list.items.push_back({1, std::to_string(channel + 4), false});
    list.enabled = true;
    // An absent expandChannel asks for data 0, the lower partner; a value whose item is missing
    // falls back to the first item.
    list.SelectCodeOr(expandChannel.value_or(0), 0);
    return list;
}

const work_mode_rule& WorkModeRuleOf(int workMode)
{
    for (const work_mode_rule& rule : kWorkModeRules)
        if (rule.workMode == workMode)
            return rule;
    // A reference to a namespace-scope constant, so callers may keep it.
    return kDefaultWorkModeRule;
}

wireless_enabling WirelessEnabling(const wireless_device& device)
{
    const work_mode_rule& rule = WorkModeRuleOf(device.workMode);
    wireless_enabling enabling;
    enabling.inputs = rule.inputsEnabled;
    // The country and channel lists also need the general inputs, so a mode that disables the
    // inputs disables them too.
    enabling.countryAndChannels = rule.inputsEnabled && rule.countryAndChannelsEnabled;
    // The DFS box follows only the model, not the work mode; txPower keeps its default, enabled
    // for every work mode.
    enabling.dfsShown = enabling.dfsEnabled = IsDfsType(device.apType);
    return enabling;
}
