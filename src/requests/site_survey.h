// The site survey as the survey list and the command line show it: the wait for the answer, the
// security texts, the signal bars and the sort keys of the list's columns.
#pragma once

#include <string_view>

// The survey list waits this many 1-second ticks for the survey-complete flag, then shows what came.
constexpr int kSurveyTicks = 30;
constexpr int kSurveyTickMilliseconds = 1000;

// The text of a surveyed access point's security code, shown as it stands (not translated).
std::string_view SurveySecurityText(int secureMode);

// Which picture of the signal strip (singal_strength0 to 5) shows a signal of this many dBm: 1, 3 or 5.
int SignalBarImage(int signal);

// The survey list's columns.
enum SurveyColumn
{
    kSurveyColumnSelect = 0,
    kSurveyColumnName,
    kSurveyColumnChannel,
    kSurveyColumnMac,
    kSurveyColumnSecurity,
    kSurveyColumnSignal,
};

// The QuerySurveyList sort code a column sorts by; the SSID's for a column that does not sort.
int SurveySortCode(int column);
