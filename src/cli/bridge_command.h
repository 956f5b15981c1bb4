// bridge MAC --to BSSID [FIELD=VALUE...]: the bridge wizard on the command line. It surveys, takes
// the access point's record, preselects the security and channel as the wizard does, takes the
// security page's and the IP page's fields from the arguments, runs the wizard's checks, sends the
// same request and waits for "Bridge success" or "Bridge fail".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "protocol/bridge_info.h"
#include "protocol/survey_info.h"
#include "requests/ip_settings.h"

struct cli_context;

// The fields bridge takes: the security page's, then the IP page's.
bool IsBridgeField(std::string_view name);
std::string BridgeFieldNames();

// The wizard's pages for the access point as the installer leaves them: opened from its survey
// record, the device's own addresses, the fields typed in the pages' order, then both pages'
// checks and fills. The refusal in English (a field's names the field); nothing when the blocks
// are ready to send.
std::optional<std::string> FillBridgeBlocks(const ap_info_stu& record, const config_otherwl_basic& ap,
                                            const std::vector<set_assignment>& fields, const DeviceIpList& deviceIps,
                                            config_bridge& blocks);

int RunBridge(cli_context& context, const CliOptions& options);
