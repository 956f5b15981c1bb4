/*
 * Turns the record's security fields into the state of the security controls and back.
 * SecurityInputFromRecord fills a wireless_security_input, ShowSecurityForMode decides which panel
 * a mode shows, CheckSecurity runs the mode's checks, and WriteSecurity writes only the chosen
 * mode's fields. All of them reach the mode through kSecurityModes, whose SecurityControls value
 * picks the branch. An absent mode or a code outside 0 to 6 makes the last three do nothing. Keys
 * and intervals stay UTF-16 text in the input and become locale bytes and numbers only when
 * written.
 */
#include "requests/wireless_security.h"

#include <algorithm>

#include "protocol/address_text.h"
#include "protocol/model_table.h"
#include "support/language.h"
#include "support/text_convert.h"
#include "support/validation_rules.h"

namespace
{

using SC = SecurityControls;

// Each entry's code equals its index, which ModeEntry and BridgeSecurityModeChoices rely on when
// they index by code.
constexpr std::array<security_mode_entry, 7> kSecurityModes = {{
    {0, "None", SC::None, false},
    {1, "WEP", SC::Wep, false},
    {2, "WPA-PSK", SC::PreSharedKey, false},
    {3, "WPA2-PSK", SC::PreSharedKey, true},
    {4, "Mixed WPA/WPA2-PSK", SC::PreSharedKey, true},
    {5, "WPA", SC::Radius, false},
    {6, "WPA2", SC::Radius, false},
}};

// The modes that models 12, 13 and 271 lack.
constexpr int kModesMissingOnFewer[] = {6, 5, 1};

// The bridge wizard's list: no RADIUS modes, and "WEP" second for the models that offer it there.
constexpr int kBridgeModes[] = {0, 2, 3, 4};
// Inserted at position 1, so "WEP" follows "None" when OffersWepToBridge holds.
constexpr int kBridgeWepMode = 1;

// A code with its item text; Choices lists the rows in table order, and only kWepDefaultKeys holds
// translation keys.
struct coded_text
{
    int code;
    const char* text;
};

constexpr coded_text kWepEncryptions[] = {{0, "Open"}, {1, "Share"}};
constexpr coded_text kWepDefaultKeys[] = {
    {1, TextKey("Key 1")}, {2, TextKey("Key 2")}, {3, TextKey("Key 3")}, {4, TextKey("Key 4")}};
constexpr coded_text kWepKeyTypes[] = {{0, "ASCII"}, {1, "Hex"}};
constexpr coded_text kRadiusCiphers[] = {{0, "AES"}, {1, "TKIP"}, {2, "AES/TKIP"}};

// Lists every row in order, then selects by PositionOf, so a value no row has leaves the list
// without a selection.
template <size_t N>
choice_list Choices(const coded_text (&table)[N], int value, bool translated)
{
    choice_list list;
    for (const coded_text& entry : table)
        list.items.push_back({entry.code, entry.text, translated});
    list.selected = list.PositionOf(value);
    return list;
}

// The bounds check keeps the table index in range; null marks an absent mode or a code with no
// entry.
const security_mode_entry* ModeEntry(std::optional<int> mode)
{
    if (!mode || *mode < 0 || static_cast<size_t>(*mode) >= kSecurityModes.size())
        return nullptr;
    return &kSecurityModes[static_cast<size_t>(*mode)];
}

std::u16string NumberText(int64_t value)
{
    return LocalToWide(std::to_string(value));
}

template <size_t N>
std::u16string FieldText(const ap_text_field<N>& field)
{
    return LocalToWide(field.View());
}

// The key's first characters (as many as the field holds) in the locale's codeset. The checks admit
// only ASCII keys, so characters and bytes are the same count.
template <size_t N>
void WriteKey(ap_text_field<N>& field, std::u16string_view key)
{
    field.Assign(WideToLocal(key.substr(0, std::min(key.size(), N))));
}

// Clamps the parsed decimal to the int32 range before the narrowing cast, so the cast itself
// cannot wrap.
int32_t IntervalValue(std::u16string_view text)
{
    return static_cast<int32_t>(std::clamp<int64_t>(ReadDecimalNumber(text), INT32_MIN, INT32_MAX));
}

} // namespace

const std::array<security_mode_entry, 7>& SecurityModeTable()
{
    return kSecurityModes;
}

choice_list SecurityModeChoices(int apType, int secureMode)
{
    choice_list list;
    for (const security_mode_entry& mode : kSecurityModes)
    {
        // A model with fewer modes loses WEP and both RADIUS modes; every other model sees all
        // seven, in code order.
        const bool missing = HasFewerSecurityModes(apType) &&
                             std::find(std::begin(kModesMissingOnFewer), std::end(kModesMissingOnFewer), mode.code) !=
                                 std::end(kModesMissingOnFewer);
        if (!missing)
            list.items.push_back({mode.code, std::string(mode.text), false});
    }
    // A record mode the model lacks leaves no selection, which SecurityInputFromRecord reads as an
    // absent mode.
    list.selected = list.PositionOf(secureMode);
    return list;
}

choice_list BridgeSecurityModeChoices(int apType, int secureMode)
{
    choice_list list;
    for (int code : kBridgeModes)
        list.items.push_back({code, std::string(kSecurityModes[static_cast<size_t>(code)].text), false});
    if (OffersWepToBridge(apType))
        list.items.insert(list.items.begin() + 1,
                          {kBridgeWepMode, std::string(kSecurityModes[kBridgeWepMode].text), false});
    list.selected = list.PositionOf(secureMode);
    return list;
}

choice_list WepEncryptionChoices(int wepAuth)
{
    return Choices(kWepEncryptions, wepAuth, false);
}

choice_list WepDefaultKeyChoices(int defaultKey)
{
    return Choices(kWepDefaultKeys, defaultKey, true);
}

choice_list WepKeyTypeChoices(int keyType)
{
    return Choices(kWepKeyTypes, keyType, false);
}

choice_list RadiusCipherChoices(int cipher)
{
    return Choices(kRadiusCiphers, cipher, false);
}

wireless_security_input SecurityInputFromRecord(const ap_info_stu& record)
{
    const ap_config_info& c = record.config;
    wireless_security_input input;
    // The mode comes from the model's list, not from the raw byte, so a mode the model does not
    // offer reads as absent and WriteSecurity leaves the record untouched.
    input.mode = SecurityModeChoices(uint16_t{record.ap_type}, c.secure_mode).SelectedCode();
    // A cipher byte above 2 matches no button, so psk_cipher stays empty.
    if (c.wpapsk_auth_type <= kCipherTkipAndAes)
        input.psk_cipher = c.wpapsk_auth_type;
    input.psk_key = FieldText(c.wpapsk_key_value);
    // The unsigned interval is shown as a signed number: 4294967295 shows as -1, and IntervalValue
    // later writes -1 back as the same bits.
    input.psk_interval = NumberText(static_cast<int32_t>(uint32_t{c.wpapsk_key_time}));

    input.wep_auth = c.wep_auth_type;
    input.wep_default_key = c.wep_key_index;
    const std::pair<uint8_t, const ap_text_field<26>*> keys[] = {{c.wep_key_type0, &c.wep_key_value0},
                                                                 {c.wep_key_type1, &c.wep_key_value1},
                                                                 {c.wep_key_type2, &c.wep_key_value2},
                                                                 {c.wep_key_type3, &c.wep_key_value3}};
    for (size_t k = 0; k < input.wep_keys.size(); ++k)
        input.wep_keys[k] = {FieldText(*keys[k].second), keys[k].first};

    input.radius_cipher = c.wpa_auth_type;
    input.radius_server = IpBytesToText(std::span<const uint8_t, 4>(c.wpa_radius_ip, 4));
    input.radius_port = NumberText(uint16_t{c.wpa_radius_port});
    input.radius_key = FieldText(c.wpa_key);
    input.radius_interval = NumberText(static_cast<int32_t>(uint32_t{c.wpa_key_time}));

    // Called with the record's own mode byte for its effect on psk_cipher; the returned view is
    // discarded. Example: a WPA-PSK record with cipher 2 comes out with AES.
    ShowSecurityForMode(c.secure_mode, input);
    return input;
}

std::optional<security_view> ShowSecurityForMode(int mode, wireless_security_input& input)
{
    const security_mode_entry* entry = ModeEntry(mode);
    if (!entry)
        return std::nullopt;
    security_view view;
    switch (entry->controls)
    {
    case SC::None:
        break;
    case SC::Wep:
        view.wepShown = true;
        break;
    case SC::PreSharedKey:
        view.pskShown = view.pskEnabled = true;
        view.bothCiphersEnabled = entry->offersBothCiphers;
        // Example: mode 2 with psk_cipher 2 or empty becomes 0 (AES); mode 3 keeps 2, and either
        // mode keeps a TKIP choice (1).
        if (!entry->offersBothCiphers && input.psk_cipher.value_or(kCipherTkipAndAes) == kCipherTkipAndAes)
            input.psk_cipher = kCipherAes;
        break;
    case SC::Radius:
        view.radiusShown = true;
        break;
    }
    return view;
}

ValidationResult CheckSecurity(const wireless_security_input& input)
{
    const security_mode_entry* entry = ModeEntry(input.mode);
    if (!entry)
        return std::nullopt;
    switch (entry->controls)
    {
    case SC::None:
        return std::nullopt;
    case SC::Wep:
    {
        std::array<WepKeyInput, 4> keys;
        for (size_t k = 0; k < keys.size(); ++k)
            keys[k] = {input.wep_keys[k].text, input.wep_keys[k].type};
        return CheckWepKeys(keys, input.wep_default_key);
    }
    case SC::PreSharedKey:
        return CheckPreSharedKey(input.psk_key, input.psk_interval);
    case SC::Radius:
        // RADIUS leaves the switch and runs the check after it.
        break;
    }
    return CheckRadius(input.radius_server, input.radius_port, input.radius_key, input.radius_interval);
}

void WriteSecurity(const wireless_security_input& input, ap_config_info& c)
{
    const security_mode_entry* entry = ModeEntry(input.mode);
    if (!entry)
        return;
    // The mode byte is written first, and only that mode's fields follow, so the other modes'
    // fields keep the record's values.
    c.secure_mode = static_cast<uint8_t>(entry->code);
    switch (entry->controls)
    {
    case SC::None:
        return;
    case SC::Wep:
    {
        c.wep_auth_type = static_cast<uint8_t>(input.wep_auth);
        c.wep_key_index = static_cast<uint8_t>(input.wep_default_key);
        const std::pair<uint8_t*, ap_text_field<26>*> keys[] = {{&c.wep_key_type0, &c.wep_key_value0},
                                                                {&c.wep_key_type1, &c.wep_key_value1},
                                                                {&c.wep_key_type2, &c.wep_key_value2},
                                                                {&c.wep_key_type3, &c.wep_key_value3}};
        for (size_t k = 0; k < input.wep_keys.size(); ++k)
        {
            *keys[k].first = static_cast<uint8_t>(input.wep_keys[k].type);
            WriteKey(*keys[k].second, input.wep_keys[k].text);
        }
        return;
    }
    case SC::PreSharedKey:
        // With no button checked the byte becomes 2, TKIP and AES.
        c.wpapsk_auth_type = static_cast<uint8_t>(input.psk_cipher.value_or(kCipherTkipAndAes));
        WriteKey(c.wpapsk_key_value, input.psk_key);
        c.wpapsk_key_time = static_cast<uint32_t>(IntervalValue(input.psk_interval));
        return;
    case SC::Radius:
    {
        c.wpa_auth_type = static_cast<uint8_t>(input.radius_cipher);
        WriteKey(c.wpa_key, input.radius_key);
        c.wpa_key_time = static_cast<uint32_t>(IntervalValue(input.radius_interval));
        // Server text that does not parse writes the value-initialized AddressBytes.
        const AddressBytes server = ParseAddressText(input.radius_server).value_or(AddressBytes{});
        std::copy(server.begin(), server.end(), c.wpa_radius_ip);
        c.wpa_radius_port = static_cast<uint16_t>(ReadDecimalNumber(input.radius_port));
        return;
    }
    }
}
