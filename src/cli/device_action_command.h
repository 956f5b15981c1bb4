// reboot MAC... and restore MAC...: the reboot and restore pages' action on the named devices, sent
// by the same code, then the wait until each device is back from its silence.
#pragma once

#include "cli/cli_options.h"

struct cli_context;

int RunReboot(cli_context& context, const CliOptions& options);
int RunRestore(cli_context& context, const CliOptions& options);
