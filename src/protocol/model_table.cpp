/*
 * Keeps the model codes with their labels and one constant list of codes per model feature. Each
 * public query is a linear search of its list, so a code outside every list reads as lacking the
 * feature. Compile-time checks keep labels and codes unique and tie the VLAN extension list to the
 * port-rich, single-LAN and DFS lists. BandwidthFamilyOf tries its lists in a fixed order and
 * takes the first match.
 */
#include "protocol/model_table.h"

#include <algorithm>

namespace
{

// The element count must match ModelTable's return type. A short initializer would leave an entry
// with code zero and an empty label, which the label check below rejects at compile time.
constexpr std::array<ModelEntry, 40> kModels = {{
    {1, "KV-C2410"},   {2, "KV-C2420"},   {3, "KV-C2430"},   {4, "KV-C2440"},   {5, "KV-C2450"},   {6, "KV-C2460"},
    {7, "KV-C2470"},   {8, "KV-C2480"},   {9, "KV-C2490"},   {10, "KV-C2500"},  {11, "KV-C2510"},  {12, "KV-C2520"},
    {13, "KV-C2530"},  {14, "KV-C2540"},  {15, "KV-C2550"},  {16, "KV-C2560"},  {17, "KV-C2570"},  {18, "KV-C2580"},
    {257, "KV-A5010"}, {258, "KV-A5020"}, {259, "KV-A5030"}, {260, "KV-A5040"}, {261, "KV-A5050"}, {262, "KV-A5060"},
    {263, "KV-A5070"}, {264, "KV-A5080"}, {265, "KV-A5090"}, {266, "KV-A5100"}, {267, "KV-A5110"}, {268, "KV-A5120"},
    {269, "KV-A5130"}, {270, "KV-A5140"}, {271, "KV-A5150"}, {272, "KV-A5160"}, {273, "KV-A5170"}, {274, "KV-A5180"},
    {275, "KV-A5190"}, {276, "KV-A5200"}, {277, "KV-A5210"}, {278, "KV-A5220"},
}};

constexpr int kTransparentBridgeExceptions[] = {4, 261};

constexpr int kTdmaCapable[] = {6, 8, 9, 10, 11, 14, 15, 18, 265, 266, 267, 268, 269, 270, 272, 273, 274, 277, 278};

constexpr int kRestrictedNameSet[] = {4, 17, 261, 276};

constexpr int kDfsTypes[] = {14, 15, 18, 272, 273, 274, 277, 278};

constexpr int kPortRichTypes[] = {10, 268, 269};

constexpr int kSingleLanTypes[] = {11, 270};

// Must hold exactly the port-rich, single-LAN and DFS codes. ExtensionTypesAreThePvidGroups
// enforces this when compiling, so these four lists have to be edited together.
constexpr int kVlanExtensionTypes[] = {10, 11, 14, 15, 18, 268, 269, 270, 272, 273, 274, 277, 278};

constexpr int kFewerSecurityModesTypes[] = {12, 13, 271};

// Holds the same codes as kVlanExtensionTypes, but as a separate list that the compile-time check
// does not cover.
constexpr int kAcNetworkModeTypes[] = {10, 11, 14, 15, 18, 268, 269, 270, 272, 273, 274, 277, 278};

constexpr int kAcInsteadOfNTypes[] = {13, 271};

constexpr int kNarrowAndWideTypes[] = {6, 8, 9, 265, 266, 267};

constexpr int kNarrowAndWideAcTypes[] = {10, 11, 268, 269, 270};

constexpr int kCountryGroupTypes[] = {13, 14, 15, 18, 271, 272, 273, 274, 277, 278};

constexpr int kLacksTestEdgeChannelsTypes[] = {10, 11, 13, 268, 269, 270, 271};

constexpr int kAutoChannelOnlyInNorthAmericaTypes[] = {12};

constexpr int kBridgeBandwidthTypes[] = {10, 12, 13, 271};

// Holds the same codes as kDfsTypes, and changing one list does not change the other.
constexpr int kBridgeWepTypes[] = {14, 15, 18, 272, 273, 274, 277, 278};

// Constexpr so that the static_assert checks below can call it.
template <size_t N>
constexpr bool Contains(const int (&set)[N], int modelCode)
{
    return std::find(std::begin(set), std::end(set), modelCode) != std::end(set);
}

// The extension types are exactly the models whose VLAN tab shows a PVID: port-rich, single-LAN, DFS.
constexpr bool ExtensionTypesAreThePvidGroups()
{
    // Every extension code must be in one of the three lists, and the counts must agree: today 13
    // = 3 + 2 + 8.
    for (const int code : kVlanExtensionTypes)
        if (!Contains(kPortRichTypes, code) && !Contains(kSingleLanTypes, code) && !Contains(kDfsTypes, code))
            return false;
    return std::size(kVlanExtensionTypes) ==
           std::size(kPortRichTypes) + std::size(kSingleLanTypes) + std::size(kDfsTypes);
}
static_assert(ExtensionTypesAreThePvidGroups());

constexpr bool LabelsAreUniqueAndShort()
{
    for (size_t i = 0; i < kModels.size(); ++i)
    {
        // A label must be non-empty and at most 12 characters long. The pairwise loop also rejects
        // a repeated label or a repeated code.
        if (kModels[i].label.empty() || kModels[i].label.size() > 12)
            return false;
        for (size_t j = i + 1; j < kModels.size(); ++j)
            if (kModels[i].label == kModels[j].label || kModels[i].code == kModels[j].code)
                return false;
    }
    return true;
}
static_assert(LabelsAreUniqueAndShort());

} // namespace

const std::array<ModelEntry, 40>& ModelTable()
{
    return kModels;
}

bool IsTransparentBridgeException(int modelCode)
{
    return Contains(kTransparentBridgeExceptions, modelCode);
}

bool HasTransparentBridge(int modelCode, int workMode)
{
    // Example: model 6 in mode 3 gives true, model 6 in mode 5 gives false, and model 4 gives
    // false in any mode.
    return !IsTransparentBridgeException(modelCode) && !(workMode >= 4 && workMode <= 7);
}

bool IsTdmaCapable(int modelCode)
{
    return Contains(kTdmaCapable, modelCode);
}

bool UsesRestrictedNameSet(int modelCode)
{
    return Contains(kRestrictedNameSet, modelCode);
}

bool IsDfsType(int modelCode)
{
    return Contains(kDfsTypes, modelCode);
}

bool IsPortRichType(int modelCode)
{
    return Contains(kPortRichTypes, modelCode);
}

bool IsSingleLanType(int modelCode)
{
    return Contains(kSingleLanTypes, modelCode);
}

bool IsVlanExtensionType(int modelCode)
{
    return Contains(kVlanExtensionTypes, modelCode);
}

bool HasFewerSecurityModes(int modelCode)
{
    return Contains(kFewerSecurityModesTypes, modelCode);
}

bool OffersAcNetworkMode(int modelCode)
{
    return Contains(kAcNetworkModeTypes, modelCode);
}

bool OffersAcInsteadOfN(int modelCode)
{
    return Contains(kAcInsteadOfNTypes, modelCode);
}

BandwidthFamily BandwidthFamilyOf(int modelCode)
{
    // These lists are disjoint today, so the order matters only if a code is added to two of them.
    // A code in none of them, such as 1 or 257, is Standard.
    if (Contains(kNarrowAndWideAcTypes, modelCode))
        return BandwidthFamily::NarrowAndWideAc;
    if (Contains(kNarrowAndWideTypes, modelCode))
        return BandwidthFamily::NarrowAndWide;
    if (Contains(kAcInsteadOfNTypes, modelCode))
        return BandwidthFamily::AcInsteadOfN;
    if (Contains(kDfsTypes, modelCode))
        return BandwidthFamily::Dfs;
    return BandwidthFamily::Standard;
}

bool UsesCountryGroups(int modelCode)
{
    return Contains(kCountryGroupTypes, modelCode);
}

bool LacksTestEdgeChannels(int modelCode)
{
    return Contains(kLacksTestEdgeChannelsTypes, modelCode);
}

bool OffersAutoChannelOnlyInNorthAmerica(int modelCode)
{
    return Contains(kAutoChannelOnlyInNorthAmericaTypes, modelCode);
}

bool ShowsBridgeBandwidth(int modelCode)
{
    return Contains(kBridgeBandwidthTypes, modelCode);
}

bool OffersWepToBridge(int modelCode)
{
    return Contains(kBridgeWepTypes, modelCode);
}
