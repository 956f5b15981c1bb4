// upgrade FILE MAC... [--model CODE]: the upgrade dialog's checks, order and batches with the tool's
// own file server, then the wait until each device is back with its new firmware.
#pragma once

#include "cli/cli_options.h"

struct cli_context;

int RunUpgrade(cli_context& context, const CliOptions& options);
