/*
 * Turns the numeric codes of a device record into the texts that device lists show. The
 * code-to-text tables hold language keys rather than texts, and TranslatedOrEmpty looks a key up
 * only when it is called, so each call gives the current language. DeviceDisplayTexts builds one
 * row by calling the smaller helpers for each field, and uses the status and the SSID to decide
 * how many fields to fill.
 */
#include "store/display_values.h"

#include <array>
#include <cstdio>

#include "support/language.h"

namespace
{

// Indexed by status code 0 to 9: each key's position is the code it stands for.
constexpr std::array<const char*, 10> kStatusKeys = {
    TextKey("Outline"),         TextKey("Online"),      TextKey("Bridge success"), TextKey("Bridge fail"),
    TextKey("Restarting"),      TextKey("Reseting"),    TextKey("Upgrade wait"),   TextKey("Upgrading"),
    TextKey("Upgrade success"), TextKey("Upgrade fail")};

// Work mode 0 has no text. Its null slot makes TranslatedOrEmpty return empty, just as an
// out-of-range code does.
constexpr std::array<const char*, 8> kWorkModeKeys = {
    nullptr,         TextKey("AP"),   TextKey("Station"), TextKey("Universal Repeater"), TextKey("Repeater"),
    TextKey("P2MP"), TextKey("WISP"), TextKey("Router")};

constexpr std::array<const char*, 7> kSecurityKeys = {TextKey("Disable"),  TextKey("WEP"),         TextKey("WPA_PSK"),
                                                      TextKey("WPA2_PSK"), TextKey("WPAWPA2_PSK"), TextKey("WPA"),
                                                      TextKey("WPA2")};

template <size_t N>
std::string TranslatedOrEmpty(const std::array<const char*, N>& keys, int code)
{
    // The sign is checked before the cast, so a negative code cannot wrap to a huge index. For
    // kStatusKeys, both -1 and 10 give an empty text.
    if (code < 0 || static_cast<size_t>(code) >= N || keys[static_cast<size_t>(code)] == nullptr)
        return {};
    return LookupText(keys[static_cast<size_t>(code)]);
}

std::string OnOffText(int flag)
{
    return LookupText(flag != 0 ? TextKey("On2") : TextKey("Off2"));
}

} // namespace

std::string StatusText(int status)
{
    return TranslatedOrEmpty(kStatusKeys, status);
}

std::string WorkModeText(int workMode)
{
    return TranslatedOrEmpty(kWorkModeKeys, workMode);
}

std::string SecurityText(int secureMode)
{
    return TranslatedOrEmpty(kSecurityKeys, secureMode);
}

std::string ChannelText(int channel)
{
    if (channel == 0)
        return LookupText("Auto");
    return std::to_string(channel);
}

std::string ModelLabel(int modelCode)
{
    for (const ModelEntry& model : ModelTable())
        if (model.code == modelCode)
            return std::string(model.label);
    // A code missing from the table falls back to the label of the table's first entry.
    return std::string(ModelTable().front().label);
}

int ModelCode(std::string_view label)
{
    for (const ModelEntry& model : ModelTable())
        if (model.label == label)
            return model.code;
    return 1;
}

std::string TransparentBridgeText(int modelCode, int workMode, int flag)
{
    // The exception check comes first, so a model or mode without a transparent bridge shows N/A
    // whatever the flag is.
    if (!HasTransparentBridge(modelCode, workMode))
        return TextKey("N/A");
    return OnOffText(flag);
}

std::string TdmaText(int modelCode, int flag)
{
    if (!IsTdmaCapable(modelCode))
        return TextKey("N/A");
    return OnOffText(flag);
}

std::string UpTimeText(uint32_t seconds)
{
    // Each part is taken separately from the total. For example, 90061 seconds gives 1 day, 1
    // hour, 1 minute and 1 second, printed as "1 1:1:1".
    const uint32_t days = seconds / 86400;
    const uint32_t hours = (seconds / 3600) % 24;
    const uint32_t minutes = (seconds / 60) % 60;
    const uint32_t rest = seconds % 60;
    char text[32];
    if (days != 0)
        snprintf(text, sizeof(text), "%u %u:%u:%u", days, hours, minutes, rest);
    else
        snprintf(text, sizeof(text), "%u:%u:%u", hours, minutes, rest);
    return text;
}

device_display_texts DeviceDisplayTexts(const ap_info_stu& record)
{
    const ap_config_info& c = record.config;
    const int apType = uint16_t{record.ap_type};
    const bool pending = int32_t{record.ap_status} == kStatusPending;
    // A pending record counts as configured only when it carries an SSID; a record that is not
    // pending is always filled in full.
    const bool configured = !pending || c.ssid.len > 0;

    device_display_texts texts;
    texts.model = ModelLabel(apType);
    texts.ip = IpBytesToText(c.ip);
    texts.mac = InfoMacText(record);
    texts.version = c.version.Str();
    texts.status = pending ? LookupText("Pending") : StatusText(record.ap_status);
    // Model, address, MAC, version and status are always set; every field below stays empty for an
    // unconfigured record.
    if (!configured)
        return texts;
    texts.name = c.ap_name.Str();
    texts.work_mode = WorkModeText(c.work_mode);
    texts.ssid = c.ssid.Str();
    texts.channel = ChannelText(c.channel);
    texts.power = std::to_string(c.tx_power);
    texts.bridge = TransparentBridgeText(apType, c.work_mode, c.bridge_transparent);
    texts.tdma = TdmaText(apType, c.tdmaEn);
    texts.up_time = UpTimeText(c.up_time);
    // A pending record's secure_mode is never read, so its security text stays empty.
    if (!pending)
        texts.security = SecurityText(c.secure_mode);
    return texts;
}
