/*
 * Maps site-survey results to display values: security texts by survey code, signal bar images by
 * signal level, and list columns to sort codes for the survey query.
 */
#include "requests/site_survey.h"

#include <array>
#include <climits>

namespace
{

// By survey code 0 to 9; any other code is the last text.
constexpr std::array<std::string_view, 11> kSecurityTexts = {
    "None",
    "WEP",
    "WPA-PSK/AES",
    "WPA-PSK/TKIP",
    "WPA2-PSK/AES",
    "WPA2-PSK/TKIP",
    "WPA2-PSK/TKIP&AES",
    "WPA/WPA2-PSK/AES",
    "WPA/WPA2-PSK/TKIP",
    "WPA/WPA2-PSK/TKIP&AES",
    "WPA-PSK/TKIP&AES",
};

// An inclusive range of signal levels and the bar image shown for it.
struct signal_band
{
    int lowest;
    int highest;
    int image;
};

// Together the bands cover every int, so each signal falls in exactly one of them.
constexpr signal_band kSignalBands[] = {
    {INT_MIN, -75, 1},
    {-74, -60, 3},
    {-59, INT_MAX, 5},
};

// QuerySurveyList: 0 mac, 1 ssid, 2 channel, 3 secure_mode, 4 signal.
constexpr int kSortByMac = 0;
constexpr int kSortBySsid = 1;
constexpr int kSortByChannel = 2;
constexpr int kSortBySecurity = 3;
constexpr int kSortBySignal = 4;

} // namespace

std::string_view SurveySecurityText(int secureMode)
{
    // Codes 10 and above, and negative codes, all give the last text, "WPA-PSK/TKIP&AES".
    if (secureMode < 0 || static_cast<size_t>(secureMode) >= kSecurityTexts.size() - 1)
        return kSecurityTexts.back();
    return kSecurityTexts[static_cast<size_t>(secureMode)];
}

int SignalBarImage(int signal)
{
    for (const signal_band& band : kSignalBands)
        if (signal >= band.lowest && signal <= band.highest)
            return band.image;
    return kSignalBands[0].image;
}

int SurveySortCode(int column)
{
    switch (column)
    {
    case kSurveyColumnChannel:
        return kSortByChannel;
    case kSurveyColumnMac:
        return kSortByMac;
    case kSurveyColumnSecurity:
        return kSortBySecurity;
    case kSurveyColumnSignal:
        return kSortBySignal;
    default:
        // Any column not listed, the SSID column among them, sorts by SSID.
        return kSortBySsid;
    }
}
