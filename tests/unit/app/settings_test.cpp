/*
 * Tests the settings loader from the INI file in a program folder. With no Setting.ini every field
 * keeps its built-in default, and the shipped resources file restates those defaults. Values read
 * from a file follow the rules that ParseSettingColor and ParseSettingInteger pin down: a
 * malformed colour becomes black, digits are read up to the first non-digit, and an empty value
 * that is present reads as zero. The log budget is raised to at least 1 and the font name is cut
 * to 63 characters.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"

TEST(Settings, MissingFileGivesEveryDefault)
{
    // A fresh temporary folder holds no Setting.ini, so every value below is the loader's own
    // default.
    CTempDir directory;
    const CSettings settings = LoadSettings(directory.Path());
    EXPECT_EQ(settings.ChildBkColor, MakeColorRef(255, 255, 255));
    EXPECT_EQ(settings.FontName, "Arial");
    EXPECT_EQ(settings.TextDownColor, MakeColorRef(216, 34, 40));
    EXPECT_EQ(settings.GridTitleTextColor, MakeColorRef(237, 112, 32));
    EXPECT_EQ(settings.GridTitleFontWeight, 700);
    EXPECT_EQ(settings.TextOnlineColor, MakeColorRef(0, 153, 0));
    EXPECT_EQ(settings.retransmission_max, 3);
    EXPECT_EQ(settings.retransmission_interval, 2000);
    EXPECT_EQ(settings.log_budget_mb, 64);
    EXPECT_EQ(settings.log_keep_files, 50);
    EXPECT_EQ(settings.GridRowHeight, 48);
    EXPECT_EQ(settings.GridTitleFont.face, "Arial");
    EXPECT_EQ(settings.GridTitleFont.weight, 700);
    EXPECT_EQ(settings.GridFont.height, 15);
    // The version text is a "V" followed by the build's version macro, not a value from any file.
    EXPECT_EQ(settings.VersionText, std::string("V") + FIELDMATE_VERSION_TEXT);
    EXPECT_EQ(settings.ProgramDirectory, directory.Path());
}

TEST(Settings, ShippedFileHoldsTheDefaults)
{
    CTempDir directory;
    const CSettings defaults = LoadSettings(directory.Path());
    // The shipped file is copied into the same folder and the settings are loaded again; only the
    // fields listed below are compared against the defaults.
    WriteTextFile(directory.Path() + "Setting.ini", ReadTextFile(FIELDMATE_SOURCE_DIR "/resources/Setting.ini"));
    const CSettings shipped = LoadSettings(directory.Path());
    EXPECT_EQ(shipped.ChildBkColor, defaults.ChildBkColor);
    EXPECT_EQ(shipped.StaticFontBkColor, defaults.StaticFontBkColor);
    EXPECT_EQ(shipped.GridTitleBkColor, defaults.GridTitleBkColor);
    EXPECT_EQ(shipped.TextUnlineColor, defaults.TextUnlineColor);
    EXPECT_EQ(shipped.ButtonMenuFontHeight, defaults.ButtonMenuFontHeight);
    EXPECT_EQ(shipped.GridTitleFontWeight, defaults.GridTitleFontWeight);
    EXPECT_EQ(shipped.retransmission_max, defaults.retransmission_max);
    EXPECT_EQ(shipped.retransmission_interval, defaults.retransmission_interval);
    EXPECT_EQ(shipped.log_budget_mb, defaults.log_budget_mb);
    EXPECT_EQ(shipped.log_keep_files, defaults.log_keep_files);
}

TEST(Settings, ValuesAsWrittenInTheFile)
{
    CTempDir directory;
    // CRLF line ends, padded numbers and trailing letters are all in the file, and each line
    // exercises one parsing rule checked below.
    WriteTextFile(directory.Path() + "Setting.ini", "[color]\r\n"
                                                    "childbkcolor=255,255\r\n"
                                                    "LineColor=256,0,0\r\n"
                                                    "GridTextColor= 10 , 20x, 30\r\n"
                                                    "[Setting]\r\n"
                                                    "retransmission_interval=1500ms\r\n"
                                                    "retransmission_max=\r\n"
                                                    "log_budget_mb=0\r\n"
                                                    "log_keep_files=7\r\n"
                                                    "[Font]\r\n"
                                                    "FontName=" +
                                                        std::string(70, 'F') + "\r\n");
    const CSettings settings = LoadSettings(directory.Path());
    EXPECT_EQ(settings.ChildBkColor, 0u) << "two fields give black, not the default white";
    EXPECT_EQ(settings.LineColor, 0u);
    // " 10 , 20x, 30" gives (10, 20, 30): spaces around a field are accepted and "20x" reads as
    // 20.
    EXPECT_EQ(settings.GridTextColor, MakeColorRef(10, 20, 30));
    EXPECT_EQ(settings.retransmission_interval, 1500);
    EXPECT_EQ(settings.retransmission_max, 0) << "a present empty value is not the default";
    // A budget of 0 is raised to 1.
    EXPECT_EQ(settings.log_budget_mb, 1) << "the log's INFO lines cannot be switched off";
    EXPECT_EQ(settings.log_keep_files, 7);
    // The 70-character name comes back cut to its first 63 characters.
    EXPECT_EQ(settings.FontName, std::string(63, 'F'));
    EXPECT_EQ(settings.TextDownColor, MakeColorRef(216, 34, 40)) << "missing key keeps its default";
}

TEST(Settings, ColorAndIntegerConversions)
{
    struct Case
    {
        const char* text;
        ColorRef colour;
    };
    // Anything but exactly three fields in 0..255 gives 0. In "'1,2',3,4" the single quotes keep
    // "1,2" as one field that reads as 0, which leaves three fields and gives (0, 3, 4). The
    // double-quoted case still gives 0.
    const Case colours[] = {
        {"216,34,40", MakeColorRef(216, 34, 40)},
        {"0,0,0", 0},
        {"255,255,255", 0xFFFFFF},
        {"1,2", 0},
        {"1,2,3,4", 0},
        {"256,0,0", 0},
        {"-1,0,0", 0},
        {"a,b,c", 0},
        {"'1,2',3,4", MakeColorRef(0, 3, 4)},
        {"\"1,2\",3", 0},
        {"", 0},
    };
    for (const Case& c : colours)
        EXPECT_EQ(ParseSettingColor(c.text), c.colour) << c.text;

    EXPECT_EQ(ParseSettingInteger("1500ms"), 1500);
    EXPECT_EQ(ParseSettingInteger("  42"), 42);
    EXPECT_EQ(ParseSettingInteger("-7"), -7);
    // Text with no leading digits reads as 0, the same as an empty string.
    EXPECT_EQ(ParseSettingInteger("ms"), 0);
    EXPECT_EQ(ParseSettingInteger(""), 0);
    // A number past the int range is clamped to INT_MAX, not wrapped.
    EXPECT_EQ(ParseSettingInteger("99999999999"), 2147483647);
}
