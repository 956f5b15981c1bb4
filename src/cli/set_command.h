// set MAC... FIELD=VALUE...: changes settings as the configuration dialog does, then waits until
// each device has answered and reported the new values.
#pragma once

#include "cli/cli_options.h"

struct cli_context;

int RunSet(cli_context& context, const CliOptions& options);
