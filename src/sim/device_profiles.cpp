/*
 * Generates a reproducible fleet of simulated devices and what their site surveys see.
 * MakeSimDevices walks the requested count and seeds a fresh generator per device from the
 * options' seed and the index. For each device it picks a model, counts the MAC and IP up from the
 * base ones, and has MakeConfig fill a full record with name, version, radio, security, VLAN and
 * bridge fields. Stations are then bridged to the most recent access point before them.
 * MakeSurveyEntries lists the access points a device's survey finds, real ones first, and
 * VersionFromFirmwareName derives the version an uploaded firmware file brings.
 */
#include "sim/device_profiles.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

#include "protocol/model_table.h"

namespace
{

// These are the name parts for DeviceName; kLowerPlaces serves the restricted models, which need
// lower-case letters.
constexpr std::array<std::string_view, 12> kChinesePlaces = {"北区", "南门", "仓库", "塔楼", "一号楼", "果园",
                                                             "码头", "东侧", "西山", "水厂", "学校",   "村委"};
constexpr std::array<std::string_view, 12> kEnglishPlaces = {"Tower", "Barn", "Gate", "Silo",  "Roof",  "Dock",
                                                             "Mast",  "Farm", "Yard", "Depot", "Ridge", "Pump"};
constexpr std::array<std::string_view, 8> kLowerPlaces = {"tower", "barn", "gate", "silo",
                                                          "roof",  "dock", "mast", "yard"};
// SSIDs and keys are picked per device; MakeSurveyEntries also appends a "-n" counter to SSIDs for
// made-up access points.
constexpr std::array<std::string_view, 10> kSsids = {"Orchard-Link", "北区无线",   "WISP-Backhaul", "Farm_5G",
                                                     "Depot-Net",    "村委会WiFi", "Ridge-PTP",     "Harbor-AP",
                                                     "School_Guest", "水厂监控"};
constexpr std::array<std::string_view, 6> kKeys = {"fieldpass123", "roof-2024!",  "K8s7a9d2q1",
                                                   "orchard88",    "backhaul#01", "gate4567"};
// Country slots: CN, US, GB, DE, AU.
constexpr std::array<uint8_t, 5> kCountries = {0, 1, 2, 6, 44};

// Models whose names DeviceName limits to Chinese characters, lower-case letters and digits.
bool RestrictedName(uint16_t model)
{
    return model == 4 || model == 17 || model == 261 || model == 276;
}

// Decides whether MakeConfig gives the model a 5 GHz radio: codes from 257 up are 5 GHz except 259
// and 262, and below that only the six listed codes are.
bool FiveGigahertz(uint16_t model)
{
    if (model >= 257)
        return model != 259 && model != 262;
    return model == 10 || model == 11 || model == 13 || model == 14 || model == 15 || model == 18;
}

template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& list, std::mt19937& random)
{
    // Takes the next generator value modulo the list size, so each call advances the shared
    // generator exactly once.
    return list[random() % N];
}

std::string DeviceName(uint16_t model, size_t index, std::mt19937& random)
{
    char text[64];
    // A suffix from 1 to 99 that wraps with the index, e.g. index 150 gives 150 % 99 + 1 = 52.
    const unsigned number = static_cast<unsigned>(index % 99 + 1);
    if (RestrictedName(model))
    {
        // These models take only Chinese characters, lower-case letters and digits.
        if (random() % 2 == 0)
            std::snprintf(text, sizeof(text), "%s%02u", std::string(Pick(kChinesePlaces, random)).c_str(), number);
        else
            std::snprintf(text, sizeof(text), "%s%02u", std::string(Pick(kLowerPlaces, random)).c_str(), number);
        return text;
    }
    // Other models get one of three shapes, e.g. a Chinese place with "-07", "Tower North 07", or
    // "Tower-AP7".
    switch (random() % 3)
    {
    case 0:
        std::snprintf(text, sizeof(text), "%s-%02u", std::string(Pick(kChinesePlaces, random)).c_str(), number);
        break;
    case 1:
        std::snprintf(text, sizeof(text), "%s %s %02u", std::string(Pick(kEnglishPlaces, random)).c_str(),
                      random() % 2 ? "North" : "South", number);
        break;
    default:
        std::snprintf(text, sizeof(text), "%s-AP%u", std::string(Pick(kEnglishPlaces, random)).c_str(), number);
        break;
    }
    return text;
}

std::string ModelVersion(uint16_t model)
{
    char text[40];
    // Builds the version from the model alone, so every device of a model agrees. For example,
    // model 10 gives family 2, then 10 % 7 + 1 = 4, 30 % 20 = 10 and 230101 + 1000 + 10, so
    // "V2.4.10.231111".
    const unsigned family = model >= 257 ? 5u : 2u;
    std::snprintf(text, sizeof(text), "V%u.%u.%u.%06u", family, (model % 7) + 1, (model * 3) % 20,
                  230101u + (model % 12) * 100u + model % 28);
    return text;
}

void SetIp(uint8_t (&field)[4], const Ipv4Bytes& ip)
{
    std::memcpy(field, ip.data(), 4);
}

Ipv4Bytes AddToIp(const Ipv4Bytes& first, uint32_t offset)
{
    uint32_t value = (uint32_t{first[0]} << 24 | uint32_t{first[1]} << 16 | uint32_t{first[2]} << 8 | first[3]);
    value += offset;
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

MacBytes AddToMac(const MacBytes& first, uint64_t offset)
{
    // Applies the same carrying to the six MAC bytes held in 64 bits; bits above the 48th are
    // dropped when the bytes are written back.
    uint64_t value = 0;
    for (uint8_t byte : first)
        value = value << 8 | byte;
    value += offset;
    MacBytes mac;
    for (int i = 5; i >= 0; --i, value >>= 8)
        mac[i] = static_cast<uint8_t>(value);
    return mac;
}

uint8_t PickChannel(bool fiveGigahertz, std::mt19937& random)
{
    // These are fixed channel pools; each holds 0, which RadioChannel treats as the automatic
    // channel.
    static constexpr std::array<uint8_t, 5> kLow = {1, 6, 11, 0, 3};
    static constexpr std::array<uint8_t, 6> kHigh = {36, 44, 149, 157, 0, 161};
    return fiveGigahertz ? kHigh[random() % kHigh.size()] : kLow[random() % kLow.size()];
}

// A channel of PickChannel's that the device's country offers: the European 5 GHz lists hold nothing
// from 149 up, and model 12 has no automatic 2.4 GHz channel outside North America.
uint8_t RadioChannel(bool fiveGigahertz, uint16_t model, uint8_t countrySlot, std::mt19937& random)
{
    constexpr uint8_t kSlotUs = 1, kSlotGb = 2, kSlotDe = 6;
    const uint8_t channel = PickChannel(fiveGigahertz, random);
    // GB and DE picks above 48 become 36; the only 5 GHz pool values above 48 are 149 to 161.
    if (fiveGigahertz && (countrySlot == kSlotGb || countrySlot == kSlotDe) && channel > 48)
        return 36;
    // On 2.4 GHz, channel 0 becomes 1 for models OffersAutoChannelOnlyInNorthAmerica reports,
    // unless the country slot is US.
    if (!fiveGigahertz && channel == 0 && OffersAutoChannelOnlyInNorthAmerica(model) && countrySlot != kSlotUs)
        return 1;
    return channel;
}

ap_config_info MakeConfig(const CSimOptions& options, uint16_t model, const MacBytes& mac, const Ipv4Bytes& ip,
                          size_t index, std::mt19937& random)
{
    ap_config_info config{};
    // high decides the band, and with it rf_type, the network mode, the bandwidth codes, the
    // extension channel and the power ceiling.
    const bool high = FiveGigahertz(model);
    // Mostly access points and stations, now and then a repeater, P2MP, WISP or router.
    static constexpr std::array<uint8_t, 10> kModes = {1, 1, 1, 2, 2, 2, 1, 2, 5, 6};
    // Every 23rd device (indices 22, 45, 68, ...) is work mode 7. The mode draw happens only for
    // the other devices, so the draws after it differ between the two cases.
    config.work_mode = index % 23 == 22 ? 7 : kModes[random() % kModes.size()];
    // Stations have the switch at the station position; access points have it off, or now and then
    // (MakeSimDevices) at the AP position, which keeps them from being bridged.
    config.mode_btn_status = config.work_mode == 2 ? kModeSwitchAtStation : kModeSwitchOff;
    config.ap_type = model;
    // Addressing is static, with the options' prefix and the gateway doubling as the first DNS
    // server.
    config.ip_mode = 1;
    SetIp(config.ip, ip);
    const Ipv4Bytes mask = MaskFromPrefix(options.prefixLength);
    SetIp(config.ip_mask, mask);
    SetIp(config.ip_gateway, options.gateway);
    SetIp(config.ip_dns1, options.gateway);
    config.ap_name.Assign(DeviceName(model, index, random));
    config.version.Assign(ModelVersion(model));
    // About one device in four has the scheduled restart enabled.
    config.restart_en = random() % 4 == 0 ? 1 : 0;
    config.restart_type = 0x80;
    config.restart_time = 3 * 60 + 30;
    config.rf_count = 1;
    config.rf_en = 1;
    config.rf_type = high ? 1 : 0;
    // Radio settings as the tool's wireless tab leaves them: a mode and bandwidth the model offers, a
    // channel the country offers at that bandwidth, and the extension channel the tab writes back.
    const bool ac = OffersAcNetworkMode(model) || OffersAcInsteadOfN(model);
    config.country_code = kCountries[random() % kCountries.size()];
    // 5 GHz gets mode 2 on AC-capable models and 1 otherwise; 2.4 GHz always gets mode 4.
    config.network_mode = high ? (ac ? 2 : 1) : 4;
    const bool wide = random() % 2 != 0;
    // A wide draw gives bandwidth 3 only on AC-capable 5 GHz models, and 1 on other 5 GHz models.
    // On 2.4 GHz, a wide draw gives 1 and a narrow one 0.
    config.bandwidth = high ? (wide && ac ? 3 : 1) : (wide ? 1 : 0);
    config.channel = RadioChannel(high, model, config.country_code, random);
    // 5 GHz always records 0. On 2.4 GHz at bandwidth 1 with a fixed channel, channels up to 4
    // take 1 and higher ones 0, e.g. 3 gives 1 while 6 or 11 give 0. Every other case records 2.
    if (high)
        config.expand_channel = 0;
    else if (config.bandwidth == 1 && config.channel != 0)
        config.expand_channel = config.channel <= 4 ? 1 : 0;
    else
        config.expand_channel = 2;
    config.tx_power_min = 1;
    config.tx_power_max = high ? 23 : 27;
    // Power is drawn from 14 to 23, which lies within both ceilings.
    config.tx_power = static_cast<uint8_t>(14 + random() % 10);
    config.ssid_rf_type = config.rf_type;
    config.ssid_id = 0;
    // About one device in ten hides its SSID.
    config.ssid_hide = random() % 10 == 0 ? 1 : 0;
    std::memcpy(config.ssid_mac, mac.data(), 6);
    config.ssid.Assign(Pick(kSsids, random));
    // The security draw is weighted towards mode 3, which fills four of the eight entries.
    static constexpr std::array<uint8_t, 8> kSecurity = {3, 3, 3, 4, 2, 0, 1, 3};
    config.secure_mode = kSecurity[random() % kSecurity.size()];
    config.wpapsk_auth_type = config.secure_mode >= 2 && config.secure_mode <= 4 ? 0 : 0;
    config.wpapsk_key_value.Assign(Pick(kKeys, random));
    config.wpapsk_key_time = 3600;
    config.wep_auth_type = 0;
    config.wep_key_index = 0;
    config.wep_key_type0 = 0;
    config.wep_key_value0.Assign("field");
    config.wpa_radius_port = 1812;
    config.ssid_count = 1;
    // VLAN is on for indices 4, 13, 22, and so on every ninth index.
    config.vlan_en = index % 9 == 4 ? 1 : 0;
    config.vlan_id = 1;
    config.vlan_id_wlan = 10;
    config.vlan_id_lan = 20;
    config.vlan_pvid = 1;
    config.vlan_id_lan3 = 30;
    config.vlan_id_lan4 = 40;
    // Transparent bridging and TDMA are drawn only where the model allows them; otherwise each
    // stays 0.
    config.bridge_transparent = IsTransparentBridgeException(model) ? 0 : static_cast<uint8_t>(random() % 2);
    config.tdmaEn = IsTdmaCapable(model) ? static_cast<uint8_t>(random() % 2) : 0;
    return config;
}

} // namespace

std::vector<CSimDevice> MakeSimDevices(const CSimOptions& options)
{
    std::vector<CSimDevice> devices;
    devices.reserve(static_cast<size_t>(options.count));
    const auto& table = ModelTable();
    int lastAccessPoint = -1;
    int accessPoints = 0;
    for (int i = 0; i < options.count; ++i)
    {
        // A fresh generator per device, seeded from the options' seed and the index, means raising
        // the count leaves every earlier device unchanged.
        std::mt19937 random(options.seed * 7919u + static_cast<uint32_t>(i));
        // Without an explicit model list, the model table is cycled in order; otherwise the given
        // models are cycled.
        const uint16_t model = options.models.empty() ? table[static_cast<size_t>(i) % table.size()].code
                                                      : options.models[static_cast<size_t>(i) % options.models.size()];
        const MacBytes mac = AddToMac(options.baseMac, static_cast<uint64_t>(i));
        const Ipv4Bytes ip = AddToIp(options.firstIp, static_cast<uint32_t>(i));
        ap_config_info config = MakeConfig(options, model, mac, ip, static_cast<size_t>(i), random);
        // A station that comes before any access point stays unbridged.
        if (config.work_mode == 2 && lastAccessPoint >= 0)
        {
            // A station bridged to the last access point before it.
            const ap_config_info& ap = devices[static_cast<size_t>(lastAccessPoint)].Config();
            config.bridge_work_mode = 2;
            std::memcpy(config.bridge_mac, devices[static_cast<size_t>(lastAccessPoint)].Mac().data(), 6);
            config.bridge_channel = ap.channel;
            config.bridge_ssid = ap.ssid;
        }
        if (config.work_mode == 1)
        {
            // The second access point and every fourth after it.
            if (accessPoints++ % 4 == 1)
                config.mode_btn_status = kModeSwitchAtAp;
            lastAccessPoint = i;
        }
        // Up for anything from a few minutes to some forty days.
        const uint32_t upTime = 300 + static_cast<uint32_t>(random() % (40u * 86400u));
        devices.emplace_back(mac, model, config, upTime);
    }
    return devices;
}

uint8_t SurveySecurityCode(const ap_config_info& config)
{
    // By pre-shared key mode (WPA-PSK, WPA2-PSK, mixed) and cipher (AES, TKIP, both).
    static constexpr uint8_t kPskCodes[3][3] = {{2, 3, 10}, {4, 5, 6}, {7, 8, 9}};
    // Mode 1 maps to 1. Modes 2 to 4 index the table by mode and wpapsk_auth_type, e.g. mode 3
    // with type 1 gives kPskCodes[1][1] = 5. Anything else, including types above 2, gives 0.
    if (config.secure_mode == 1)
        return 1;
    if (config.secure_mode >= 2 && config.secure_mode <= 4 && config.wpapsk_auth_type <= 2)
        return kPskCodes[config.secure_mode - 2][config.wpapsk_auth_type];
    return 0;
}

std::vector<config_otherwl_basic> MakeSurveyEntries(const std::vector<CSimDevice>& devices, size_t index,
                                                    const CSimOptions& options)
{
    std::vector<config_otherwl_basic> entries;
    const size_t wanted = static_cast<size_t>(options.surveyAps);
    // The survey has its own generator with a different multiplier, so its draws are separate from
    // the device draws.
    std::mt19937 random(options.seed * 104729u + static_cast<uint32_t>(index));
    // Real access points come first, in device order, skipping the surveying device itself and
    // stopping once surveyAps entries exist.
    for (size_t i = 0; i < devices.size() && entries.size() < wanted; ++i)
    {
        const ap_config_info& config = devices[i].Config();
        if (i == index || config.work_mode != 1)
            continue;
        config_otherwl_basic entry{};
        std::memcpy(entry.mac, devices[i].Mac().data(), 6);
        // Real access points get signals from -40 down to -84.
        entry.signal = static_cast<int8_t>(-40 - static_cast<int>(random() % 45));
        entry.channel = config.channel;
        entry.secure_mode = SurveySecurityCode(config);
        entry.ssid = config.ssid;
        entry.exchannel = config.expand_channel;
        entry.bandwidth = config.bandwidth;
        entries.push_back(entry);
    }
    // Made-up entries use the surveying device's band; an index outside the list falls back to 2.4
    // GHz.
    const bool high = index < devices.size() && devices[index].Config().rf_type != 0;
    for (uint32_t n = 0; entries.size() < wanted; ++n)
    {
        config_otherwl_basic entry{};
        // The MAC encodes the surveying index and the entry counter in its low four bytes, so
        // addresses stay distinct while both are below 65536. The first byte 0x0a has the locally
        // administered bit set.
        const MacBytes mac = {0x0a,
                              0x5e,
                              static_cast<uint8_t>(index >> 8),
                              static_cast<uint8_t>(index),
                              static_cast<uint8_t>(n >> 8),
                              static_cast<uint8_t>(n)};
        std::memcpy(entry.mac, mac.data(), 6);
        entry.signal = static_cast<int8_t>(-55 - static_cast<int>(random() % 40));
        entry.channel = PickChannel(high, random);
        // The security code (0 to 4) and the bandwidth (0 or 1) are drawn freely; exchannel stays
        // 0 from the value-initialised entry.
        entry.secure_mode = static_cast<uint8_t>(random() % 5);
        char ssid[40];
        std::snprintf(ssid, sizeof(ssid), "%s-%u", std::string(Pick(kSsids, random)).c_str(), n + 1);
        entry.ssid.Assign(ssid);
        entry.bandwidth = static_cast<uint8_t>(random() % 2);
        entries.push_back(entry);
    }
    return entries;
}

std::string VersionFromFirmwareName(const std::string& fileName, const std::string& currentVersion)
{
    // Looks for the first run of digits and dots that still contains a dot once trailing dots are
    // dropped. For example, "build42-1.7.bin" skips "42" and returns "V1.7".
    for (size_t i = 0; i < fileName.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(fileName[i])))
            continue;
        size_t end = i;
        while (end < fileName.size() &&
               (std::isdigit(static_cast<unsigned char>(fileName[end])) || fileName[end] == '.'))
            ++end;
        std::string digits = fileName.substr(i, end - i);
        while (!digits.empty() && digits.back() == '.')
            digits.pop_back();
        if (digits.find('.') != std::string::npos)
            return ("V" + digits).substr(0, 32);
        // Scanning resumes after the run; the loop's increment also skips the character that ended
        // the run, which is neither a digit nor a dot.
        i = end;
    }
    // No version in the name: the current one with its last number raised.
    size_t end = currentVersion.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(currentVersion[end - 1])))
        --end;
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(currentVersion[start - 1])))
        --start;
    if (start == end)
        return (currentVersion + ".1").substr(0, 32);
    const unsigned long number = std::stoul(currentVersion.substr(start, end - start)) + 1;
    return (currentVersion.substr(0, start) + std::to_string(number) + currentVersion.substr(end)).substr(0, 32);
}
