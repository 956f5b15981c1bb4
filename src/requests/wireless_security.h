// The security half of the wireless tab: the modes a model offers, which controls a mode shows, its
// checks, and the fields it writes into the wireless request.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/config_info.h"
#include "requests/choice_list.h"
#include "requests/validation_checks.h"

// The controls a mode shows, and so the checks it runs and the fields it writes.
enum class SecurityControls
{
    None,
    Wep,          // the WEP panel
    PreSharedKey, // the cipher buttons, the key and its update interval
    Radius,       // the RADIUS panel
};

struct security_mode_entry
{
    int code; // secure_mode
    std::string_view text;
    SecurityControls controls;
    bool offersBothCiphers; // the TKIP-and-AES button (pre-shared key modes only)
};

// Modes 0 to 6 in code order. Their texts are shown as they stand, not translated.
const std::array<security_mode_entry, 7>& SecurityModeTable();

// The modes the model offers; selects secureMode, or nothing when the model does not offer it.
choice_list SecurityModeChoices(int apType, int secureMode);
// The bridge wizard's modes for the model: "None", "WPA-PSK", "WPA2-PSK", "Mixed WPA/WPA2-PSK", with
// "WEP" second for some models; selects secureMode, or nothing.
choice_list BridgeSecurityModeChoices(int apType, int secureMode);

// What showing a mode does to the security controls.
struct security_view
{
    bool pskShown = false;   // the pre-shared key controls with their labels
    bool pskEnabled = false; // the key and interval fields and the AES and TKIP buttons
    bool bothCiphersEnabled = false;
    bool wepShown = false;
    bool radiusShown = false;

    bool operator==(const security_view&) const = default;
};

// The pre-shared key ciphers (wpapsk_auth_type) by their buttons.
constexpr int kCipherAes = 0;
constexpr int kCipherTkip = 1;
constexpr int kCipherTkipAndAes = 2;

struct wep_key_input
{
    std::u16string text;
    int type = 0; // wep_key_type: 0 ASCII, 1 hex
};

// What the security controls hold. The list values hold the record's byte until the user chooses an
// item; a byte no item stands for leaves the list without a selection and is written back unchanged.
struct wireless_security_input
{
    std::optional<int> mode;       // the chosen mode; nothing when the list has no selection
    std::optional<int> psk_cipher; // the checked cipher button; nothing when none is checked
    std::u16string psk_key;
    std::u16string psk_interval;
    int wep_auth = 0;        // 0 "Open", 1 "Share"
    int wep_default_key = 1; // 1 to 4
    std::array<wep_key_input, 4> wep_keys;
    int radius_cipher = 0;     // 0 "AES", 1 "TKIP", 2 "AES/TKIP"
    std::string radius_server; // dotted address text
    std::u16string radius_port;
    std::u16string radius_key;
    std::u16string radius_interval;

    bool operator==(const wireless_security_input&) const = default;
};

// The panels' lists, each selecting the value's item or nothing.
choice_list WepEncryptionChoices(int wepAuth);
choice_list WepDefaultKeyChoices(int defaultKey); // "Key 1" to "Key 4", translated, data 1 to 4
choice_list WepKeyTypeChoices(int keyType);
choice_list RadiusCipherChoices(int cipher);

// The controls as the record fills them, shown for the record's mode.
wireless_security_input SecurityInputFromRecord(const ap_info_stu& record);

// Shows the controls for a mode. WPA-PSK offers no TKIP-and-AES, so AES takes its place (also when no
// button was checked). Nothing for a code that names no mode: the controls stay as they are.
std::optional<security_view> ShowSecurityForMode(int mode, wireless_security_input& input);

// The mode's check sequence. Without a chosen mode nothing is checked.
ValidationResult CheckSecurity(const wireless_security_input& input);

// Writes secure_mode and the chosen mode's fields; the other modes' fields keep the record's values.
// Without a chosen mode the record's mode and fields stay as they are: the model does not offer the
// record's mode, and writing another would change what the user never touched.
void WriteSecurity(const wireless_security_input& input, ap_config_info& config);
