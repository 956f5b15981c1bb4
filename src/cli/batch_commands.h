// set-ip, transparent-bridge and tdma: the status page's batch operations on the devices named, with
// the window's checks, walk and requests, then the wait until each device reports the change.
#pragma once

#include "cli/cli_options.h"

struct cli_context;

int RunSetIp(cli_context& context, const CliOptions& options);
int RunTransparentBridge(cli_context& context, const CliOptions& options);
int RunTdma(cli_context& context, const CliOptions& options);
