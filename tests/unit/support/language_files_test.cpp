// The shipped language files against the keys the sources ask for.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "source_text_keys.h"
#include "support/profile_file.h"

namespace
{

// Both the .lng files and Language.ini are read from this folder of the source tree named by
// FIELDMATE_SOURCE_DIR.
const std::string kLanguageDirectory = std::string(FIELDMATE_SOURCE_DIR) + "/resources/Languages/";
// Every language test loops over these names, reading the name plus ".lng"; the last test expects
// Language.ini to name the same two files.
const char* const kLanguageNames[] = {"English", "Chinese"};

// The scan of src runs once, on the first call, and the static map is then shared by every test;
// its keys are the lower-case forms ScanTextKeys builds.
const std::map<std::string, source_text_key>& SourceKeys()
{
    static const auto keys = ScanTextKeysUnder(std::string(FIELDMATE_SOURCE_DIR) + "/src");
    return keys;
}

// The file's texts by lower-case key; a key given twice is reported through duplicates.
std::map<std::string, std::string> LanguageTexts(const std::string& name,
                                                 std::vector<std::string>* duplicates = nullptr)
{
    std::map<std::string, std::string> texts;
    const CProfileFile file = CProfileFile::Load(kLanguageDirectory + name + ".lng");
    // Only the ProgramOutStr section is read. Keys are lowered to match the source keys, so two
    // entries that differ only in case collide; emplace keeps the first text, and each later key
    // is reported in its written form.
    for (const auto& [key, value] : file.Entries("ProgramOutStr"))
        if (!texts.emplace(ToLowerAscii(key), value).second && duplicates)
            duplicates->push_back(key);
    return texts;
}

// Checks only the shape of each sequence: the lead byte gives its length, and every following byte
// must have the form 10xxxxxx.
bool IsValidUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        // For example, 0xE4 >> 4 is 0xE, a three-byte lead, and 0xF0 >> 3 is 0x1E, a four-byte
        // lead; a lone continuation byte such as 0x80, or any byte from 0xF8 up, gets length 0.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // A sequence cut short by the end of the text fails here, before its missing bytes would
        // be read.
        if (length == 0 || at + length > text.size())
            return false;
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

} // namespace

TEST(SourceTextKeys, ScanFindsLiteralsOfLookupCallsAndMarkersOnly)
{
    // The comments, the setObjectName call, the literal that only holds a call's text and the
    // empty literal in the string_view ternary give no key; the two pieces of the Warning text
    // join into one key.
    const char* source = R"cpp(
        // LookupText("In a comment") is no call.
        /* TextKey("Nor in a block comment") */
        const Row rows[] = {{TextKey("IP_Address"), "ipField"}, {TextKey("Gate_Way"), "gatewayField"}};
        setObjectName("searchButton");
        box->setText(LookupQText(kind == BatchKind::SetIp ? "Please select the devices!"
                                                          : "Please select configurable devices!"));
        label->setText(FormatLookup("Online device count:%d", {QString::number(count)}));
        const char* quoted = "LookupText(\"Inside a literal\")";
        Warning(this, LookupQText("Device name maximum allowed 32 bytes, "
                                  "only ASCII"));
        LookupText(std::string_view(key == nullptr ? "" : key));
        LookupQText("SEARCH"); LookupQText("Search");
        LookupQText(R"(Raw text)");
    )cpp";
    const auto keys = ScanTextKeys(source, "page.cpp");
    std::set<std::string> found;
    for (const auto& [lower, key] : keys)
        found.insert(key.text);
    // "Search" is absent because it lowers to the same key as "SEARCH", and only the first use is
    // kept.
    const std::set<std::string> expected = {"IP_Address",
                                            "Gate_Way",
                                            "Please select the devices!",
                                            "Please select configurable devices!",
                                            "Online device count:%d",
                                            "Device name maximum allowed 32 bytes, only ASCII",
                                            "SEARCH",
                                            "Raw text"};
    EXPECT_EQ(found, expected);
    ASSERT_TRUE(keys.contains("gate_way"));
    EXPECT_EQ(keys.at("gate_way").where, "page.cpp:4");
    ASSERT_TRUE(keys.contains("please select configurable devices!"));
    EXPECT_EQ(keys.at("please select configurable devices!").where, "page.cpp:7");
}

TEST(SourceTextKeys, PlaceholderSequences)
{
    // In the sequence each conversion is followed by one blank; "%%" is skipped, and a % followed
    // by a blank or ending the text is no conversion.
    const std::pair<const char*, const char*> cases[] = {
        {"Online device count:%d", "%d "},
        {"%s (%d)", "%s %d "},
        {"100%% done, %lu left", "%lu "},
        {"Power value range:%d-%d", "%d %d "},
        {"No placeholders", ""},
        {"A lone % sign", ""},
        {"Trailing %", ""},
    };
    for (const auto& [text, sequence] : cases)
        EXPECT_EQ(PlaceholderSequence(text), sequence) << text;
}

TEST(LanguageFiles, TheSourcesAskForKeysThatTheFilesCanHold)
{
    const auto& keys = SourceKeys();
    // The pages alone ask for far more than this; fewer means the scan lost its way.
    EXPECT_GT(keys.size(), 150U);
    for (const auto& [lower, key] : keys)
    {
        // A key holding '=' or a line break, or with blanks at its ends, is one the files could
        // not hold as a key; each failure names the file:line of its first use.
        EXPECT_EQ(key.text.find_first_of("=\r\n"), std::string::npos) << key.where << ": " << key.text;
        EXPECT_EQ(TrimBlanks(key.text), key.text) << key.where << ": blanks around the key";
    }
}

TEST(LanguageFiles, EveryKeyHasATextInEachLanguage)
{
    for (const char* name : kLanguageNames)
    {
        const auto texts = LanguageTexts(name);
        std::string missing;
        for (const auto& [lower, key] : SourceKeys())
        {
            const auto found = texts.find(lower);
            // Keys are compared in lower case, so a translation file may write a key in another
            // case; a key whose text is empty counts as missing.
            if (found == texts.end() || found->second.empty())
                missing += "\n  " + key.where + ": " + key.text;
        }
        EXPECT_TRUE(missing.empty()) << name << ".lng has no text for:" << missing;
    }
}

TEST(LanguageFiles, NoFileHoldsAKeyTheProgramNeverAsksFor)
{
    for (const char* name : kLanguageNames)
    {
        std::vector<std::string> duplicates;
        std::string unasked;
        // The loop reads only the keys, and the duplicates it collects feed the second
        // expectation.
        for (const auto& [lower, text] : LanguageTexts(name, &duplicates))
            if (!SourceKeys().contains(lower))
                unasked += "\n  " + lower;
        EXPECT_TRUE(unasked.empty()) << name << ".lng holds keys no source asks for:" << unasked;
        // gtest streams the message only when the check fails, so front() is read only when at
        // least one duplicate exists.
        EXPECT_TRUE(duplicates.empty()) << name << ".lng gives a key twice, e.g. " << duplicates.front();
    }
}

TEST(LanguageFiles, PlaceholdersKeepTheirNumberAndOrder)
{
    for (const char* name : kLanguageNames)
        for (const auto& [lower, text] : LanguageTexts(name))
        {
            // A file key that no source asks for is skipped here, since the previous test reports
            // it; otherwise the translation must give the same conversions in the same order, e.g.
            // "%d %d " for both ends of a range.
            const auto key = SourceKeys().find(lower);
            if (key != SourceKeys().end())
            {
                EXPECT_EQ(PlaceholderSequence(text), PlaceholderSequence(key->second.text))
                    << name << ".lng: " << key->second.text << " = " << text;
            }
        }
}

TEST(LanguageFiles, MarkersAreTheKnownOnesAndTextsAreUtf8)
{
    for (const char* name : kLanguageNames)
    {
        EXPECT_TRUE(IsValidUtf8(ReadTextFile(kLanguageDirectory + name + ".lng"))) << name;
        for (const auto& [lower, text] : LanguageTexts(name))
        {
            // Every "[~" must open one of the two known markers; compare reads fewer characters
            // near the end of the text, so a marker cut short fails.
            for (size_t at = text.find("[~"); at != std::string::npos; at = text.find("[~", at + 1))
                EXPECT_TRUE(text.compare(at, 17, "[~NullInfoZelto~]") == 0 || text.compare(at, 8, "[~Null~]") == 0)
                    << name << ".lng: " << lower << " = " << text;
            // A backslash only starts a line break marker.
            for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1))
                EXPECT_TRUE(text.compare(at, 2, "\\n") == 0 || text.compare(at, 2, "\\r") == 0)
                    << name << ".lng: " << lower << " = " << text;
        }
    }
}

TEST(LanguageFiles, TheSelectionNamesBothFiles)
{
    const std::string selection = kLanguageDirectory + "Language.ini";
    // In the LCID section each of the two keys must name one entry of kLanguageNames; the empty
    // default makes a missing key fail, and 1022 is the size handed to the read.
    EXPECT_EQ(ReadProfileString(selection, "LCID", "1033", "", 1022), "English");
    EXPECT_EQ(ReadProfileString(selection, "LCID", "2052", "", 1022), "Chinese");
}
