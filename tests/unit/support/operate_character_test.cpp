/*
 * Checks the conversions between the bytes a device sends and the program's local text, along with
 * the COperateCharacter helpers that cut and count characters. The fixture sets the C.UTF-8 locale
 * before every test, so local text is UTF-8 and expected local and device strings can be written
 * as the same bytes. Tables of inputs and expected results drive most tests, and each failure
 * prints its input.
 */
#include "support/operate_character.h"

#include <clocale>

#include <gtest/gtest.h>

#include "support/text_convert.h"

namespace
{

class DeviceText : public ::testing::Test
{
protected:
    void SetUp() override { setlocale(LC_ALL, "C.UTF-8"); }
};

const std::string kZhong = "\xE4\xB8\xAD"; // U+4E2D, three UTF-8 bytes

} // namespace

// CutIncompleteUtf8 gives a text back or nothing. At the end of a text, a lead byte missing its
// continuation bytes is dropped, while a complete character is kept.
TEST_F(DeviceText, CutDropsOnlyAnIncompleteTrailingCharacter)
{
    const COperateCharacter character;
    struct Case
    {
        std::string input;
        std::optional<std::string> kept;
    };
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"ab" + kZhong, "ab" + kZhong},
        {"ab" + kZhong.substr(0, 1), "ab"},
        {"ab" + kZhong.substr(0, 2), "ab"},
        {kZhong + kZhong.substr(0, 2), kZhong},
        {"ab\xF0\x9F\x98\x80", "ab\xF0\x9F\x98\x80"},
        {"ab\xF0\x9F\x98", "ab"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xE4\xB8x", std::nullopt},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"ab\x80zz", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(character.CutIncompleteUtf8(c.input), c.kept) << c.input;
}

TEST_F(DeviceText, DeviceTextToLocal)
{
    EXPECT_EQ(DeviceTextToLocal("Tower-North 7"), "Tower-North 7");
    // 32 bytes whose last character was cut after its first byte.
    std::string ssid;
    // Ten three-byte characters fill 30 bytes, an 'a' makes 31, and the first byte of one more
    // character makes the 32nd.
    while (ssid.size() + 3 <= 31)
        ssid += kZhong;
    ssid += std::string(31 - ssid.size(), 'a');
    ssid += kZhong.substr(0, 1);
    ASSERT_EQ(ssid.size(), 32u);
    EXPECT_EQ(DeviceTextToLocal(ssid), ssid.substr(0, 31));
}

TEST_F(DeviceText, IllFormedDeviceTextBecomesReplacementCharacters)
{
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case
    {
        std::string input;
        std::string local;
    };
    const Case cases[] = {
        {"ab\xFF"
         "cd",
         "ab" + fffd + "cd"},
        {"\x80\x80", fffd + fffd},                          // lone continuation bytes
        {"\xC0\xAF", fffd + fffd},                          // overlong '/'
        {"\xED\xA0\x80", fffd + fffd + fffd},               // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},    // past U+10FFFF
        {"\xE4\xB8x" + kZhong, fffd + "x" + kZhong},        // one cut character inside: one U+FFFD
        {"caf\xC3\xA9 " + kZhong, "caf\xC3\xA9 " + kZhong}, // well-formed text passes unchanged
        {"ab\xE4\xB8", "ab"},                               // cut short by the field's end: dropped
    };
    for (const Case& c : cases)
    {
        const std::string local = DeviceTextToLocal(c.input);
        EXPECT_EQ(local, c.local) << c.input;
        // Every result must be well-formed, whatever bytes came in.
        EXPECT_TRUE(IsValidUtf8(local)) << c.input;
    }
    // The store and the screen get well-formed text whatever the bytes.
    EXPECT_EQ(LocalToUtf8("n\xFE"), "n" + fffd);
    EXPECT_EQ(Utf8ToLocal("n\xFE"), "n" + fffd);
}

TEST_F(DeviceText, ConvertedTextIsCutToItsFieldOnACharacterBoundary)
{
    // 32 bad bytes grow to 96 bytes of U+FFFD; a 32-byte field holds ten of them.
    const std::string local = DeviceTextToLocal(std::string(32, '\xFF'), 32);
    EXPECT_EQ(local.size(), 30u);
    EXPECT_TRUE(IsValidUtf8(local));
    // With a limit of 6, 'a' and one character take 4 bytes; the second character would make 7, so
    // it is dropped whole.
    EXPECT_EQ(DeviceTextToLocal("a" + kZhong + kZhong, 6), "a" + kZhong);
    EXPECT_EQ(DeviceTextToLocal("plain text", 5), "plain");
    // Four bytes would split the character after "ab", so CutUtf8 keeps only two bytes; five bytes
    // hold the character whole.
    EXPECT_EQ(CutUtf8("ab" + kZhong, 4), "ab");
    EXPECT_EQ(CutUtf8("ab" + kZhong, 5), "ab" + kZhong);
}

TEST_F(DeviceText, LocalTextToDeviceSendsUtf8OnlyWithAChineseCharacter)
{
    EXPECT_EQ(LocalTextToDevice("Roof AP"), "Roof AP");
    EXPECT_EQ(LocalTextToDevice("AP" + kZhong), "AP" + kZhong);
    EXPECT_EQ(LocalToUtf8("AP" + kZhong), "AP" + kZhong);
}

TEST_F(DeviceText, ChineseCharacterSetAndCount)
{
    const COperateCharacter character;
    // Both ends of the range U+4E00 to U+9FA5 count as inside, along with some full-width and CJK
    // punctuation; the code points just past each end count as outside.
    for (char16_t inside : {u'\u4E00', u'\u9FA5', u'\u00B7', u'\u3008', u'\u3011', u'\uFF1F', u'\uFFE5', u'\uFF5E'})
        EXPECT_TRUE(IsChineseCharacter(inside)) << static_cast<int>(inside);
    for (char16_t outside : {u'A', u'\u4DFF', u'\u9FA6', u'\u3012', u'\u3013', u'\u00E9', u'\uFF02'})
        EXPECT_FALSE(IsChineseCharacter(outside)) << static_cast<int>(outside);
    // U+4E2D, U+6587 and U+3002 count, while the ASCII letters and '-' do not, giving 3.
    EXPECT_EQ(character.CountChineseCharacters(u"AP\u4E2D\u6587-\u3002"), 3u);
    EXPECT_EQ(character.CountChineseCharacters(Utf8ToWide("AP" + kZhong)), 1u);
}

TEST_F(DeviceText, ConversionsKeepGoingOverInvalidBytes)
{
    // An invalid byte becomes U+FFFD, and the bytes after it are still converted.
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              u"a\uFFFDb");
    EXPECT_EQ(WideToUtf8(u"\u4E2D"), kZhong);
    EXPECT_EQ(LocalToWide(kZhong), u"\u4E2D");
    EXPECT_EQ(WideToLocal(u"x\u4E2D"), "x" + kZhong);
}
