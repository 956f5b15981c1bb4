/*
 * Checks the form validators: each takes field text, runs its rules in a fixed order and returns
 * the first failure as a message key with a box kind, a field to focus and any numbers for the
 * message, or an empty result when every rule passes. Each test runs a table of cases and compares
 * keys through KeyOf, then the box and focus. The last test loads a language file and shows
 * ValidationMessageText translating the key before filling its numbers, while
 * EnglishValidationMessageText fills the untranslated key. PrintTo makes failed comparisons of
 * whole failures readable.
 */
#include "requests/validation_checks.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "support/language.h"

// Readable failures in test output.
void PrintTo(const ValidationFailure& failure, std::ostream* out)
{
    *out << '"' << failure.messageKey << "\" box " << static_cast<int>(failure.box) << " focus "
         << static_cast<int>(failure.focus) << " arguments " << testing::PrintToString(failure.arguments);
}

namespace
{

// The key of the first failing check, or "" when every check passes.
std::string KeyOf(const ValidationResult& result)
{
    return result ? result->messageKey : std::string();
}

// The keys are the English message texts themselves, so a key with no translation is shown as it
// stands.
const char* const kIpInvalid = "The ip address is invalid!";
const char* const kMaskInvalid = "The subnet mask is invalid!";
const char* const kGatewayInvalid = "The gateway address is invalid!";
const char* const kSameAsGateway = "The ip address and gateway address cannot be the same!";
const char* const kNetworkSegment = "IP Address can't be the network segment!";
const char* const kOtherSubnet = "Ip address and gateway address is not in the same subnet!";
const char* const kDns1Invalid = "The primary DNS Server is invalid!";
const char* const kDns2Invalid = "The secondary DNS Server is invalid!";
const char* const kDnsSame = "Primary DNS Server and Secondary DNS Server can't be the same!";

// Ten UTF-16 units, none of them ASCII, used to probe how the 32-byte limits count such
// characters.
const std::u16string kChinese10 = u"\u4E2D\u6587\u540D\u79F0\u5929\u7EBF\u5C4B\u9876\u5317\u5854";

} // namespace

TEST(IpSettingsCheck, FirstFailingStepInOrder)
{
    struct Case
    {
        const char* address;
        const char* mask;
        const char* gateway;
        const char* dns1;
        const char* dns2;
        std::string key;
    };
    const Case cases[] = {
        {"10.0.0.1", "255.0.0.0", "10.0.0.254", "8.8.8.8", "8.8.4.4", ""},
        {"10.0.0.1", "255.0.0.0", "0.0.0.0", "0.0.0.0", "", ""},
        {"10.0.0.1", "255.0.0.0", "", "", "", ""},
        {"0.0.0.0", "255.0.0.0", "", "", "", kIpInvalid},
        {"", "255.0.0.0", "", "", "", kIpInvalid},
        {"10.0.0.0", "255.0.0.0", "", "", "", kIpInvalid},
        {"127.0.0.1", "255.0.0.0", "", "", "", kIpInvalid},
        {"224.0.0.1", "255.0.0.0", "", "", "", kIpInvalid},
        {"0.1.2.3", "255.0.0.0", "", "", "", kIpInvalid},
        {"10.0.0.1", "255.255.255.255", "", "", "", kMaskInvalid},
        {"10.0.0.1", "0.0.0.0", "", "", "", kMaskInvalid},
        {"10.0.0.1", "255.0.255.0", "", "", "", kMaskInvalid},
        {"10.0.0.1", "255.0.0.0", "10.0.0.255", "", "", kGatewayInvalid},
        {"10.0.0.1", "255.0.0.0", "10.0.0.1", "", "", kSameAsGateway},
        {"192.168.1.128", "255.255.255.128", "", "", "", kNetworkSegment},
        {"192.168.1.129", "255.255.255.128", "", "", "", ""},
        {"192.168.1.129", "255.255.255.128", "192.168.1.1", "", "", kOtherSubnet},
        {"192.168.1.129", "255.255.255.128", "192.168.1.254", "", "", ""},
        {"10.0.0.1", "255.0.0.0", "", "127.0.0.1", "", kDns1Invalid},
        {"10.0.0.1", "255.0.0.0", "", "8.8.8.8", "8.8.8.0", kDns2Invalid},
        {"10.0.0.1", "255.0.0.0", "", "8.8.8.8", "8.8.8.8", kDnsSame},
        {"10.0.0.1", "255.0.0.0", "", "8.8.8.8", "0.0.0.0", ""},
        {"10.0.0.1", "255.0.0.0", "", "", "8.8.8.8", ""},
    };
    for (const Case& c : cases)
    {
        const ValidationResult result = CheckIpSettings(c.address, c.mask, c.gateway, c.dns1, c.dns2);
        EXPECT_EQ(KeyOf(result), c.key) << c.address << " " << c.mask << " gw " << c.gateway;
        if (result)
        {
            // IP failures use a plain box and focus no field.
            EXPECT_EQ(result->box, MessageBoxKind::Plain);
            EXPECT_EQ(result->focus, ValidationFocus::None);
        }
    }
}

// Models 4, 17, 261 and 276 refuse spaces, commas and colons with the lowercase-and-digits message
// yet accept '-', '_' and '.'; models 1, 5 and 278 take those names, and an empty name has one
// message for every model.
TEST(NameAndSsidCheck, ByModelCode)
{
    const std::string nameEmpty = "The device name can not be empty!";
    const std::string nameRestricted = "Device name maximum allowed 32 bytes, only support combination of Chinese, "
                                       "lowercase letters, 0-9 numbers";
    const std::string nameOpen =
        "Device name maximum allowed 32 bytes, only support combination of Chinese, ASCII characters";
    struct Case
    {
        std::u16string name;
        int type;
        std::string key;
    };
    // Sixteen kChinese10 characters break the 32-byte limit while ten of them, and 32 ASCII
    // letters, pass, so each counts for more than two bytes; a non-ASCII Latin letter is refused
    // even in a short name.
    const Case cases[] = {
        {u"", 1, nameEmpty},
        {u"", 4, nameEmpty},
        {u"roof-ap_1.b", 4, ""},
        {u"roof ap", 4, nameRestricted},
        {u"roof,ap", 17, nameRestricted},
        {u"roof:ap", 261, nameRestricted},
        {u"roof:ap", 276, nameRestricted},
        {u"roof ap", 1, ""},
        {u"roof,ap", 5, ""},
        {u"roof:ap", 278, ""},
        {kChinese10, 1, ""},
        {kChinese10 + kChinese10.substr(0, 6), 1, nameOpen},
        {kChinese10 + kChinese10.substr(0, 6), 4, nameRestricted},
        {std::u16string(32, u'n'), 1, ""},
        {std::u16string(33, u'n'), 1, nameOpen},
        {u"caf\u00E9", 1, nameOpen},
    };
    for (const Case& c : cases)
    {
        const ValidationResult result = CheckDeviceName(c.name, c.type);
        EXPECT_EQ(KeyOf(result), c.key) << c.type << " " << c.name.size();
        if (result)
        {
            // Name failures are warnings that focus the name field.
            EXPECT_EQ(result->box, MessageBoxKind::Warning);
            EXPECT_EQ(result->focus, ValidationFocus::Name);
        }
    }

    const std::string ssidRestricted =
        "SSID maximum allowed 32 bytes, only support combination of Chinese, lowercase letters, 0-9 numbers";
    const std::string ssidOpen = "SSID maximum allowed 32 bytes, only support combination of Chinese, ASCII characters";
    // SSIDs add a message for text of only spaces, the same for both kinds of model, while a space
    // inside is refused only by model 4; ten kChinese10 characters plus two ASCII letters still
    // fit for model 276.
    const Case ssidCases[] = {
        {u"", 1, "The ssid can not be empty!"},
        {u"   ", 1, "Please enter 1 to 32 byte ASCII charaters or chinese characters!"},
        {u"   ", 4, "Please enter 1 to 32 byte ASCII charaters or chinese characters!"},
        {u"yard net", 4, ssidRestricted},
        {u"yard net", 1, ""},
        {std::u16string(33, u's'), 1, ssidOpen},
        {kChinese10 + u"xy", 276, ""},
    };
    for (const Case& c : ssidCases)
    {
        const ValidationResult result = CheckSsid(c.name, c.type);
        EXPECT_EQ(KeyOf(result), c.key) << c.type << " " << c.name.size();
        if (result)
        {
            // SSID failures focus the SSID field.
            EXPECT_EQ(result->box, MessageBoxKind::Warning);
            EXPECT_EQ(result->focus, ValidationFocus::Ssid);
        }
    }
}

// Both bounds pass, and the failure carries them as its two numbers; "abc" fails under minimum 5
// yet passes under minimum 0, empty text fails at any range, and a twenty-digit value, past any
// 64-bit integer, is refused.
TEST(TxPowerCheck, RangeIncludesBothEnds)
{
    const ValidationFailure expected{
        "Power value range:%d-%d", MessageBoxKind::Warning, ValidationFocus::Power, {5, 27}};
    EXPECT_FALSE(CheckTxPower(u"5", 5, 27));
    EXPECT_FALSE(CheckTxPower(u"27", 5, 27));
    EXPECT_EQ(CheckTxPower(u"4", 5, 27), expected);
    EXPECT_EQ(CheckTxPower(u"28", 5, 27), expected);
    EXPECT_EQ(CheckTxPower(u"", 5, 27), expected);
    EXPECT_EQ(CheckTxPower(u"abc", 5, 27), expected) << "no digits read as 0";
    EXPECT_FALSE(CheckTxPower(u"abc", 0, 27)) << "no digits read as 0";
    EXPECT_EQ(KeyOf(CheckTxPower(u"", 0, 27)), expected.messageKey) << "empty fails even when 0 is in range";
    EXPECT_EQ(CheckTxPower(u"99999999999999999999", 5, 27), expected);
}

// A 64-character key passes only when all 64 are hex, so 63 'a' plus 'g' fails; 8 to 63 ASCII
// characters, spaces and symbols included, pass, and a non-ASCII one fails. Key failures focus no
// field; interval failures focus the interval, empty text has its own message, and only 0 and 60
// to 99999 pass.
TEST(SecurityCheck, PreSharedKey)
{
    const std::string keyMessage = "Please enter a key for 8~63 ASCII characters or 8~64 HEX characters!";
    const std::string intervalEmpty = "The key update interval should not be empty!";
    const std::string intervalRange = "The key update interval range: 60~99999 or 0!";
    struct Case
    {
        std::u16string key;
        std::u16string interval;
        std::string message;
        ValidationFocus focus;
    };
    const std::u16string hex64(64, u'a');
    const Case cases[] = {
        {hex64, u"0", "", ValidationFocus::None},
        {std::u16string(63, u'a') + u"g", u"0", keyMessage, ValidationFocus::None},
        {u"any ascii ~!@# key with spaces and 63 characters in total......", u"3600", "", ValidationFocus::None},
        {std::u16string(7, u'k'), u"0", keyMessage, ValidationFocus::None},
        {std::u16string(65, u'a'), u"0", keyMessage, ValidationFocus::None},
        {std::u16string(8, u'k'), u"0", "", ValidationFocus::None},
        {u"password\u4E2D", u"0", keyMessage, ValidationFocus::None},
        {std::u16string(8, u'k'), u"", intervalEmpty, ValidationFocus::KeyInterval},
        {std::u16string(8, u'k'), u"60", "", ValidationFocus::None},
        {std::u16string(8, u'k'), u"99999", "", ValidationFocus::None},
        {std::u16string(8, u'k'), u"59", intervalRange, ValidationFocus::KeyInterval},
        {std::u16string(8, u'k'), u"100000", intervalRange, ValidationFocus::KeyInterval},
        {std::u16string(8, u'k'), u"1", intervalRange, ValidationFocus::KeyInterval},
    };
    for (const Case& c : cases)
    {
        const ValidationResult result = CheckPreSharedKey(c.key, c.interval);
        EXPECT_EQ(KeyOf(result), c.message) << c.key.size() << " / " << c.interval.size();
        if (result)
        {
            EXPECT_EQ(result->box, MessageBoxKind::Warning);
            EXPECT_EQ(result->focus, c.focus);
        }
    }
    // Confirms the sample key is 63 units, the longest ASCII key allowed.
    ASSERT_EQ(std::u16string(u"any ascii ~!@# key with spaces and 63 characters in total......").size(), 63u);
}

TEST(SecurityCheck, Radius)
{
    const std::string server = "Please enter a valid RADIUS Server address!";
    const std::string port = "Please specify a valid RADIUS Port!";
    const std::string key = "Please enter a key for 1~64 ASCII characters!";
    struct Case
    {
        const char* address;
        std::u16string port;
        std::u16string key;
        std::u16string interval;
        std::string message;
    };
    const Case cases[] = {
        {"10.77.0.2", u"1812", u"secret", u"0", ""},
        {"0.0.0.0", u"1812", u"secret", u"0", server},
        {"", u"1812", u"secret", u"0", server},
        {"127.0.0.1", u"1812", u"secret", u"0", server},
        {"224.0.0.5", u"1812", u"secret", u"0", server},
        {"10.77.0.0", u"1812", u"secret", u"0", server},
        {"10.77.0.255", u"1812", u"secret", u"0", server},
        {"10.77.0.2", u"", u"secret", u"0", port},
        {"10.77.0.2", u"0", u"secret", u"0", port},
        {"10.77.0.2", u"65536", u"secret", u"0", port},
        {"10.77.0.2", u"65535", u"secret", u"0", ""},
        {"10.77.0.2", u"1", u"secret", u"0", ""},
        {"10.77.0.2", u"1812", u"", u"0", key},
        {"10.77.0.2", u"1812", std::u16string(64, u'r'), u"0", ""},
        {"10.77.0.2", u"1812", std::u16string(65, u'r'), u"0", key},
        {"10.77.0.2", u"1812", u"s\u00E9cret", u"0", key},
        {"10.77.0.2", u"1812", u"secret", u"", "The key update interval should not be empty!"},
        {"10.77.0.2", u"1812", u"secret", u"59", "The key update interval range: 60~99999 or 0!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyOf(CheckRadius(c.address, c.port, c.key, c.interval)), c.message) << c.address;

    // The interval messages match the pre-shared key ones, but here an empty interval focuses no
    // field, while an out-of-range one focuses the RADIUS interval.
    EXPECT_EQ(CheckRadius("10.77.0.2", u"1812", u"secret", u"")->focus, ValidationFocus::None);
    EXPECT_EQ(CheckRadius("10.77.0.2", u"1812", u"secret", u"100000")->focus, ValidationFocus::RadiusInterval);
    EXPECT_EQ(CheckRadius("0.0.0.0", u"1812", u"secret", u"0")->box, MessageBoxKind::Warning);
}

// Each slot holds key text and a flag: 1 asks for 10 or 26 hex digits, 0 for 5 or 13 ASCII
// characters. Every non-empty slot is checked in slot order and the first bad one wins, so slot
// 1's length error hides slot 2's hex error, and the default key, counted from 1, must not be
// empty.
TEST(SecurityCheck, WepKeys)
{
    const std::string hexMessage = "WEP key is invalid! Please enter 10 or 26 HEX characters!";
    const std::string asciiLength = "WEP key is invalid! Please enter 5 or 13 ASCII characters!";
    const std::string asciiChars =
        "WEP key includes invalid characters (It should only include 0-9,a-z,A-Z,@,*,- and _.)!";
    struct Case
    {
        std::array<WepKeyInput, 4> keys;
        int defaultKey;
        std::string message;
    };
    const Case cases[] = {
        {{{{u"a b;!", 0}, {}, {}, {}}}, 1, ""},
        {{{{u"0123456789", 1}, {}, {}, {}}}, 1, ""},
        {{{{u"0123456789abcdef0123456789", 1}, {}, {}, {}}}, 1, ""},
        {{{{u"012345678g", 1}, {}, {}, {}}}, 1, hexMessage},
        {{{{u"012345678", 1}, {}, {}, {}}}, 1, hexMessage},
        {{{{u"abcdef", 0}, {}, {}, {}}}, 1, asciiLength},
        {{{{u"13-characters", 0}, {}, {}, {}}}, 1, ""},
        {{{{u"ab\u00E9cd", 0}, {}, {}, {}}}, 1, asciiChars},
        {{{{u"abcde", 0}, {u"bad", 0}, {}, {}}}, 1, asciiLength},
        {{{{u"bad", 0}, {u"012345678g", 1}, {}, {}}}, 2, asciiLength},
        {{{{u"abcde", 0}, {}, {}, {}}}, 2, "Please enter the WEP key2!"},
        {{{{u"abcde", 0}, {}, {}, {}}}, 3, "Please enter the WEP key3!"},
        {{{{}, {}, {}, {u"abcde", 0}}}, 1, "Please enter the WEP key1!"},
        {{{{u"abcde", 0}, {}, {}, {}}}, 4, "Please enter the WEP key4!"},
        {{{{}, {u"0123456789", 1}, {}, {u"abcde", 0}}}, 4, ""},
    };
    for (const Case& c : cases)
    {
        const ValidationResult result = CheckWepKeys(c.keys, c.defaultKey);
        EXPECT_EQ(KeyOf(result), c.message) << c.defaultKey;
        if (result)
        {
            // Every WEP failure uses the titled warning box.
            EXPECT_EQ(result->box, MessageBoxKind::TitledWarning);
        }
    }
}

// InitLanguage must run first: the list maps locale 1033 to Test.lng, whose lower-case entries
// still match the mixed-case keys, so the lookup ignores case. After translation each %d takes the
// next number, the output shows %% as % and leaves %s, and a key with no entry comes back in
// English.
TEST(ValidationMessage, TranslatedAndFilledAfterTheLookup)
{
    CTempDir directory;
    WriteTextFile(directory.Path() + "Languages/Language.ini", "[LCID]\r\n1033=Test\r\n");
    WriteTextFile(directory.Path() + "Languages/Test.lng",
                  "[ProgramOutStr]\r\npower value range:%d-%d=Power from %d to %d dBm (100%%, %s)\r\n"
                  "the ssid can not be empty!=Enter an SSID.\r\n");
    InitLanguage(directory.Path(), 1033);

    EXPECT_EQ(ValidationMessageText(*CheckTxPower(u"40", 3, 27)), "Power from 3 to 27 dBm (100%, %s)");
    EXPECT_EQ(ValidationMessageText(*CheckSsid(u"", 1)), "Enter an SSID.");
    EXPECT_EQ(ValidationMessageText(*CheckIpSettings("", "", "", "", "")), "The ip address is invalid!");
    // With one number for two %d, the first is filled and the second stays as written.
    const ValidationFailure tooFew{"Power value range:%d-%d", MessageBoxKind::Warning, ValidationFocus::Power, {3}};
    EXPECT_EQ(ValidationMessageText(tooFew), "Power from 3 to %d dBm (100%, %s)");

    // The command line says it in the program's own English, whatever the language file says.
    EXPECT_EQ(EnglishValidationMessageText(*CheckTxPower(u"40", 3, 27)), "Power value range:3-27");
    EXPECT_EQ(EnglishValidationMessageText(*CheckSsid(u"", 1)), "The ssid can not be empty!");
}
