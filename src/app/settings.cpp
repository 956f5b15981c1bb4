/*
 * Reads the look and link settings. Each value comes from the user override file when it has the
 * key, else from the program's Setting.ini, else from a built-in default, and is cut to 63
 * characters. Colours are "r,g,b" text turned into a ColorRef; integers are read leniently and
 * clamped to int. Grid fonts, row height, version text and program directory are filled in after
 * the file values.
 */
#include "app/settings.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "support/log.h"
#include "support/profile_file.h"

namespace
{

constexpr size_t kSettingValueLimit = 63;

// Splits on commas outside single or double quotes; the quote characters stay in the field. There
// is always at least one field, so empty text gives one empty field. "1,'2,3',4" gives "1",
// "'2,3'" and "4"; an unclosed quote takes in the rest of the text.
std::vector<std::string> SplitColorFields(std::string_view text)
{
    std::vector<std::string> fields(1);
    char quote = 0;
    for (char c : text)
    {
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == ',')
        {
            fields.emplace_back();
            continue;
        }
        fields.back() += c;
    }
    return fields;
}

} // namespace

// Skips leading spaces and tabs, takes an optional sign, then digits up to the first other
// character; anything after that is ignored, and text without digits gives 0. Once the value
// passes INT_MAX, further digits are skipped, so long runs cannot overflow long long. "  42px"
// gives 42; "-2147483648" builds 2147483648, negates to INT_MIN and returns it; "-99999999999"
// stops past INT_MAX and clamps to INT_MIN.
int ParseSettingInteger(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (value <= INT_MAX)
            value = value * 10 + (text[at] - '0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Any field count other than three, or any part outside 0..255, gives 0. For example, "255, 128,0"
// parses because the spaces are skipped, while "1,2" and "256,0,0" both give 0. A quoted field
// such as "'12'" has no leading digits, so that part reads as 0.
ColorRef ParseSettingColor(std::string_view text)
{
    const std::vector<std::string> fields = SplitColorFields(text);
    if (fields.size() != 3)
        return 0;
    int parts[3] = {};
    for (size_t i = 0; i < 3; ++i)
    {
        parts[i] = ParseSettingInteger(fields[i]);
        if (parts[i] < 0 || parts[i] > 255)
            return 0;
    }
    return MakeColorRef(parts[0], parts[1], parts[2]);
}

CSettings LoadSettings(const std::string& programDirectory, const std::string& overridePath)
{
    const CProfileFile file = CProfileFile::Load(programDirectory + "Setting.ini");
    // An empty override path gives an empty profile, so only the program file and the defaults
    // count.
    const CProfileFile user = overridePath.empty() ? CProfileFile{} : CProfileFile::Load(overridePath);
    auto text = [&file, &user](const char* section, const char* key, const char* defaultValue)
    {
        // The override wins over the program file, which wins over the default; the default
        // strings are cut to the limit too.
        std::string value = user.Find(section, key).value_or(file.Find(section, key).value_or(defaultValue));
        if (value.size() > kSettingValueLimit)
            value.resize(kSettingValueLimit);
        return value;
    };
    auto color = [&](const char* section, const char* key, const char* defaultValue)
    { return ParseSettingColor(text(section, key, defaultValue)); };
    auto integer = [&](const char* section, const char* key, const char* defaultValue)
    { return ParseSettingInteger(text(section, key, defaultValue)); };

    CSettings settings;
    settings.ChildBkColor = color("Color", "ChildBkColor", "255,255,255");
    settings.FontName = text("Font", "FontName", "Arial");
    settings.ButtonMenuFontWeight = integer("Font", "ButtonMenuFontWeight", "0");
    settings.ButtonMenuFontHeight = integer("Font", "ButtonMenuFontHeight", "15");
    settings.ButtonMenuFontColor = color("Color", "ButtonMenuFontColor", "0,0,0");
    settings.ButtonFontWeight = integer("Font", "ButtonFontWeight", "0");
    settings.ButtonFontHeight = integer("Font", "ButtonFontHeight", "15");
    settings.ButtonFontColor = color("Color", "ButtonFontColor", "0,0,0");
    settings.StaticFontWeight = integer("Font", "StaticFontWeight", "0");
    settings.StaticFontHeight = integer("Font", "StaticFontHeight", "15");
    settings.StaticFontTextColor = color("Color", "StaticFontTextColor", "0,0,0");
    settings.StaticFontBkColor = color("Color", "StaticFontBkColor", "255,255,255");
    settings.TextDownColor = color("Color", "TextDownColor", "216,34,40");
    settings.LineColor = color("Color", "LineColor", "215,215,215");
    settings.ExpertTextColor = color("Color", "ExpertTextColor", "255,0,0");
    settings.StaticTextNumberColor = color("Color", "StaticTextNumberColor", "142,142,142");
    settings.GridTitleFontWeight = integer("Font", "GridTitleFontWeight", "700");
    settings.GridTitleFontHeight = integer("Font", "GridTitleFontHeight", "15");
    settings.GridFontWeight = integer("Font", "GridFontWeight", "0");
    settings.GridFontHeight = integer("Font", "GridFontHeight", "15");
    settings.GridTextColor = color("Color", "GridTextColor", "0,0,0");
    settings.GridTitleTextColor = color("Color", "GridTitleTextColor", "237,112,32");
    settings.GridTitleBkColor = color("Color", "GridTitleBkColor", "221,217,196");
    settings.TextUnlineColor = color("Color", "TextUnlineColor", "142,142,142");
    settings.TextOnlineColor = color("Color", "TextOnlineColor", "0,153,0");
    settings.retransmission_max = integer("Setting", "retransmission_max", "3");
    settings.retransmission_interval = integer("Setting", "retransmission_interval", "2000");
    // The defaults are turned into text so they go through the same lookup and parse as file
    // values.
    const std::string budget = std::to_string(kDefaultLogBudgetMb);
    const std::string keep = std::to_string(kDefaultLogKeepFiles);
    // Neither limit can switch the log off: at least 1 MiB of INFO lines, at least this run's file.
    settings.log_budget_mb = std::max(1, integer("Setting", "log_budget_mb", budget.c_str()));
    settings.log_keep_files = std::max(1, integer("Setting", "log_keep_files", keep.c_str()));

    // Built from the values already read, so these lines must follow the font reads above.
    settings.GridTitleFont = {settings.FontName, settings.GridTitleFontHeight, settings.GridTitleFontWeight};
    settings.GridFont = {settings.FontName, settings.GridFontHeight, settings.GridFontWeight};
    // The row height is fixed, not read from either file.
    settings.GridRowHeight = 48;
    settings.VersionText = std::string("V") + FIELDMATE_VERSION_TEXT;
    settings.ProgramDirectory = programDirectory;
    return settings;
}
