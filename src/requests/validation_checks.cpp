/*
 * Runs the save-time check sequences of the configuration dialogs, and turns a failure into
 * display text. Every sequence stops at its first failing check, so changing the order of the
 * checks changes which message the user sees. Numbers are read through ReadDecimalNumber, and
 * addresses and character sets are judged by the shared validation rules. Formatting replaces only
 * %d and %% itself, so a translated text is never handed to printf.
 */
#include "requests/validation_checks.h"

#include "protocol/model_table.h"
#include "support/language.h"
#include "support/validation_rules.h"

namespace
{

// The arguments and the subject are left empty; checks that need them build their
// ValidationFailure directly.
ValidationFailure Fail(const char* key, MessageBoxKind box, ValidationFocus focus = ValidationFocus::None)
{
    return ValidationFailure{key, box, focus, {}};
}

bool IsValidKeyInterval(std::u16string_view interval)
{
    // Only 0 or 60 to 99999 pass: "0" and "60" pass, "59" and "100000" fail.
    const int64_t value = ReadDecimalNumber(interval);
    return value == 0 || (value >= 60 && value <= 99999);
}

// "Power value range:%d-%d" with {1, 20} gives "Power value range:1-20".
std::string FormatMessage(const std::string& format, const std::vector<int>& arguments)
{
    std::string text;
    size_t next = 0;
    for (size_t at = 0; at < format.size(); ++at)
    {
        // The bounds test keeps the look-ahead inside the text: a lone % at the very end is copied
        // as it stands.
        if (format[at] == '%' && at + 1 < format.size())
        {
            if (format[at + 1] == '%')
            {
                text += '%';
                ++at;
                continue;
            }
            // A %d beyond the last argument, and any other % pair, falls through and is copied
            // literally.
            if (format[at + 1] == 'd' && next < arguments.size())
            {
                text += std::to_string(arguments[next++]);
                ++at;
                continue;
            }
        }
        text += format[at];
    }
    return text;
}

} // namespace

std::string ValidationMessageText(const ValidationFailure& failure)
{
    // The subject is translated on its own and joined with one space; an empty subjectKey adds
    // nothing.
    const std::string subject = failure.subjectKey.empty() ? std::string() : LookupText(failure.subjectKey) + " ";
    return subject + FormatMessage(LookupText(failure.messageKey), failure.arguments);
}

std::string EnglishValidationMessageText(const ValidationFailure& failure)
{
    // Both keys are used untranslated, so the command line's text does not depend on the language
    // file.
    const std::string subject = failure.subjectKey.empty() ? std::string() : failure.subjectKey + " ";
    return subject + FormatMessage(failure.messageKey, failure.arguments);
}

ValidationResult CheckIpSettings(std::string_view address, std::string_view mask, std::string_view gateway,
                                 std::string_view dns1, std::string_view dns2)
{
    constexpr MessageBoxKind kBox = MessageBoxKind::Plain;
    // The second argument says whether an unset address is allowed: the address must be set, while
    // the gateway and the DNS servers may be unset.
    if (!IsValidIpAddress(address, false))
        return Fail(TextKey("The ip address is invalid!"), kBox);
    if (!IsValidSubnetMask(mask))
        return Fail(TextKey("The subnet mask is invalid!"), kBox);
    if (!IsValidIpAddress(gateway, true))
        return Fail(TextKey("The gateway address is invalid!"), kBox);
    // This compares the texts, so only identically written addresses are caught here.
    if (address == gateway)
        return Fail(TextKey("The ip address and gateway address cannot be the same!"), kBox);
    // The checks above leave four plain numbers in the address and the mask.
    const AddressBytes addressBytes = ParseAddressText(address).value_or(AddressBytes{});
    const AddressBytes maskBytes = ParseAddressText(mask).value_or(AddressBytes{});
    if (NetworkAddressOf(addressBytes, maskBytes) == address)
        return Fail(TextKey("IP Address can't be the network segment!"), kBox);
    if (!IsUnsetAddress(gateway) &&
        !IsSameSubnet(ParseAddressText(gateway).value_or(AddressBytes{}), addressBytes, maskBytes))
        return Fail(TextKey("Ip address and gateway address is not in the same subnet!"), kBox);
    if (!IsValidIpAddress(dns1, true))
        return Fail(TextKey("The primary DNS Server is invalid!"), kBox);
    if (!IsValidIpAddress(dns2, true))
        return Fail(TextKey("The secondary DNS Server is invalid!"), kBox);
    if (!AreDnsServersDistinct(dns1, dns2))
        return Fail(TextKey("Primary DNS Server and Secondary DNS Server can't be the same!"), kBox);
    return std::nullopt;
}

ValidationResult CheckDeviceName(std::u16string_view name, int apType)
{
    constexpr MessageBoxKind kBox = MessageBoxKind::Warning;
    constexpr ValidationFocus kFocus = ValidationFocus::Name;
    // The empty test runs before the character-set test, so an empty name always gets its own
    // message.
    if (name.empty())
        return Fail(TextKey("The device name can not be empty!"), kBox, kFocus);
    // The model code picks the character set. Both failures focus the name field.
    if (UsesRestrictedNameSet(apType))
    {
        if (!MatchesRestrictedNameSet(name))
            return Fail(TextKey("Device name maximum allowed 32 bytes, only support combination of Chinese, lowercase "
                                "letters, 0-9 numbers"),
                        kBox, kFocus);
    }
    else if (!MatchesOpenNameSet(name))
        return Fail(
            TextKey("Device name maximum allowed 32 bytes, only support combination of Chinese, ASCII characters"),
            kBox, kFocus);
    return std::nullopt;
}

namespace
{

// Shared by CheckSsid and CheckBridgeSsid, so both give the same character-set messages and focus
// for a model.
ValidationResult CheckSsidCharacters(std::u16string_view ssid, int apType)
{
    constexpr MessageBoxKind kBox = MessageBoxKind::Warning;
    constexpr ValidationFocus kFocus = ValidationFocus::Ssid;
    if (UsesRestrictedNameSet(apType))
    {
        if (!MatchesRestrictedNameSet(ssid))
            return Fail(
                TextKey("SSID maximum allowed 32 bytes, only support combination of Chinese, lowercase letters, 0-9 "
                        "numbers"),
                kBox, kFocus);
    }
    else if (!MatchesOpenNameSet(ssid))
        return Fail(TextKey("SSID maximum allowed 32 bytes, only support combination of Chinese, ASCII characters"),
                    kBox, kFocus);
    return std::nullopt;
}

// One key for both SSID checks, so an empty SSID reads the same in the wireless tab and in the
// bridge wizard.
constexpr const char* kEmptySsid = TextKey("The ssid can not be empty!");

} // namespace

ValidationResult CheckSsid(std::u16string_view ssid, int apType)
{
    if (ssid.empty())
        return Fail(kEmptySsid, MessageBoxKind::Warning, ValidationFocus::Ssid);
    // Only this sequence runs the blank test; CheckBridgeSsid goes straight to the character set.
    if (!IsNotBlank(ssid))
        return Fail(TextKey("Please enter 1 to 32 byte ASCII charaters or chinese characters!"),
                    MessageBoxKind::Warning, ValidationFocus::Ssid);
    return CheckSsidCharacters(ssid, apType);
}

ValidationResult CheckBridgeSsid(std::u16string_view ssid, int apType)
{
    if (ssid.empty())
        return Fail(kEmptySsid, MessageBoxKind::Warning, ValidationFocus::Ssid);
    return CheckSsidCharacters(ssid, apType);
}

ValidationResult CheckTxPower(std::u16string_view power, int minimum, int maximum)
{
    const int64_t value = ReadDecimalNumber(power);
    // The empty and range tests share one message: with a range of 1 to 20, both "" and "25" show
    // "Power value range:1-20" and focus the power field.
    if (power.empty() || value < minimum || value > maximum)
        return ValidationFailure{
            TextKey("Power value range:%d-%d"), MessageBoxKind::Warning, ValidationFocus::Power, {minimum, maximum}};
    return std::nullopt;
}

ValidationResult CheckPreSharedKey(std::u16string_view key, std::u16string_view interval)
{
    constexpr MessageBoxKind kBox = MessageBoxKind::Warning;
    constexpr const char* kKeyMessage = TextKey("Please enter a key for 8~63 ASCII characters or 8~64 HEX characters!");
    // The length comes first, then the character test chosen by length: exactly 64 must be hex, 8
    // to 63 must be ASCII. So 64 characters containing a 'g' fail, while 63 of them pass if they
    // are ASCII.
    if (key.size() < 8 || key.size() > 64)
        return Fail(kKeyMessage, kBox);
    if (key.size() == 64 ? !IsHexText(key) : !IsAsciiText(key))
        return Fail(kKeyMessage, kBox);
    // Key failures focus no field; interval failures focus the key interval field.
    if (interval.empty())
        return Fail(TextKey("The key update interval should not be empty!"), kBox, ValidationFocus::KeyInterval);
    if (!IsValidKeyInterval(interval))
        return Fail(TextKey("The key update interval range: 60~99999 or 0!"), kBox, ValidationFocus::KeyInterval);
    return std::nullopt;
}

ValidationResult CheckRadius(std::string_view serverAddress, std::u16string_view port, std::u16string_view key,
                             std::u16string_view interval)
{
    constexpr MessageBoxKind kBox = MessageBoxKind::Warning;
    const std::optional<AddressBytes> server = ParseAddressText(serverAddress);
    if (!server || (*server)[0] == 0 || (*server)[0] == 127 || (*server)[0] >= 224 || (*server)[3] == 0 ||
        (*server)[3] == 255)
        return Fail(TextKey("Please enter a valid RADIUS Server address!"), kBox);
    const int64_t portNumber = ReadDecimalNumber(port);
    // Ports 1 to 65535 pass; 0 and 65536 fail.
    if (portNumber < 1 || portNumber > 65535)
        return Fail(TextKey("Please specify a valid RADIUS Port!"), kBox);
    if (key.empty() || key.size() > 64 || !IsAsciiText(key))
        return Fail(TextKey("Please enter a key for 1~64 ASCII characters!"), kBox);
    // The empty-interval failure focuses no field, while the range failure below focuses the
    // RADIUS interval.
    if (interval.empty())
        return Fail(TextKey("The key update interval should not be empty!"), kBox);
    if (!IsValidKeyInterval(interval))
        return Fail(TextKey("The key update interval range: 60~99999 or 0!"), kBox, ValidationFocus::RadiusInterval);
    return std::nullopt;
}

const wep_check_texts kWirelessWepChecks = {
    MessageBoxKind::TitledWarning,
    TextKey("WEP key is invalid! Please enter 10 or 26 HEX characters!"),
    TextKey("WEP key is invalid! Please enter 5 or 13 ASCII characters!"),
    TextKey("WEP key includes invalid characters (It should only include 0-9,a-z,A-Z,@,*,- and _.)!"),
};

// The bridge table gives the ASCII-length message for bad characters too.
const wep_check_texts kBridgeWepChecks = {
    MessageBoxKind::Warning,
    TextKey("WEP key is invalid! Please enter 10 or 26 HEX characters!"),
    TextKey("WEP key is invalid! Please enter 5 or 13 ASCII characters!"),
    TextKey("WEP key is invalid! Please enter 5 or 13 ASCII characters!"),
};

ValidationResult CheckWepKeys(const std::array<WepKeyInput, 4>& keys, int defaultKey, const wep_check_texts& texts)
{
    // Keys are checked in order 1 to 4 and the first bad one returns. An empty key is skipped here
    // and only matters as the default key.
    for (const WepKeyInput& key : keys)
    {
        if (key.text.empty())
            continue;
        const size_t length = key.text.size();
        // Type 1 needs 10 or 26 hex digits. Any other type is tested as ASCII: length first, then
        // the characters.
        if (key.type == 1)
        {
            if ((length != 10 && length != 26) || !IsHexText(key.text))
                return Fail(texts.hexKey, texts.box);
        }
        else if (length != 5 && length != 13)
            return Fail(texts.asciiLength, texts.box);
        else if (!IsAsciiText(key.text))
            return Fail(texts.asciiCharacters, texts.box);
    }
    static constexpr std::array<const char*, 4> kMissingDefault = {
        TextKey("Please enter the WEP key1!"), TextKey("Please enter the WEP key2!"),
        TextKey("Please enter the WEP key3!"), TextKey("Please enter the WEP key4!")};
    // A default outside 1 to 4 skips this test. With default 2 and key 2 empty, every filled key
    // must pass first, then "Please enter the WEP key2!" is returned.
    if (defaultKey >= 1 && defaultKey <= 4 && keys[static_cast<size_t>(defaultKey - 1)].text.empty())
        return Fail(kMissingDefault[static_cast<size_t>(defaultKey - 1)], texts.box);
    return std::nullopt;
}
