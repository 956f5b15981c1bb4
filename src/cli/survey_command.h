// survey MAC: the site survey the bridge wizard opens with, and the access points it found; and the
// survey itself, which bridge runs first.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/device_search.h"
#include "protocol/survey_info.h"

struct cli_context;

// What a survey brought: the access points strongest first, and whether its last datagram came.
struct site_survey_result
{
    std::vector<config_otherwl_basic> accessPoints;
    bool complete = false;
    bool stopped = false;
};

// As the survey list does: empties the survey table, sends the device the survey request, and waits
// for the survey-complete flag, 30 s or the deadline, whichever comes first.
site_survey_result RunSiteSurvey(cli_context& context, const std::string& ip, const std::string& mac,
                                 CliClock::time_point deadline);

// The access points as a table, a JSON array or CSV: mac, ssid, signal, channel, secure_mode,
// secure_mode_str, exchannel, bandwidth.
std::string FormatSurvey(const std::vector<config_otherwl_basic>& accessPoints, OutputFormat format);

// "mac "ssid"" of each, joined by ", ", for messages.
std::string SurveyListText(const std::vector<config_otherwl_basic>& accessPoints);

int RunSurvey(cli_context& context, const CliOptions& options);
