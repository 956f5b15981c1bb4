// The survey list's texts, signal bars and sort keys.
#include "requests/site_survey.h"

#include <gtest/gtest.h>

// Codes 0 to 9 each have their own text; 10, 11 and 255 check that every code above 9 falls to the
// one last text.
TEST(SiteSurvey, SecurityTextsWithEveryCodeAbove9AsTheLast)
{
    const std::pair<int, std::string_view> rows[] = {
        {0, "None"},
        {1, "WEP"},
        {2, "WPA-PSK/AES"},
        {3, "WPA-PSK/TKIP"},
        {4, "WPA2-PSK/AES"},
        {5, "WPA2-PSK/TKIP"},
        {6, "WPA2-PSK/TKIP&AES"},
        {7, "WPA/WPA2-PSK/AES"},
        {8, "WPA/WPA2-PSK/TKIP"},
        {9, "WPA/WPA2-PSK/TKIP&AES"},
        {10, "WPA-PSK/TKIP&AES"},
        {11, "WPA-PSK/TKIP&AES"},
        {255, "WPA-PSK/TKIP&AES"},
    };
    for (const auto& [code, text] : rows)
        EXPECT_EQ(SurveySecurityText(code), text) << code;
}

TEST(SiteSurvey, SignalBarsAtTheirThresholds)
{
    // Images step 1, 3, 5 with bounds at -75/-74 and -60/-59; -128 and 127 span the whole range of
    // a signed byte.
    const std::pair<int, int> rows[] = {{-128, 1}, {-75, 1}, {-74, 3}, {-60, 3}, {-59, 5}, {-20, 5}, {127, 5}};
    for (const auto& [signal, image] : rows)
        EXPECT_EQ(SignalBarImage(signal), image) << signal;
}

TEST(SiteSurvey, ColumnsSortByTheirOwnKeys)
{
    // QuerySurveyList: 0 mac, 1 ssid, 2 channel, 3 secure_mode, 4 signal.
    EXPECT_EQ(SurveySortCode(kSurveyColumnName), 1);
    EXPECT_EQ(SurveySortCode(kSurveyColumnChannel), 2);
    EXPECT_EQ(SurveySortCode(kSurveyColumnMac), 0);
    EXPECT_EQ(SurveySortCode(kSurveyColumnSecurity), 3);
    EXPECT_EQ(SurveySortCode(kSurveyColumnSignal), 4);
    // The select column has no key of its own and sorts by ssid, as the name column does.
    EXPECT_EQ(SurveySortCode(kSurveyColumnSelect), 1);
}
