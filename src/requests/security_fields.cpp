/*
 * Applies command-line values to the pre-shared key and WEP fields of a security input, the way
 * the user would set those controls. Coded fields go through PickChoice against each control's
 * choice list and are written only when the value is offered. Key texts are taken as given after
 * conversion to UTF-16. RefuseUnlessModeShows tells whether a security mode uses a group of
 * fields.
 */
#include "requests/security_fields.h"

#include "requests/choice_pick.h"
#include "support/text_convert.h"

SecurityFieldRefusal RefuseUnlessModeShows(int mode, SecurityControls owner)
{
    // The mode indexes the security mode table directly, with no lookup by code.
    const security_mode_entry& entry = SecurityModeTable().at(static_cast<size_t>(mode));
    if (entry.controls != owner)
        return "not used with secure_mode " + std::to_string(mode) + " (" + std::string(entry.text) + ")";
    return std::nullopt;
}

SecurityFieldRefusal SetPskCipherField(wireless_security_input& security, std::string_view value)
{
    choice_list ciphers{{{kCipherAes, "AES"}, {kCipherTkip, "TKIP"}, {kCipherTkipAndAes, "TKIP&AES"}}, std::nullopt};
    // An unset mode reads table entry 0. The TKIP&AES choice, last in the list, is dropped when
    // the mode does not offer both ciphers.
    if (!SecurityModeTable().at(static_cast<size_t>(security.mode.value_or(0))).offersBothCiphers)
        ciphers.items.pop_back();
    int code = 0;
    if (SecurityFieldRefusal refusal = PickChoice(value, ciphers, code))
        return refusal;
    // psk_cipher is written only after the pick succeeds, so a refused value leaves the previous
    // cipher.
    security.psk_cipher = code;
    return std::nullopt;
}

SecurityFieldRefusal SetPskKeyField(wireless_security_input& security, std::string_view value)
{
    security.psk_key = LocalToWide(value);
    return std::nullopt;
}

SecurityFieldRefusal SetWepAuthField(wireless_security_input& security, std::string_view value)
{
    // PickChoice writes straight into the field, and only when the value is offered.
    return PickChoice(value, WepEncryptionChoices(-1), security.wep_auth);
}

SecurityFieldRefusal SetWepIndexField(wireless_security_input& security, std::string_view value)
{
    return PickChoice(value, WepDefaultKeyChoices(-1), security.wep_default_key);
}

SecurityFieldRefusal SetWepKeyTypeField(wireless_security_input& security, size_t key, std::string_view value)
{
    // key picks the WEP key slot through at(), so the slot index is checked against the container.
    return PickChoice(value, WepKeyTypeChoices(-1), security.wep_keys.at(key).type);
}

SecurityFieldRefusal SetWepKeyField(wireless_security_input& security, size_t key, std::string_view value)
{
    security.wep_keys.at(key).text = LocalToWide(value);
    return std::nullopt;
}
