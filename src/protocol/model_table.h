// The device models: 40 model codes (ap_type) with their labels, and the sets of models that steer
// what the tool shows and sends.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct ModelEntry
{
    uint16_t code;
    std::string_view label; // at most 12 characters, unique, shown as it stands (never translated)
};

// Codes 1 to 18, then 257 to 278, in that order.
const std::array<ModelEntry, 40>& ModelTable();

// Models 4 and 261 show no transparent-bridge state.
bool IsTransparentBridgeException(int modelCode);

// Whether a device of the model in the work mode has a transparent bridge to switch: not the
// exception models, and not in the Repeater, P2MP, WISP and Router modes (4 to 7).
bool HasTransparentBridge(int modelCode, int workMode);

// Only these models show a TDMA state.
bool IsTdmaCapable(int modelCode);

// Models 4, 17, 261 and 276 take the restricted character set for names and SSIDs; all others the
// open one.
bool UsesRestrictedNameSet(int modelCode);

// The DFS models: a DFS box, the 14-byte wireless extension (342-byte wireless request), PVID only
// on the VLAN tab.
bool IsDfsType(int modelCode);

// Models with PVID and LAN ports 2 to 4 on the VLAN tab.
bool IsPortRichType(int modelCode);

// Models with PVID and one LAN port, labelled "LAN", on the VLAN tab.
bool IsSingleLanType(int modelCode);

// Models whose VLAN request carries the 14-byte extension (24 bytes instead of 10): the port-rich,
// single-LAN and DFS models.
bool IsVlanExtensionType(int modelCode);

// Models 12, 13 and 271: fewer security modes and no VLAN tab.
bool HasFewerSecurityModes(int modelCode);

// 5 GHz models that offer 11ac besides 11a, 11n and 11a/n.
bool OffersAcNetworkMode(int modelCode);

// Models 13 and 271: 11ac in place of 11n.
bool OffersAcInsteadOfN(int modelCode);

// Which 5 GHz bandwidths a model offers.
enum class BandwidthFamily
{
    Standard,        // Auto, 20 and 40 MHz
    NarrowAndWide,   // also 10 and 30 MHz
    NarrowAndWideAc, // also 10 and 30 MHz; with 11ac 50, 60 and 80 MHz
    AcInsteadOfN,    // Auto and 20 MHz; 40 MHz with 11a/n; 40 and 80 MHz with 11ac
    Dfs,             // Auto, 20 and 40 MHz; 80 MHz with 11ac
};

BandwidthFamily BandwidthFamilyOf(int modelCode);

// Models whose 5 GHz channels come from the country groups, not from the country's own lists.
bool UsesCountryGroups(int modelCode);

// Models that the "Test" country does not offer channels 8, 179, 181 and 188.
bool LacksTestEdgeChannels(int modelCode);

// Model 12: on 2.4 GHz automatic channel choice only in Canada and the United States.
bool OffersAutoChannelOnlyInNorthAmerica(int modelCode);

// The bridge wizard shows its bandwidth list (which only steers its channel list) for these models.
bool ShowsBridgeBandwidth(int modelCode);

// The bridge wizard offers "WEP" to these models, as the second item of its security list.
bool OffersWepToBridge(int modelCode);
