// Plausible devices for the simulator: names (some Chinese), models, versions, radios, security,
// bridges between stations and access points, and the access points a site survey finds.
#pragma once

#include <vector>

#include "protocol/survey_info.h"
#include "sim/sim_device.h"
#include "sim/sim_options.h"

// The options' devices, numbered from 0, with addresses and MACs counted up from the first ones.
// Deterministic for a given seed.
std::vector<CSimDevice> MakeSimDevices(const CSimOptions& options);

// The survey's security code of an access point with this record: 1 WEP; 2 to 10 by pre-shared key
// mode and cipher; 0 for none (and for the RADIUS modes, which the survey has no code for).
uint8_t SurveySecurityCode(const ap_config_info& config);

// The access points device `index` sees: the other simulated access points first, then made-up
// ones, options.surveyAps in all.
std::vector<config_otherwl_basic> MakeSurveyEntries(const std::vector<CSimDevice>& devices, size_t index,
                                                    const CSimOptions& options);

// The version a firmware file brings: the first run of digits and dots in its name ("fw-3.2.0.bin"
// gives "V3.2.0"), otherwise the current version with its last number raised.
std::string VersionFromFirmwareName(const std::string& fileName, const std::string& currentVersion);
